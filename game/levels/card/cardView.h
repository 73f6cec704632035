#pragma once
// Level 6: the card maker. The player composes a greeting card from five stacked pictures with
// five tools on a three-page bottom panel; each tool tap shows the next picture of its layer,
// all five drawing in turn from one shared variant counter. Once every tool has been used the
// level bursts and the next button pulses on to the restaurant. The card is never kept.
#include <array>
#include <memory>

#include "game/screens/LevelFrame.h"

namespace petal {
class Sprite;
}

class cardView : public LevelFrame {
public:
    static std::unique_ptr<petal::Scene> createScene();

    // Shows the tools of panelPage (spinning in) and dims the arrow at either end.
    void nextprev();
    // With all five tools used: the full-screen burst and the pulsing next button. Runs after
    // every tool action, so each later tap bursts again.
    void DoneLevel() override;

    static constexpr int kToolCount = 5;
    static constexpr int kPageCount = 3;
    // Tag of the next button's endless pulse.
    static constexpr int kNextPulseTag = 6601;

    petal::Sprite* background = nullptr;
    petal::Sprite* cardLayer = nullptr;     // "VC_card_%d.png"
    petal::Sprite* frameLayer = nullptr;    // "VC_fram_%d.png"
    petal::Sprite* roseLayer = nullptr;     // "VC_rose_%d.png"
    petal::Sprite* stickerLayer = nullptr;  // "VC_stiker_%d.png"
    petal::Sprite* textLayer = nullptr;     // "VC_text_%d.png"
    petal::Sprite* bottomPanel = nullptr;
    std::array<petal::Sprite*, kToolCount> cardTools{};  // tool k is cardTools[k - 1]
    petal::Sprite* panelPrevArrow = nullptr;             // opacity 255 usable, 150 at page 1
    petal::Sprite* panelNextArrow = nullptr;             // opacity 255 usable, 150 at page 3
    int panelPage = 0;                                   // 1..3
    int cardVariant = 0;                                 // 1..4, shared by all five tools
    std::array<bool, kToolCount> toolDone{};

protected:
    void buildLevel() override;
    void levelTouchBegan(bool frameButtonHit) override;

private:
    void turnPage(petal::Sprite* arrow, int delta, float swell);
    void useTool(int k);
};
