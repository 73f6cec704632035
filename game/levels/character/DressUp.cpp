#include "game/levels/character/DressUp.h"

#include <algorithm>
#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/app/Helpers.h"
#include "game/app/Layout.h"
#include "game/levels/character/Bursts.h"
#include "game/levels/character/CarriedMakeup.h"

using petal::Sprite;
using petal::Vec2;

namespace {

constexpr Vec2 kToolPanelAt{100, 493};
struct ToolSpec {
    const char* image;
    Vec2 position;
};
constexpr ToolSpec kTools[DressUp::kToolCount] = {
    {"DV_tool_1.png", {77, 783}}, {"DV_tool_2.png", {76, 637}}, {"DV_tool_3.png", {80, 484}},
    {"DV_tool_4.png", {80, 357}}, {"DV_tool_5.png", {81, 192}},
};
// On the wide canvas, zoomed out so that the whole figure fits its height, the column stands
// further left, clear of her dress, and a little lower, under the menu button.
constexpr Vec2 kWideColumnShift{-250, -40};
// The room is drawn about the tall scene's middle, where she stands in its mirror.
constexpr Vec2 kRoomMiddle{384, 512};
constexpr float kToolSwell = 0.2f;  // s up to 1.1 and s back to 1
constexpr float kToolHold = 0.6f;   // s without any touch after a tool tap
constexpr float kNextPulseHalf = 0.2f;

// The two carried items each tool pair steps: past 8 the hair starts again at 0, the
// headpiece at 1.
constexpr int kLastMakeupStep = 8;
constexpr int kMakeupRestart[2] = {0, 1};
// The outfit counter runs 1..8 and starts again at 1 when it reaches 9.
constexpr int kOutfitWrap = 9;

}  // namespace

std::unique_ptr<petal::Scene> DressUp::createScene() { return makeLevelScene<DressUp>(); }

void DressUp::buildLevel() {
    background = createSprite(this, "DV_bg.png", kRoomMiddle, 0);
    coverShownArea(background, this, kRoomMiddle);
    CreatePlayArea();
    createCharacter();
    const Vec2 shift = byCanvas(kWideColumnShift, Vec2{});
    toolPanel = createSprite(this, "DV_penal.png", kToolPanelAt + shift, 0);
    for (int i = 0; i < kToolCount; ++i)
        dressTools[i] = createSprite(this, kTools[i].image, kTools[i].position + shift, 0);
    createFrameButtons();
    outfitIndex = 1;
    lookOnScreen = {makeupMaintain[0], makeupMaintain[1]};
}

void DressUp::createCharacter() { buildFullFigure(*this, this, FigureStage::DressUp); }

void DressUp::onExit() {
    LevelFrame::onExit();
    makeupMaintain[0] = lookOnScreen[0];
    makeupMaintain[1] = lookOnScreen[1];
}

// The frame has stored touchPoint and pressed a frame button if one was hit; the tools answer
// whatever that did.
void DressUp::levelTouchBegan(bool) {
    for (int k = 1; k <= kToolCount; ++k) {
        Sprite* tool = dressTools[k - 1];
        if (!tool->boundingBox().containsPoint(touchPoint) || tool->numberOfRunningActions() != 0) continue;
        TapItem();
        tool->runAction(petal::sequence(petal::scaleTo(kToolSwell, 1.1f), petal::scaleTo(kToolSwell, 1.0f)));
        HoldTouchOFF(kToolHold);
        useTool(k);
        DoneLevel();
    }
}

void DressUp::useTool(int k) {
    if (k <= 2)
        stepMakeup(k - 1);
    else
        stepOutfit(k);
    toolDone[k - 1] = true;
}

// Shows the variant the slot holds and steps the slot on, so the first tap shows again what the
// girl came in with.
void DressUp::stepMakeup(int slot) {
    const MakeupSlot& item = kMakeupSlots[slot];
    const int v = makeupMaintain[slot];
    makeupMaintain[slot] = v + 1;
    (this->*item.layer)->setTexture(makeupItemFile(item.item, v));
    lookOnScreen[slot] = v;
    // Both bursts sit where the headpiece is placed in the head's own space, read as a point of
    // the level layer: near the top of her head.
    spentBurst(this, itemLayer2->position(), false);
    if (makeupMaintain[slot] > kLastMakeupStep) makeupMaintain[slot] = kMakeupRestart[slot];
}

// Dress and necklace show the counter before its step, the shoes after it.
void DressUp::stepOutfit(int k) {
    Sprite* marked = nullptr;
    if (k == 5) {
        ++outfitIndex;
        figureShoe1->setTexture(numbered("DV_Shoes_1_%d.png", outfitIndex));
        figureShoe2->setTexture(numbered("DV_Shoes_2_%d.png", outfitIndex));
        marked = figureShoe2;
    } else {
        const int v = outfitIndex++;
        marked = k == 3 ? figureDress : figureNecklace;
        marked->setTexture(numbered(k == 3 ? "DV_Dress_1_%d.png" : "DV_nackles_1_%d.png", v));
    }
    spentBurst(this, marked->position(), false);
    if (outfitIndex == kOutfitWrap) outfitIndex = 1;
}

void DressUp::DoneLevel() {
    using namespace petal;
    if (!std::all_of(toolDone.begin(), toolDone.end(), [](bool done) { return done; })) return;
    spentBurst(this, {designWidth() / 2, designHeight() / 2}, true);
    // Every completed tap starts a fresh endless pulse. One started earlier would keep running
    // underneath it, unseen since the newest sets the scale last, and the button's work per
    // frame would grow with every tap; stopping it keeps the button exactly as the player sees it.
    nextButton->stopActionByTag(kNextPulseTag);
    Action* pulse = nextButton->runAction(
        repeatForever(sequence(scaleTo(kNextPulseHalf, 1.1f), scaleTo(kNextPulseHalf, 1.0f))));
    pulse->setTag(kNextPulseTag);
}
