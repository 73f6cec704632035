// The spa's tool panel: six pages of tools, the page arrows, the holders' hints and the lock
// timer that keeps the panel still for a moment after a page change or a finished tool.
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/app/Helpers.h"
#include "game/app/Layout.h"
#include "game/levels/spa/SpaTables.h"

using namespace petal;
using namespace spa;

namespace {

// These opacities are also the panel's state: touchPanel accepts an arrow or tool only at exactly
// kReady, so a dimmed or still fading one cannot be used.
constexpr uint8_t kReady = 255, kWaiting = 150;
constexpr float kPageLock = 1.0f;
constexpr float kRevealTime = 0.5f;
constexpr float kElasticPeriod = 0.3f;
constexpr Vec2 kArrowLift{0, 140};  // the arrows stand this far above the panel's foot
constexpr int kSliceKinds = 3;
constexpr int kSparkleSounds = 5;

// Visibility is not checked, which is what lets the hidden hand tools work as hit areas.
bool hits(const Node* node, Vec2 point) { return node->boundingBox().containsPoint(point); }

// What a page shows, and at which opacities.
struct PageSpec {
    std::vector<int> tools;
    int holder;
    // Tools left out here, such as 6, 7, 12 and 16, keep the opacity they already have.
    std::vector<std::pair<int, uint8_t>> toolOpacity;
    // False leaves the holder's opacity as it is.
    bool holderReady;
};

// Pages count from 1 and the table from 0, so the caller must make sure that page is 1..6.
const PageSpec& pageSpec(int page) {
    static const PageSpec pages[] = {
        {{0, 1, 2}, 0, {{0, kReady}, {1, kWaiting}, {2, kWaiting}}, true},
        {{3, 4, 5}, 1, {{3, kReady}, {4, kWaiting}, {5, kWaiting}}, true},
        {{6, 7, 8, 9}, 2, {{8, kReady}, {9, kReady}}, false},
        {{10, 11, 12}, 3, {{10, kReady}, {11, kReady}}, false},
        {{13, 14, 15}, 4, {{13, kReady}, {14, kWaiting}, {15, kWaiting}}, true},
        {{16}, 5, {}, false},
    };
    return pages[page - 1];
}

ActionPtr reveal(float sx, float sy) {
    return easeElasticInOut(scaleTo(kRevealTime, sx, sy), kElasticPeriod);
}

}  // namespace

void SpaView::createPanel() {
    const float w = designWidth();
    bottomPanel = createSprite(this, "BottomPanel.png", {w / 2, -edgeOffset(tallOffset)}, 0);
    // Anchored at its bottom centre, so its position is the foot from which the heights of the
    // arrows, tools and holders are measured.
    bottomPanel->setAnchorPoint({0.5f, 0.f});
    const Vec2 foot = bottomPanel->position();

    panelPrevArrow = createSprite(this, "PanelNext.png", {50, foot.y + kArrowLift.y}, 0);
    panelPrevArrow->setFlippedX(true);
    // Dimmed, so it ignores touches until a press on the next arrow makes it ready.
    panelPrevArrow->setOpacity(kWaiting);
    // Both x values leave 50 points to the right edge: 1024 - 974 and 768 - 718.
    panelNextArrow =
        createSprite(this, "PanelNext.png", {w == 1024.f ? 974.f : 718.f, foot.y + kArrowLift.y}, 0);
    panelNextArrow->setOpacity(kReady);

    for (int i = 0; i < kTools; ++i) {
        const PanelItem& t = kToolSpec[i];
        panelTools[i] = createSprite(this, t.image, {t.offset.x, foot.y + t.offset.y}, 1);
        // Holders share the tools' loop, which works only while kHolders is no larger than kTools.
        // They lie at z 0, below the tools at z 1.
        if (i < kHolders) {
            const HolderSpec& hs = kHolderSpec[i];
            toolHolders[i] = createSprite(this, hs.image, {hs.offset.x, foot.y + hs.offset.y}, 0);
            toolHolders[i]->setTag(hs.tool);
        }
    }
    // The hand tools are bare hit areas over their holders' jars.
    for (int i : {0, 3, 13}) panelTools[i]->setVisible(false);

    toolCursor = addChild(std::make_unique<Sprite>(), 15);
    steamParticle = addChild(ParticleSystem::create("DryerParticle.plist"), 15);
    steamParticle->setRotation(-90.f);
    steamParticle->stopSystem();
}

// Resets the face and panel for panelPage. toolDone is left alone, so turning pages does not undo
// finished tools.
void SpaView::setPanel() {
    // The lock of 1 s outlasts the 0.5 s reveal, so no tool can be picked up while it is still
    // springing to size.
    startLock(kPageLock);
    for (int i = 0; i < kCheckpoints; ++i) {
        checkpointState[i] = kClear;
        waterDrops[i]->setVisible(false);
        // WaterDraw counts splashes from tag 1 up to 4, so each drop needs three new ones after a
        // page change.
        waterDrops[i]->setTag(1);
    }
    // Only for stopped eyes: calling it during normal blinking would break off the blink and
    // insert an extra pause.
    if (eyeBlinkStopped) startEyeBlinkFromStop();
    clearSurface();
    for (Sprite* s : {charcoalMask, pinkFaceMask, facewashMask, faceGlow, facePads[0], facePads[1],
                      faceCucumbers[0], faceCucumbers[1]})
        s->setOpacity(0);
    // Everything shrinks to nothing first; revealPage then grows only the current page's tools and
    // holder, so the others take up no room for touches.
    for (Sprite* s : panelTools) s->setScale(0.f);
    for (Sprite* s : toolHolders) s->setScale(0.f);
    revealPage();
}

