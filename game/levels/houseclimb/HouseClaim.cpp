#include "game/levels/houseclimb/HouseClaim.h"

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/app/BridgeClass.h"
#include "game/app/Helpers.h"
#include "game/app/Layout.h"
#include "game/app/Placements.h"

using namespace petal;

namespace {

constexpr Vec2 kGround{382, 371};  // where the climbing boy stands at the rope's foot
constexpr Vec2 kTop{335, 771};     // hanging at the window
constexpr Vec2 kClimb{0, 180};     // how far the 3 s climb goes
constexpr float kClimbTime = 3.0f;
constexpr float kSlideTime = 0.5f;
// Touch tests look at bounding boxes and not at visibility, so a button is retired by moving it
// far away; hiding it would leave it tappable.
constexpr Vec2 kOutOfPlay{100000, 100000};
constexpr float kProgressTime = 20.0f;  // seconds at the top that fill the bar
constexpr float kFatherPeriod = 10.0f;
constexpr float kCaughtScale = 0.3f;
constexpr float kPopupShownScale = 0.8f;
const char* const kFatherTimer = "FatherCome";

// The box is in the coordinates of the node's parent, so the point must be too: touchPoint fits
// children of the layer, while popup buttons need it converted first.
bool hits(const Node* node, Vec2 point) { return node->boundingBox().containsPoint(point); }

}  // namespace

std::unique_ptr<Scene> HouseClaim::createScene() { return makeLevelScene<HouseClaim>(); }

// ---- construction -----------------------------------------------------------------------------

void HouseClaim::buildLevel() {
    // Nodes with equal z draw in the order they are added, so the order of these calls is also the
    // layering. buildPanel must follow buildBoy, because it hides the climbing boy and the hands
    // created there.
    CreatePlayArea();
    buildHouse();
    createCharacter();
    buildBoy();
    createFrameButtons();
    buildPanel();
    buildPopup();

    accessoryIndex = 1;
    isClimbing = false;
    schedule([this](float) { FatherCome(); }, kFatherPeriod, kFatherTimer);
    scheduleUpdate();
}

void HouseClaim::buildHouse() {
    background = createSprite(this, "HC_bg.png", {designWidth() / 2, designHeight() / 2}, 0);
    // The wide picture is drawn for just what the zoomed-out layer shows.
    coverShownArea(background, this);
    father = createSprite(this, "HC_father.png", {366, 818}, 0, 0.6f, 0.6f);
    father->setScaleX(0.f);
    father->setAnchorPoint({0.044f, 0.59f});
    warningSign = createSprite(this, "HC_sing.png", {498, 861}, 0, 0.f, 0.f);
    progressFrame = createSprite(this, "HC_progress_1.png", {374, 983}, 0);

    climbProgress = addChild(ProgressTimer::create(Sprite::create("HC_progress_2.png")), 0);
    climbProgress->setType(ProgressType::Bar);
    climbProgress->setMidpoint({0, 1});
    climbProgress->setBarChangeRate({1, 0});
    climbProgress->setPercentage(0);
    climbProgress->setPosition(375, 983);
    startProgressClock();
}

// The bar's own sequence is the clock: paused after its first second, it advances only while
// the boy hangs at the top, and its last step is the win.
void HouseClaim::startProgressClock() {
    // Pausing freezes the sequence with its elapsed time, so holds add up: 8 s at the top leave
    // the bar at 40, and a later hold needs only the other 12 s to win.
    climbProgress->runAction(sequence(delayTime(1.0f), callFunc([this] { climbProgress->pause(); }),
                                      progressTo(kProgressTime, 100.f), callFunc([this] { win(); })));
}

void HouseClaim::createCharacter() { buildFullFigure(*this, this, FigureStage::HouseClimb); }

