// A spa tool between the panel and the face: pick-up, the cursor that floats above the finger,
// what each tool does while dragged, release, and the cursor's glide back to the panel.
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/app/Helpers.h"
#include "game/levels/spa/SpaTables.h"

using namespace petal;
using namespace spa;

namespace {

// This is shorter than kToolLock by 0.05 s, so the lock begun in releaseTool is still running when
// the cursor reaches the panel and the tool's picture is shown there again.
constexpr float kReturnTime = 0.45f;
constexpr float kToolLock = 0.5f;
constexpr float kSteamRadius = 70.f;
constexpr float kTipRadius = 20.f;
constexpr float kPadRadius = 40.f;
constexpr float kSliceRadius = 50.f;

// Slice has no fixed picture here: pickUp builds that file name from the tag of the panel sprite
// and does not call this function for the role.
const char* cursorImage(Role role) {
    switch (role) {
        case Role::Hand:
            return "Spa_Hand_Use.png";
        case Role::Shower:
            return "Spa_Shower_Use.png";
        case Role::Towel:
            return "Spa_Towel_Use.png";
        case Role::PimpleRemover:
            return "Spa_PimpleRemover_Use.png";
        case Role::Plucker:
            return "Spa_Pluker_Use_1.png";
        case Role::EyePad:
            return "Girl_Eye_Dark_Part_Remover.png";
        case Role::Steamer:
            return "Spa_Steamer_Use.png";
        case Role::Glow:
            return "Spa_FaceGlow_Use.png";
        case Role::Slice:
            break;
    }
    return "";
}

// The returned id must go into SFX, since stopCurrentEffect stops whatever id is held there; a
// loop whose id is dropped would play on after release.
unsigned playLooped(const char* file) { return engine().audio().playEffect(file, true, 1.f, 0.f, 1.f); }

}  // namespace

// The mask a hand tool rubs on, and the one its page's shower washes off.
Sprite* SpaView::maskOfPage(int tool) const {
    // The tool number picks the page: 0 to 2 give charcoal, 3 to 5 pink and anything higher the
    // face wash, so tool 4 works on the pink mask.
    if (tool <= 2) return charcoalMask;
    if (tool <= 5) return pinkFaceMask;
    return facewashMask;
}

// Puts the tool in hand: the panel sprite turns transparent and the cursor takes its place above
// the finger. releaseTool undoes this when the cursor has glided back, while placeOnEye leaves the
// panel sprite hidden, because a laid pad or slice is used up.
void SpaView::pickUp(int tool) {
    TapItem();
    whichTool = tool;
    const Role role = roleOf(tool);
    if (role == Role::Slice) {
        toolCursor->setTexture(numbered("Spa_Vegetable_%d.png", panelTools[tool]->tag()));
    } else {
        toolCursor->setTexture(cursorImage(role));
    }
    switch (role) {
        case Role::Hand:
            // The snapshot must come before the mask is shown. The paint surface then holds the
            // bare face and hides the mask beneath it, and each stroke erased from the surface
            // uncovers some mask. The opacity test keeps strokes already made when the same tool
            // is picked up a second time.
            if (maskOfPage(tool)->opacity() == 0) {
                reSetDraw();
                maskOfPage(tool)->setOpacity(255);
            }
            break;
        case Role::Shower:
            // The reverse of the hand's order: the snapshot is taken with the mask still on it and
            // the mask is hidden after that, so erasing the surface washes the mask off. A second
            // pick-up finds opacity 0 and keeps the progress.
            if (maskOfPage(tool)->opacity() == 255) {
                reSetDraw();
                maskOfPage(tool)->setOpacity(0);
            }
            startSpray();
            stopEyeBlink(true);
            SFX = playLooped("shower.mp3");
            break;
        case Role::Plucker:
            stopEyeBlink(true);
            break;
        case Role::Slice:
            // A slice already lying on an eye keeps the blink stopped after release, so the lids
            // may be closed before this pick-up and are not closed twice.
            if (!eyeBlinkStopped) stopEyeBlink(true);
            break;
        case Role::Steamer:
            if (!eyeBlinkStopped) stopEyeBlink(true);
            steamParticle->resetSystem();
            SFX = playLooped("steam machine.mp3");
            break;
        case Role::Glow:
            // As with the hand, the surface is filled before the glow appears, so that rubbing
            // uncovers it bit by bit.
            if (faceGlow->opacity() == 0) {
                reSetDraw();
                faceGlow->setOpacity(255);
            }
            // Glow coverage does not carry over from an earlier drag: all 23 checkpoints have to
            // be rubbed within one pick-up.
            checkpointState.fill(kClear);
            break;
        case Role::Towel:
        case Role::PimpleRemover:
        case Role::EyePad:
            break;
    }
    // An action left on the cursor would pull it away from the finger. It would also count as a
    // running cooldown, which silences the rub sounds and holds back removeNearTip.
    toolCursor->stopAllActions();
    toolCursor->setPosition(touchPoint + kCursorLift);
    panelTools[tool]->setOpacity(0);
}

