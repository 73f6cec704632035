// How each spa tool finishes: the burst, the glide back to the panel and the next tool of its
// page made ready; the pads and slices that stay on the face; the level's completion.
#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/Helpers.h"
#include "game/app/Layout.h"
#include "game/levels/spa/SpaTables.h"

using namespace petal;
using namespace spa;

namespace {
constexpr uint8_t kReady = 255, kWaiting = 150, kPageDone = 105;
constexpr float kToolLock = 0.5f;
constexpr float kPlacedLock = 2.5f;
constexpr float kGlowFade = 0.45f;
constexpr int kCelebrationSlot = 19;

// Pages 1, 2 and 5 hold a group: the hand tool (0, 3, 13), its shower, then its towel; the
// group's holder shows the hand tool's jar.
int handOfGroup(int tool) { return tool <= 2 ? 0 : tool <= 5 ? 3 : 13; }
int holderOfGroup(int hand) { return hand == 0 ? 0 : hand == 3 ? 1 : 4; }
}  // namespace

void SpaView::finishTool(int tool) {
    switch (roleOf(tool)) {
        case Role::Hand:
            finishHand(tool);
            break;
        case Role::Shower:
            finishShower(tool);
            break;
        case Role::Towel:
            finishTowel(tool);
            break;
        case Role::PimpleRemover:
            finishPimples();
            break;
        case Role::Plucker:
            finishPlucker();
            break;
        case Role::Steamer:
            finishSteamer();
            break;
        case Role::Glow:
            finishGlow();
            break;
        case Role::EyePad:
        case Role::Slice:
            break;  // they finish when both lie on the face (padsPlaced)
    }
}

void SpaView::finishHand(int tool) {
    stopCurrentEffect();
    smallBurst();
    clearSurface();  // the whole mask shows
    startLock(kToolLock);
    returnCursor([this, tool] {
        toolHolders[holderOfGroup(tool)]->setOpacity(kWaiting);
        panelTools[tool]->setOpacity(kWaiting);
        panelTools[tool + 1]->setOpacity(kReady);
    });
}

void SpaView::finishShower(int tool) {
    stopCurrentEffect();
    stopSpray();
    startEyeBlinkFromStop();
    smallBurst();
    clearSurface();  // the washed face shows
    startLock(kToolLock);
    returnCursor([this, tool] {
        panelTools[tool]->setOpacity(kWaiting);
        panelTools[tool + 1]->setOpacity(kReady);
    });
}

void SpaView::finishTowel(int tool) {
    stopCurrentEffect();
    smallBurst();
    startLock(kToolLock);
    returnCursor([this, tool] {
        const int hand = handOfGroup(tool);
        toolHolders[holderOfGroup(hand)]->setOpacity(kReady);
        panelTools[hand]->setOpacity(kReady);
        // The second page's towel is told apart from the other two once its page is done.
        panelTools[tool]->setOpacity(tool == 5 ? kPageDone : kWaiting);
        for (int t = hand; t <= tool; ++t) toolDone[t] = true;
        checkViewDone();
    });
}

void SpaView::finishPimples() {
    toolDone[6] = true;
    checkViewDone();
    smallBurst();
    startLock(kToolLock);
    returnCursor([this] { panelTools[6]->setOpacity(kReady); });
}

void SpaView::finishPlucker() {
    toolDone[7] = true;
    checkViewDone();
    smallBurst();
    startEyeBlinkFromStop();
    startLock(kToolLock);
    returnCursor([this] { panelTools[7]->setOpacity(kReady); });
}

void SpaView::finishSteamer() {
    stopCurrentEffect();
    toolDone[12] = true;
    checkViewDone();
    if (!sliceOnEye()) startEyeBlinkFromStop();
    steamParticle->stopSystem();
    checkpointState.fill(kClear);
    smallBurst();
    startLock(kToolLock);
    returnCursor([this] { panelTools[12]->setOpacity(kReady); });
}

void SpaView::finishGlow() {
    stopCurrentEffect();
    toolDone[16] = true;
    checkViewDone();
    clearSurface();
    smallBurst();
    faceGlow->runAction(fadeTo(kGlowFade, 0));
    startLock(kToolLock);
    returnCursor([this] { panelTools[16]->setOpacity(kReady); });
}

// Both pads (or both slices) lie on the face: the dark circles go (pads only), and after a
// moment the two lift off and fade, and the panel's pair comes back.
void SpaView::padsPlaced(int tool) {
    const bool pads = roleOf(tool) == Role::EyePad;
    std::array<Sprite*, 2>& onFace = pads ? facePads : faceCucumbers;
    const int first = pads ? 8 : 10;
    if (pads)
        for (Sprite* dark : eyeDarkParts) dark->setOpacity(0);
    startLock(kPlacedLock);
    toolDone[first] = toolDone[first + 1] = true;
    checkViewDone();
    smallBurst();
    const Vec2 lift{0, pads ? -200.f : -800.f};
    for (Sprite* placed : onFace) {
        const Vec2 home = placed->position();
        placed->runAction(sequence(delayTime(1.0f), spawn(moveBy(1.0f, lift), fadeTo(1.0f, 0)),
                                   callFunc([this, placed, home, first, pads] {
                                       if (!pads) startEyeBlinkFromStop();
                                       panelTools[first]->runAction(fadeIn(0.4f));
                                       panelTools[first + 1]->runAction(fadeIn(0.4f));
                                       placed->setPosition(home);
                                   })));
    }
}

// The small burst over the face; it leaves the scene once spent, so bursts do not pile up.
void SpaView::smallBurst() { setParticle(this, kMaskCentre, false)->setAutoRemoveOnFinish(true); }

void SpaView::checkViewDone() {
    int count = 0;
    for (bool done : toolDone) count += done;
    if (count != kTools) return;
    toolDone[kCelebrationSlot] = true;
    runAction(sequence(delayTime(2.0f), callFunc([this] { celebrate(); })));
}

void SpaView::celebrate() {
    setParticle(this, {designWidth() / 2, designHeight() / 2}, true);
    nextButton->runAction(repeatForever(sequence(scaleTo(0.3f, 0.9f), scaleTo(0.3f, 1.0f))));
}