void HouseClaim::buildBoy() {
    grille = createSprite(this, "HC_griled.png", {379, 703}, 0);
    climbingBoy = createSprite(this, "HC_boy.png", kGround, 0);

    rope = createSprite(this, "HC_rop.png", {379, 766}, 0);
    // With the anchor near the rope's top, scaling y from 0 to 1 unrolls it downwards, and the
    // sway turns about the same point. Sway and unrolling change different properties, so they can
    // run together.
    rope->setAnchorPoint({0.5f, 0.99f});
    rope->runAction(repeatForever(sequence(rotateTo(1.f, -1.f), rotateTo(1.f, 1.f))));
    rope->setScaleY(0.f);
    rope->runAction(sequence(delayTime(1.f), scaleTo(0.5f, 1.f, 1.f)));  // unrolls after a second

    handsCarrier = createSprite(this, "HC_boy.png", kGround, 0);
    handsCarrier->setOpacity(0);
    // The carrier itself is never seen, its hands are.
    handsCarrier->setCascadeOpacity(false);
    leftHand = createSprite(handsCarrier, "HC_hand_1.png", {13.5f, 167.5f}, 0);
    leftHand->setAnchorPoint({0.27f, 0.22f});
    rightHand = createSprite(handsCarrier, "HC_hand_2.png", {76.5f, 158.5f}, 0);
    rightHand->setAnchorPoint({0.79f, 0.19f});

    frontBoy = createSprite(this, "HC_Front_boy.png", {482, 189}, 0);
    boyGoggles = createSprite(this, "HC_gogals_0.png", {495, 446}, 0);
    boyCap = createSprite(this, "HC_cap_0.png", {490, 480}, 0);
}

void HouseClaim::buildPanel() {
    jumpButton = createSprite(this, "HC_jumpbtn_2.png", {677, 487}, 0);
    jumpButton->setOpacity(255);
    gogglesPanelButton = createSprite(this, "HC_panel_button.png", {71, 517}, 0);
    capPanelButton = createSprite(this, "HC_panel_button.png", {71, 395}, 0);
    gogglesIcon = createSprite(this, "HC_gogals_0.png", {71, 517}, 0);
    capIcon = createSprite(this, "HC_cap_0.png", {71, 395}, 0);
    climbingBoy->setVisible(false);
    leftHand->setVisible(false);
    rightHand->setVisible(false);
}

void HouseClaim::buildPopup() {
    gameOverPopup = createSprite(this, "HC_gameover_pupop.png", {384, 512}, 1, 0.f, 0.f);
    popupMenuButton = createSprite(gameOverPopup, "setting_Menu.png", placements::kGameOverMenuButton, 0);
    popupReplayButton =
        createSprite(gameOverPopup, "setting_Replay.png", placements::kGameOverReplayButton, 0);
}

// ---- touches ----------------------------------------------------------------------------------

void HouseClaim::levelTouchBegan(bool) {
    // The popup goes first, and once it is shown at scale 1, above the 0.8 limit, the next line
    // keeps touches from everything beneath it.
    if (touchPopupButtons()) return;
    if (gameOverPopup->scale() > kPopupShownScale) return;

    // The frame buttons are tested here because this level asks not to have them tested
    // beforehand. A hit on one rules out the jump, but the two icon tests below run either way.
    if (!touchFrameButtons() && hits(jumpButton, touchPoint)) jumpPress();
    if (hits(gogglesIcon, touchPoint)) accessoryTap(gogglesIcon, boyGoggles, "HC_gogals_%d.png");
    if (hits(capIcon, touchPoint)) accessoryTap(capIcon, boyCap, "HC_cap_%d.png");
}

bool HouseClaim::touchPopupButtons() {
    // A popup at scale 0 has no area, so nothing inside it can be hit (and its space has no inverse).
    if (gameOverPopup->scaleX() == 0.f || gameOverPopup->scaleY() == 0.f) return false;
    // The buttons are children of the popup, so the touch goes from layer to world to popup space
    // before it is compared with their boxes.
    const Vec2 inPopup = gameOverPopup->convertToNodeSpace(convertToWorldSpace(touchPoint));
    if (hits(popupMenuButton, inPopup)) {
        TapButton();
        pressPulse(popupMenuButton, [this] { goToLevelSelect(); });
        return true;
    }
    if (hits(popupReplayButton, inPopup)) {
        TapButton();
        pressPulse(popupReplayButton,
                   [] { engine().director().replaceSceneWithFade(HouseClaim::createScene(), 1.0f); });
        BridgeClass::ShowFullScreenAd();
        BridgeClass::RequestFullScreenAd();
        return true;
    }
    return false;
}