// Runs for each move while a tool is in hand; levelTouchMoved has already ruled out whichTool ==
// -1. Most roles change the checkpoint states first and then test whether all of them have reached
// the state that ends the tool.
void SpaView::dragTool(const Touch& touch) {
    toolCursor->setPosition(touchPoint + kCursorLift);
    const int tool = whichTool;
    switch (roleOf(tool)) {
        case Role::Hand: {
            // The stroke gets the same lift as the cursor, so the erased trail lies under the
            // drawn hand and not under the finger.
            drawTexture(touch, kCursorLift, {2, 2});
            const bool charcoal = tool == 0, pink = tool == 3;
            rubCheckpoints(kRubRadius, charcoal || pink ? "rubSound_1.mp3" : "rubSound_3.mp3",
                           charcoal ? 0.7f
                           : pink   ? 0.8f
                                    : 0.5f,
                           kCovered);
            if (allCheckpoints(kCovered)) finishTool(tool);
            break;
        }
        case Role::Shower:
            // Moving the shower writes no state itself. The splashes of the spray do that, and
            // this only looks at how far they have got.
            if (allCheckpoints(kWet)) finishTool(tool);
            break;
        case Role::Towel:
            dryCheckpoints(tool);
            if (allCheckpoints(kClear)) finishTool(tool);
            break;
        case Role::PimpleRemover:
        case Role::Plucker:
            removeNearTip(tool);
            break;
        case Role::EyePad:
        case Role::Slice:
            placeOnEye(tool);
            break;
        case Role::Steamer:
            steamParticle->setPosition(toolCursor->position());
            // Steam needs no sound or cooldown per checkpoint, as its loop already plays from
            // pickUp, so the states are set directly and with a reach of 70.
            for (int i = 0; i < kCheckpoints; ++i)
                if (toolCursor->position().distance(waterDrops[i]->position()) < kSteamRadius)
                    checkpointState[i] = kCovered;
            if (allCheckpoints(kCovered)) finishTool(tool);
            break;
        case Role::Glow:
            drawTexture(touch, kCursorLift, {1.5f, 1.0f});
            rubCheckpoints(kRubRadius, "rubSound_1.mp3", 0.7f, kCovered);
            if (allCheckpoints(kCovered)) finishTool(tool);
            break;
    }
}

// The rub sound plays near a checkpoint at most once per cooldown (the cursor's delay), and
// every checkpoint in reach takes the state.
void SpaView::rubCheckpoints(float radius, const char* sound, float cooldown, int state) {
    for (int i = 0; i < kCheckpoints; ++i) {
        const bool near = toolCursor->position().distance(waterDrops[i]->position()) < radius;
        // The delay started here counts as a running action at once, so when several checkpoints
        // are near in the same pass, only the first of them plays the sound.
        if (near && toolCursor->numberOfRunningActions() == 0) {
            playSFX(sound);
            toolCursor->runAction(delayTime(cooldown));
        }
        if (near) checkpointState[i] = state;
    }
}

