#include "game/levels/character/MakeupView.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/app/Helpers.h"
#include "game/app/Layout.h"
#include "game/levels/character/Bursts.h"
#include "game/levels/character/CarriedMakeup.h"

using petal::Sprite;
using petal::Vec2;

namespace {

constexpr uint8_t kUsable = 255;
constexpr uint8_t kDimmed = 150;
constexpr float kPanelLock = 1.0f;  // s after a page change before arrows and tools answer
constexpr float kToolGrow = 0.5f;   // s for a page's tools to spring in
constexpr float kElasticPeriod = 0.3f;
constexpr float kArrowDip = 0.25f;  // s down to 0.9 and s back to 1
constexpr float kWiggleDegrees = 5.f;
constexpr float kCelebrationDelay = 2.0f;
constexpr float kNextPulseHalf = 0.3f;  // s per half of the next button's pulse
constexpr float kEyeLean = 0.01f;       // how far the eyeballs lean towards the finger
constexpr float kArrowRise = 140.f;     // arrows above the panel's foot
constexpr float kArrowInset = 50.f;     // arrows from the canvas' side edges

struct ToolSpec {
    const char* image;
    float x, y;  // y above the panel's foot; x the same in both orientations
};
constexpr ToolSpec kTools[MakeupView::kToolCount] = {
    {"MV_PanelTool_1.png", 218, 146}, {"MV_PanelTool_2.png", 528, 146}, {"MV_PanelTool_3.png", 226, 136},
    {"MV_PanelTool_4.png", 550, 136}, {"MV_PanelTool_5.png", 225, 146}, {"MV_PanelTool_6.png", 498, 136},
    {"MV_PanelTool_7.png", 225, 136}, {"MV_PanelTool_8.png", 551, 143},
};

// How each item steps: past `last` it wraps to 0. `showsFirst` items are made visible before
// the step, and `hidesAtZero` ones vanish again when they wrap (the item is taken off).
struct ItemStep {
    int last;
    bool showsFirst;
    bool hidesAtZero;
};
constexpr ItemStep kItemSteps[MakeupView::kToolCount] = {
    {10, false, false},  // 1 hair: always worn
    {10, true, true},    // 2 headpiece
    {10, true, true},    // 3 earrings
    {9, true, false},    // 4 eye colour: the eyes never go
    {10, true, true},    // 5 blush
    {10, false, false},  // 6 brows and lashes: always worn
    {10, true, true},    // 7 eye shadow
    {10, true, true},    // 8 lip colour
};
constexpr int kLipItem = 8;  // recoloured, never retextured

// A dip to 0.9 and back to 1 in one interval, so that an elastic ease can shape the whole press.
class ArrowDip final : public petal::IntervalAction {
public:
    ArrowDip() : IntervalAction(2 * kArrowDip) {}
    void start(petal::Node* target) override {
        IntervalAction::start(target);
        from_ = target->scale();
    }
    void progress(float t) override {
        constexpr float low = 0.9f, high = 1.0f;
        target_->setScale(t < 0.5f ? from_ + (low - from_) * (t / 0.5f)
                                   : low + (high - low) * ((t - 0.5f) / 0.5f));
    }
    std::unique_ptr<Action> clone() const override { return std::make_unique<ArrowDip>(); }

private:
    float from_ = 1.f;
};

constexpr petal::Vec2 kRoomMiddle{384, 512};

}  // namespace

std::unique_ptr<petal::Scene> MakeupView::createScene() { return makeLevelScene<MakeupView>(); }

// ---- construction -----------------------------------------------------------------------------

void MakeupView::buildLevel() {
    // The room is drawn about the tall scene's middle, where she sits in its mirror.
    background = createSprite(this, "MV_Bg.png", kRoomMiddle, 0);
    coverShownArea(background, this, kRoomMiddle);
    createCharacter();
    createPanel();
    createFrameButtons();
    panelPage = 1;
    setPanel();
}

void MakeupView::createCharacter() { buildMakeupFace(*this, this, eyeBallHome, lipColours); }

void MakeupView::createPanel() {
    bottomPanel = createSprite(this, "BottomPanel.png", {designWidth() / 2, -edgeOffset(tallOffset)}, 0);
    bottomPanel->setAnchorPoint({0.5f, 0.f});
    const float panelY = bottomPanel->position().y;
    panelPrevArrow = createSprite(this, "PanelNext.png", {kArrowInset, panelY + kArrowRise}, 0);
    panelPrevArrow->setFlippedX(true);
    panelPrevArrow->setOpacity(kDimmed);
    panelNextArrow =
        createSprite(this, "PanelNext.png", {designWidth() - kArrowInset, panelY + kArrowRise}, 0);
    panelNextArrow->setOpacity(kUsable);
    for (int i = 0; i < kToolCount; ++i)
        panelTools[i] = createSprite(this, kTools[i].image, {kTools[i].x, panelY + kTools[i].y}, 1);
}