void HouseClaim::levelTouchEnded(const Touch&) {
    // Only a press still in force counts. After a win (253) or game over (150) the finger may
    // still be down, and lifting it must not start a second slide.
    if (jumpButton->opacity() == 254) jumpRelease();
}

// ---- the climb --------------------------------------------------------------------------------

void HouseClaim::jumpPress() {
    TapButton();
    isClimbing = true;
    jumpButton->setTexture("HC_jumpbtn_2.png");
    jumpButton->setOpacity(254);
    // A press during the slide back starts the climb afresh from where the boy is: the slide
    // and its back-on-the-ground step are dropped, so the standing boy never flashes up mid-climb.
    stopClimbActions();

    frontBoy->setVisible(false);
    boyCap->setVisible(false);
    boyGoggles->setVisible(false);
    leftHand->setVisible(true);
    rightHand->setVisible(true);
    climbingBoy->setVisible(true);

    // The climb is relative: from the ground it ends at y 551, from halfway down a slide (y 461)
    // at 641. reachTop then sets the exact window position, so the starting height leaves no error
    // behind.
    climbingBoy->runAction(sequence(moveBy(kClimbTime, kClimb), callFunc([this] { reachTop(); })));
    leftHand->runAction(repeatForever(sequence(rotateTo(0.3f, 30.f), rotateTo(0.3f, -30.f))));
    rightHand->runAction(repeatForever(sequence(rotateTo(0.3f, -20.f), rotateTo(0.3f, 20.f))));
    handsCarrier->runAction(moveBy(kClimbTime, kClimb));
}

void HouseClaim::reachTop() {
    climbingBoy->setVisible(true);
    climbingBoy->setPosition(kTop);
    climbingBoy->setTexture("HC_upboy.png");
    // From here the bar fills. Stopping the climb before this step runs, as an early release does,
    // earns no progress.
    climbProgress->resume();
    handsCarrier->setPosition(kTop);
    handsCarrier->setVisible(false);
    leftHand->setVisible(false);
    rightHand->setVisible(false);
}

void HouseClaim::jumpRelease() {
    isClimbing = false;
    climbProgress->pause();
    // reachTop hid the carrier as well as the hands; without showing it again the hands would stay
    // unseen on the slide and on the next climb.
    handsCarrier->setVisible(true);
    leftHand->setVisible(true);
    rightHand->setVisible(true);
    letGo(255);
}

// The boy lets go of the rope (release, game over or win): the jump button shows released in
// the given state, the climb stops and he slides back to the rope's foot.
void HouseClaim::letGo(uint8_t jumpState) {
    climbingBoy->setTexture("HC_boy.png");
    jumpButton->setOpacity(jumpState);
    jumpButton->setTexture("HC_jumpbtn_1.png");
    // Stopping must come before sliding, since it clears all actions of the boy and the carrier
    // and would cancel a slide already started.
    stopClimbActions();
    slideDown();
}

// Stops the climb (and a pending reach-the-top step) and brings the hands back to rest.
void HouseClaim::stopClimbActions() {
    for (Sprite* s : {jumpButton, climbingBoy, handsCarrier, leftHand, rightHand}) s->stopAllActions();
    leftHand->setRotation(0);
    rightHand->setRotation(0);
}

void HouseClaim::slideDown() {
    climbingBoy->runAction(sequence(moveTo(kSlideTime, kGround), callFunc([this] { backOnGround(); })));
    handsCarrier->runAction(moveTo(kSlideTime, kGround));
}