void SpaView::dryCheckpoints(int tool) {
    // Only tools 2 and 5 have dirt to take away; with any other tool the pointer stays null and
    // the drops are dried without touching a dirt layer.
    Sprite* dirt = tool == 2 ? dustLayer : tool == 5 ? dotLayer : nullptr;
    for (int i = 0; i < kCheckpoints; ++i) {
        const bool near = toolCursor->position().distance(waterDrops[i]->position()) < kRubRadius;
        if (near && toolCursor->numberOfRunningActions() == 0) {
            playSFX("towel RUB.mp3");
            toolCursor->runAction(delayTime(0.75f));
        }
        // A checkpoint that is already clear is skipped, so rubbing back and forth over one spot
        // counts its drop against the dirt only once.
        if (!near || checkpointState[i] == kClear) continue;
        waterDrops[i]->setTag(1);
        waterDrops[i]->setVisible(false);
        checkpointState[i] = kClear;
        // Each dried drop takes 231 off the dirt's opacity (as a byte): from full opacity
        // the first one leaves 24, which counts as gone.
        if (dirt && dirt->opacity() != 0) {
            const uint8_t left = static_cast<uint8_t>(dirt->opacity() - (254 - 23));
            dirt->setOpacity(left <= 49 ? 0 : left);
        }
    }
}

// Pimple remover and plucker: whatever lies within reach of the drawn tip comes off, one
// cursor gesture at a time.
void SpaView::removeNearTip(int tool) {
    // The test stands before the loop, so one call may take several items that lie close together;
    // the gestures they start then block further calls until they end. After the tool is done
    // nothing more is taken.
    if (toolCursor->numberOfRunningActions() != 0 || toolDone[tool]) return;
    const bool plucker = tool == 7;
    const Vec2 tip = cursorPoint(plucker ? kPluckerTip : kPimpleTip);
    Sprite* const* items = plucker ? eyebrowHairs.data() : pimples.data();
    const int count = plucker ? kHairs : kPimples;
    bool anyLeft = false;
    for (int k = 0; k < count; ++k) {
        Sprite* item = items[k];
        // Full opacity marks an item as untouched; anything lower has been taken and is either
        // fading or gone.
        if (item->opacity() != 255) continue;
        if (item->position().distance(tip) >= kTipRadius) {
            anyLeft = true;
            continue;
        }
        // The fade starts only after the first scaling step, 0.1 s for a hair and 0.3 s for a
        // pimple. Dropping to 254 now marks the item as taken without a visible change, so a later
        // call cannot pick it again.
        item->setOpacity(254);
        if (plucker) {
            playSound("plucker hair pick.mp3");
            item->setZOrder(toolCursor->zOrder() + 1);
            // An even draw spins the hair one way and an odd draw the other, while it falls
            // between 200 and 300 units.
            const float turn = engine().random().next() % 2 == 0 ? 360.f : -360.f;
            const float fall = 200.f + 100.f * uniformRandom();
            item->runAction(sequence(
                scaleTo(0.1f, 1.1f),
                spawn(scaleTo(1.0f, 0.8f), fadeTo(1.0f, 0), rotateBy(1.0f, turn), moveBy(1.0f, {0, -fall}))));
            toolCursor->runAction(animate({"Spa_Pluker_Use_2.png", "Spa_Pluker_Use_1.png"}, 0.1f));
        } else {
            playSound("PimpleRemove.mp3");
            item->runAction(sequence(scaleTo(0.3f, 0.5f), spawn(scaleTo(0.3f, 1.5f), fadeTo(0.3f, 0))));
            // The moves add up to zero, (-10, 10) + (20, -20) + (-10, 10), so the 0.6 s shake
            // leaves the cursor without lasting drift. It also serves as the pause before the next
            // pimple.
            toolCursor->runAction(
                sequence(moveBy(0.15f, {-10, 10}), moveBy(0.3f, {20, -20}), moveBy(0.15f, {-10, 10})));
        }
    }
    // Items taken in this call no longer count as left, so the tool finishes while the last of
    // them is still fading.
    if (!anyLeft) finishTool(tool);
}

