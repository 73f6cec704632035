#pragma once
// Level 4: the makeup level. The girl's face close up above a bottom panel of eight makeup
// tools, two to a page. A tap wiggles the tool and then steps its item to the next variant on
// the face, and the choice is kept in makeupMaintain for the later levels. The eyes follow the
// finger. Once every tool has been used, a celebration plays 2 s later and the next button
// pulses on to the dress-up level.
#include <array>
#include <memory>

#include "game/levels/character/GirlRig.h"
#include "game/screens/LevelFrame.h"

namespace petal {
class Sprite;
}

class MakeupView : public LevelFrame, public GirlRig {
public:
    static std::unique_ptr<petal::Scene> createScene();

    static constexpr int kToolCount = 8;
    static constexpr int kPageCount = 4;

    void createCharacter();
    // The bottom panel, its two arrows and the eight tools.
    void createPanel();
    // Shows the two tools of panelPage, and locks the arrows and tools for a second.
    void setPanel();
    // Steps makeup item k (1..8) to its next variant on the face and keeps it in makeupMaintain.
    void applyMakeupItem(int k);
    // With all eight tools used, schedules the celebration once.
    void checkViewDone();

    petal::Sprite* background = nullptr;  // its delay action is the panel's one-second lock
    petal::Sprite* bottomPanel = nullptr;
    petal::Sprite* panelPrevArrow = nullptr;              // opacity 255 usable, 150 at page 1
    petal::Sprite* panelNextArrow = nullptr;              // opacity 255 usable, 150 at page 4
    std::array<petal::Sprite*, kToolCount> panelTools{};  // tool k is panelTools[k - 1]
    int panelPage = 0;                                    // 1..4; page p shows tools 2p-1 and 2p
    std::array<bool, kToolCount> toolUsed{};
    bool makeupDone = false;
    petal::Vec2 eyeBallHome;
    LipColours lipColours{};

protected:
    FrameStyle frameStyle() const override { return FrameStyle::Spa; }
    // The face over the panel is taller than the wide canvas.
    WideZoom wideZoom() const override { return {0.8f}; }
    void buildLevel() override;
    void levelTouchBegan(bool frameButtonHit) override;
    void levelTouchMoved(const petal::Touch& touch) override;
    void levelTouchEnded(const petal::Touch& touch) override;

private:
    void turnPage(petal::Sprite* arrow, int delta);
    void tapTool(int k);
};