void HouseClaim::backOnGround() {
    frontBoy->setVisible(true);
    boyCap->setVisible(true);
    boyGoggles->setVisible(true);
    leftHand->setVisible(false);
    rightHand->setVisible(false);
    climbingBoy->setVisible(false);
}

// Goggles and cap share one counter, so each tap shows the next number whichever icon it was.
void HouseClaim::accessoryTap(Sprite* icon, Sprite* worn, const char* imageFormat) {
    HoldTouchOFF(0.5f);
    icon->runAction(sequence(scaleTo(0.2f, 1.1f), scaleTo(0.2f, 1.0f)));
    TapItem();
    // The image is set before the counter moves on: at 8 the tap shows image 8, the counter
    // becomes 9 and wraps to 1 for the next tap.
    worn->setTexture(numbered(imageFormat, accessoryIndex));
    ++accessoryIndex;
    setParticle(this, worn->position(), false);
    if (accessoryIndex == 9) accessoryIndex = 1;
}

// ---- the father and the endings ---------------------------------------------------------------

void HouseClaim::FatherCome() {
    // Gives 5 to 9. For 5, the sign shows from 4.1 to 4.9 s, the rope is up by 4.9, the father
    // opens from 5.0 to 5.3, starts closing at 7.3 and is gone at 7.6. Even for 9 he is gone at
    // 11.6 s, before the next call's earliest look-out at 15 s.
    const int r = static_cast<int>(engine().random().next() % 5u) + 5;
    const double delay = r;
    father->runAction(sequence(delayTime(static_cast<float>(delay)), scaleTo(0.3f, 0.6f, 0.6f),
                               delayTime(2.0f), scaleTo(0.3f, 0.f, 0.3f)));
    warningSign->runAction(sequence(delayTime(static_cast<float>(delay - 0.9)), scaleTo(0.2f, 1.1f),
                                    scaleTo(0.2f, 1.0f), scaleTo(0.2f, 1.1f), scaleTo(0.2f, 0.f)));
    rope->runAction(sequence(delayTime(static_cast<float>(delay - 0.2)), scaleTo(0.1f, 1.f, 0.f),
                             delayTime(2.4f), scaleTo(0.2f, 1.f, 1.f)));
}

void HouseClaim::update(float) {
    if (isClimbing && father->scaleX() > kCaughtScale) gameOver();
}

void HouseClaim::gameOver() {
    // Cleared first, because the father is left standing at 0.6 and update would otherwise end the
    // game again on the next frame.
    isClimbing = false;
    auto dim = LayerColor::create({0, 0, 0, 150});
    dim->setScale(5.0f);
    dim->setOpacity(150);
    // At z 0 but added last, the veil covers the scene and still lies under the popup at z 1.
    addChild(std::move(dim), 0);
    HoldTouchOFF(0.5f);

    climbProgress->pause();
    unschedule(kFatherTimer);
    father->stopAllActions();
    father->setScale(0.6f);
    warningSign->setVisible(false);

    handsCarrier->setVisible(true);
    leftHand->setVisible(true);
    rightHand->setVisible(true);
    letGo(150);

    gameOverPopup->setScale(1.f);
    for (Sprite* s : {gogglesPanelButton, capPanelButton, gogglesIcon, capIcon, jumpButton, menuButton})
        s->setPosition(kOutOfPlay);
}

void HouseClaim::win() {
    // Reached from the bar's last step while the button is normally still held, so the flag is
    // cleared here to end the caught test.
    isClimbing = false;
    nextButton->runAction(sequence(scaleTo(0.2f, 1.1f), scaleTo(0.2f, 1.0f)));
    unschedule(kFatherTimer);
    father->stopAllActions();
    father->setScale(0.f);
    warningSign->setVisible(false);
    rope->setVisible(false);
    setParticle(this, {512, 384}, true);
    playSound("CompletionPopup.mp3");

    handsCarrier->setVisible(false);  // the hands are not seen during this slide
    letGo(253);
    jumpButton->setPosition(kOutOfPlay);
}