// Eye pads and cucumber slices are laid on a free eye under the cursor and stay there.
void SpaView::placeOnEye(int tool) {
    const bool pad = roleOf(tool) == Role::EyePad;
    std::array<Sprite*, 2>& onFace = pad ? facePads : faceCucumbers;
    for (Sprite* placed : onFace) {
        if (placed->position().distance(toolCursor->position()) >= (pad ? kPadRadius : kSliceRadius))
            continue;
        // An occupied eye is passed over, so the same spot cannot take a second pad or slice.
        if (placed->opacity() != 0) continue;
        playSound(pad ? "EyeBlackRemover.mp3" : "CucumberPut.mp3");
        placed->setScale(1.1f);
        placed->setOpacity(255);
        placed->runAction(scaleTo(0.2f, 1.0f));
        startLock(kToolLock);
        // With no tool in hand, lifting the finger makes releaseTool return early: the cursor does
        // not glide back and the panel sprite stays transparent.
        reSetWhichTool();
        toolCursor->setPosition(kOutOfPlay);
    }
    if (onFace[0]->opacity() == 255 && onFace[1]->opacity() == 255) padsPlaced(tool);
}

void SpaView::releaseTool() {
    // The sound is stopped before the check for a tool, because a pad or slice just laid has
    // already reset whichTool.
    stopCurrentEffect();
    if (whichTool == -1) return;
    const int tool = whichTool;
    stopSpray();
    steamParticle->stopSystem();
    // The lids stay shut as long as a slice lies on either eye; otherwise letting go of the tool
    // opens them again.
    if (eyeBlinkStopped && !sliceOnEye()) startEyeBlinkFromStop();
    startLock(kToolLock);
    // The tool number is captured by value, since returnCursor resets whichTool long before this
    // callback runs.
    returnCursor([this, tool] { panelTools[tool]->setOpacity(255); });
    // The glow fades in the same 0.45 s as the cursor's glide. The surface is cleared only
    // afterwards, because it still covers the parts not rubbed and removing it first would let the
    // whole glow flash up.
    if (tool == 16) faceGlow->runAction(sequence(fadeTo(0.45f, 0), callFunc([this] { clearSurface(); })));
}

// Needs a tool in hand, as whichTool is used as an index into panelTools. It is copied before the
// reset and would be -1 afterwards.
void SpaView::returnCursor(std::function<void()> onPanel) {
    const int tool = whichTool;
    reSetWhichTool();
    // The callback comes between the glide and the jump to kOutOfPlay, so the panel picture is
    // back before the cursor leaves and the tool does not blink out.
    toolCursor->runAction(sequence(moveTo(kReturnTime, panelTools[tool]->position()),
                                   callFunc(std::move(onPanel)), place(kOutOfPlay)));
}

// ---- small helpers ------------------------------------------------------------------------------

// A point of the cursor image, in layer coordinates: it follows the drawn tool.
Vec2 SpaView::cursorPoint(Vec2 local) const {
    // Going through world space takes in the transforms of both the cursor and this layer, so the
    // result can be compared directly with the positions of hairs and pimples.
    return convertToNodeSpace(toolCursor->convertToWorldSpace(local));
}

bool SpaView::allCheckpoints(int state) const {
    for (int s : checkpointState)
        if (s != state) return false;
    return true;
}

bool SpaView::sliceOnEye() const {
    return faceCucumbers[0]->opacity() == 255 || faceCucumbers[1]->opacity() == 255;
}

// The effect last started (a rub, the shower or steam loop) stops; nothing new plays.
void SpaView::stopCurrentEffect() { engine().audio().stopEffect(SFX); }
