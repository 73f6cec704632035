#pragma once
// Level 5: the dress-up level. The girl's full figure beside a column of five tools; each tap
// steps one part of her look: the hair, the headpiece, the dress, the necklace, the shoes. Hair
// and headpiece go on to the later levels through makeupMaintain; the dress, necklace and shoes
// stay in this scene. Once every tool has been used the level bursts and the next button pulses
// on to the card maker.
#include <array>
#include <memory>

#include "game/levels/character/GirlRig.h"
#include "game/screens/LevelFrame.h"

namespace petal {
class Sprite;
}

class DressUp : public LevelFrame, public GirlRig {
public:
    static std::unique_ptr<petal::Scene> createScene();

    static constexpr int kToolCount = 5;
    // Tag of the next button's endless pulse.
    static constexpr int kNextPulseTag = 5501;

    void createCharacter();
    // With all five tools used: the full-screen burst and the pulsing next button. Runs after
    // every tool action, so each later tap bursts again.
    void DoneLevel() override;
    // The level leaves the hair and headpiece on screen in makeupMaintain for the later levels.
    void onExit() override;

    petal::Sprite* background = nullptr;
    petal::Sprite* toolPanel = nullptr;
    std::array<petal::Sprite*, kToolCount> dressTools{};  // tool k is dressTools[k - 1]
    int outfitIndex = 0;  // 1..9, one counter shared by the dress, necklace and shoe tools
    std::array<bool, kToolCount> toolDone{};
    // The hair and headpiece variants on screen. The tools step makeupMaintain ahead of what they
    // show, so these are what the girl must look like in the levels after this one.
    std::array<int, 2> lookOnScreen{};

protected:
    // The whole figure, head to shoes, is taller than the wide canvas.
    WideZoom wideZoom() const override { return {0.8f, 0.f, 384.f}; }
    void buildLevel() override;
    void levelTouchBegan(bool frameButtonHit) override;

private:
    void useTool(int k);
    void stepMakeup(int slot);
    void stepOutfit(int k);
};