void MakeupView::setPanel() {
    using namespace petal;
    background->runAction(delayTime(kPanelLock));
    for (Sprite* tool : panelTools) tool->setScale(0.f);
    for (int k = 2 * panelPage - 1; k <= 2 * panelPage; ++k)
        panelTools[k - 1]->runAction(easeElasticInOut(scaleTo(kToolGrow, 1.f), kElasticPeriod));
}

// ---- touches ----------------------------------------------------------------------------------

// The frame has stored touchPoint, let only a level still being played through (menu button at
// 255) get here, and pressed a frame button if one was hit. The panel answers whatever that did,
// unless it is in its lock.
void MakeupView::levelTouchBegan(bool) {
    if (background->numberOfRunningActions() != 0) return;
    auto usable = [this](Sprite* arrow) {
        return arrow->boundingBox().containsPoint(touchPoint) && arrow->opacity() == kUsable;
    };
    if (usable(panelPrevArrow)) {
        turnPage(panelPrevArrow, -1);
        return;
    }
    if (usable(panelNextArrow)) {
        turnPage(panelNextArrow, +1);
        return;
    }
    for (int k = 1; k <= kToolCount; ++k) {
        Sprite* tool = panelTools[k - 1];
        if (tool->boundingBox().containsPoint(touchPoint) && tool->opacity() == kUsable &&
            tool->numberOfRunningActions() == 0) {
            tapTool(k);
            return;
        }
    }
}

void MakeupView::turnPage(Sprite* arrow, int delta) {
    TapButton();
    arrow->runAction(petal::easeElasticInOut(std::make_unique<ArrowDip>(), kElasticPeriod));
    Sprite* other = delta < 0 ? panelNextArrow : panelPrevArrow;
    other->setOpacity(kUsable);
    panelPage += delta;
    if (panelPage <= 1) {
        panelPage = 1;
        panelPrevArrow->setOpacity(kDimmed);
    } else if (panelPage >= kPageCount) {
        panelPage = kPageCount;
        panelNextArrow->setOpacity(kDimmed);
    }
    setPanel();
}

// The face changes only when the 0.4 s wiggle ends; the tool ignores taps while it wiggles.
void MakeupView::tapTool(int k) {
    using namespace petal;
    TapItem();
    spentBurst(this, {designWidth() / 2, designHeight() / 2}, false);
    panelTools[k - 1]->runAction(sequence(rotateTo(0.1f, -kWiggleDegrees), rotateTo(0.2f, kWiggleDegrees),
                                          rotateTo(0.1f, 0.f), callFunc([this, k] { applyMakeupItem(k); })));
}

void MakeupView::levelTouchMoved(const petal::Touch&) {
    girlEyeBall->setPosition(eyeBallHome + (touchPoint - eyeBallHome) * kEyeLean);
}

void MakeupView::levelTouchEnded(const petal::Touch&) { girlEyeBall->setPosition(eyeBallHome); }

// ---- the makeup -------------------------------------------------------------------------------

void MakeupView::applyMakeupItem(int k) {
    const int s = k - 1;
    const MakeupSlot& slot = kMakeupSlots[s];
    const ItemStep& step = kItemSteps[s];
    Sprite* layer = this->*slot.layer;
    if (step.showsFirst) layer->setVisible(true);
    int n = layer->tag() + 1;
    if (n > step.last) {
        n = 0;
        if (step.hidesAtZero) layer->setVisible(false);
    }
    layer->setTag(n);
    makeupMaintain[s] = n;
    // The image is set even on a layer just hidden, so it is ready when the item comes back.
    if (k == kLipItem)
        layer->setColor(lipColours[n]);
    else
        layer->setTexture(makeupItemFile(slot.item, n));
    toolUsed[s] = true;
    checkViewDone();
}

void MakeupView::checkViewDone() {
    using namespace petal;
    if (makeupDone || !std::all_of(toolUsed.begin(), toolUsed.end(), [](bool used) { return used; })) return;
    makeupDone = true;
    runAction(sequence(delayTime(kCelebrationDelay), callFunc([this] {
                           spentBurst(this, {designWidth() / 2, designHeight() / 2}, true);
                           nextButton->runAction(repeatForever(
                               sequence(scaleTo(kNextPulseHalf, 0.9f), scaleTo(kNextPulseHalf, 1.0f))));
                       })));
}