void SpaView::revealPage() {
    if (panelPage < 1 || panelPage > 6) return;
    const PageSpec& page = pageSpec(panelPage);
    if (panelPage == 4) {
        // One kind, 1 to 3, is drawn for all four sprites, so the slices on the face match those
        // on the plate.
        const int kind = static_cast<int>(engine().random().next() % kSliceKinds) + 1;
        const std::string slice = numbered("Spa_Vegetable_%d.png", kind);
        for (Sprite* s : {panelTools[10], panelTools[11], faceCucumbers[0], faceCucumbers[1]})
            s->setTexture(slice);
        panelTools[10]->setTag(kind);
        panelTools[11]->setTag(kind);
    }
    // Puts a tool group back to its start: on page 1 the hand tool is ready again while shower and
    // towel wait, even if the page was left halfway.
    for (auto [tool, opacity] : page.toolOpacity) panelTools[tool]->setOpacity(opacity);
    for (int tool : page.tools) {
        // The slices lie small on their plate.
        const bool slice = tool == 10 || tool == 11;
        panelTools[tool]->runAction(reveal(slice ? 0.5f : 1.f, slice ? 0.4f : 1.f));
    }
    Sprite* holder = toolHolders[page.holder];
    holder->runAction(reveal(1.f, 1.f));
    // Undoes the dimming by finishHand when the page was left before its towel was finished.
    if (page.holderReady) holder->setOpacity(kReady);
}

// ---- the lock timer -------------------------------------------------------------------------------

bool SpaView::panelLocked() const { return background->numberOfRunningActions() > 0; }

// Overlapping locks run side by side: the panel is still until the longest ends.
void SpaView::startLock(float seconds) { background->runAction(delayTime(seconds)); }

// ---- panel touches --------------------------------------------------------------------------------

void SpaView::touchPanel() {
    // A touch during a lock is dropped, not kept for later.
    if (panelLocked()) return;
    if (hits(panelPrevArrow, touchPoint) && panelPrevArrow->opacity() == kReady) {
        pressArrow(panelPrevArrow);
        panelNextArrow->setOpacity(kReady);
        turnPage(-1);
        return;
    }
    if (hits(panelNextArrow, touchPoint) && panelNextArrow->opacity() == kReady) {
        pressArrow(panelNextArrow);
        panelPrevArrow->setOpacity(kReady);
        turnPage(+1);
        return;
    }
    // Tools come before holders because a hand tool lies exactly over its jar: tool 0 and holder 0
    // share the offset (192, 182). While the tool is ready it is picked up; once dimmed, the touch
    // falls through to the holder.
    for (int i = 0; i < kTools; ++i) {
        if (hits(panelTools[i], touchPoint) && panelTools[i]->opacity() == kReady) {
            pickUp(i);
            return;
        }
    }
    for (Sprite* holder : toolHolders) {
        if (!hits(holder, touchPoint)) continue;
        // As long as the 1 s hint, so a second tap cannot start another jump and tint on top of
        // it.
        startLock(kPageLock);
        playSound(
            numbered("Sparkle_%d.mp3", static_cast<int>(engine().random().next() % kSparkleSounds) + 1));
        const int tool = holder->tag();
        hintTool(tool);
        // Pads and slices come in pairs, but the holder's tag names only the first: 8 also hints
        // 9, and 10 also hints 11.
        if (tool == 8 || tool == 10) hintTool(tool + 1);
        return;
    }
}

void SpaView::pressArrow(Sprite* arrow) {
    TapButton();
    arrow->runAction(easeElasticInOut(sequence(scaleTo(0.25f, 0.9f), scaleTo(0.25f, 1.0f)), kElasticPeriod));
}

// Dims the arrow that has nowhere further to go: from page 2, -1 gives page 1 and dims the
// previous arrow; from page 5, +1 gives page 6 and dims the next one. touchPanel has already made
// the opposite arrow ready.
void SpaView::turnPage(int delta) {
    panelPage += delta;
    if (panelPage < 2) {
        panelPrevArrow->setOpacity(kWaiting);
        panelPage = 1;
    }
    if (panelPage > 5) {
        panelNextArrow->setOpacity(kWaiting);
        panelPage = 6;
    }
    setPanel();
}

// A little jump and a green flash on the tool a holder stands for.
void SpaView::hintTool(int tool) {
    // The jump has no net movement and the tint ends on white, so the tool is left where and as it
    // was after 1 s.
    panelTools[tool]->runAction(spawn(jumpBy(1.0f, {0, 0}, 30.f, 2),
                                      sequence(tintTo(0.5f, {0, 255, 0}), tintTo(0.5f, {255, 255, 255}))));
}
