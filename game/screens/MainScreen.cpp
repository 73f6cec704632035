#include "game/screens/MainScreen.h"

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/app/BridgeClass.h"
#include "game/app/Globals.h"
#include "game/app/Helpers.h"
#include "game/app/Layout.h"
#include "game/app/SceneFactory.h"
#include "game/app/SoundVolume.h"
#include "game/screens/ExitPopup.h"
#include "game/screens/LevelChain.h"
#include "game/screens/ScreenInput.h"

namespace {
// Where the menu's pieces go on each canvas. The tall canvas stacks the title over the two of
// them and the play button; the wide one is shown 1280 layer points wide (x from -128 to
// 1152, the layer squeezed by 0.8 about its middle), so the two stand on the left, the title
// and the play button on the right, and the side buttons at its left edge.
struct MenuPlaces {
    petal::Vec2 hero, titleHome, play, sideButtons;
};
constexpr MenuPlaces kWide{{369, 360}, {880, 630}, {880, 254}, {-50, 420}};
constexpr MenuPlaces kTall{{369, 360}, {277, 918}, {477, 254}, {68, 420}};
const MenuPlaces& places() { return byCanvas(kWide, kTall); }

// The title drops from 500 points above its place; the sparkle trails run along its edges.
constexpr petal::Vec2 kTitleDrop{0, 500};
constexpr petal::Vec2 kLowerTrail[] = {{-180, -51}, {3, -143}, {179, -68}};
constexpr petal::Vec2 kUpperTrail[] = {{-193, 23}, {-4, 81}, {169, 34}};
// Where the title's highlight starts its sweep, from the title's place.
constexpr petal::Vec2 kShineStart{-777, -218};
const petal::Vec2 kSideButtonStep{0, 100};

// Reads Music at the call, so a caller that changes it must do so before asking for the image.
std::string soundImage() { return numbered("Setting_sound_%d.png", Music); }

petal::ActionPtr slideTo(float delay, float duration, petal::Vec2 to) {
    return petal::sequence(petal::delayTime(delay), petal::easeInOut(petal::moveTo(duration, to), 1.0f));
}

// Ends at an absolute 1.0, not at the scale found at the tap, so quick repeated taps cannot leave
// the button shrunken.
petal::ActionPtr tapBounce() {
    return petal::sequence(petal::scaleTo(0.1f, 0.9f), petal::scaleTo(0.1f, 1.0f));
}

// Clipping needs a stencil of its own; this twin of a sprite shares its image and place, and
// the caller gives it the same motion so the two never part.
std::unique_ptr<petal::Sprite> stencilTwin(const petal::Sprite* original) {
    auto twin = petal::Sprite::create(original->textureFile());
    twin->setPosition(original->position());
    twin->setScale(original->scaleX(), original->scaleY());
    return twin;
}

// Moves an emitter along the given points, which must not be empty because the first one is its
// start. The emitter travels for 0.85 s and emits for 1.0 s, so the last sparkles appear at the
// end of the path. At 180 a second that makes about 180 particles, well under the cap of 500.
std::unique_ptr<petal::ParticleSystem> sparkleTrail(std::vector<petal::Vec2> path) {
    petal::EmitterConfig config = petal::flowerEmitterConfig();
    config.maxParticles = 500;
    config.textureFile = "ToolCompletion.png";
    config.startColor = {1, 1, 1, 1};
    config.endColor = {1, 1, 1, 1};
    config.life = 1.0f;
    config.angleVar = 360.f;
    config.radialAccel = 1.0f;
    config.startSpinVar = 180.f;
    config.duration = 1.0f;
    // Left open by the title show: small, quick sparkles that shrink as they fly, few enough
    // that the white stars stay separate instead of piling into a smear.
    config.emissionRate = 180.f;
    config.speed = 70.f;
    config.speedVar = 30.f;
    config.startSize = 16.f;
    config.startSizeVar = 8.f;
    config.endSize = 3.f;
    config.endSizeVar = 2.f;
    config.tangentialAccel = 0.f;
    auto trail = std::make_unique<petal::ParticleSystem>(config);
    trail->setPosition(path.front());
    // The path is moved away here, so its first point has to be read before this line.
    trail->runAction(petal::cardinalSplineTo(0.85f, std::move(path), 1.0f));
    return trail;
}
}  // namespace

std::unique_ptr<petal::Scene> MainScreen::createScene() { return makeSceneWith<MainScreen>(); }

bool MainScreen::init() {
    if (!Layer::init()) return false;
    applyTallLayout(this);
    whichLevel = 1;
    const float W = designWidth(), H = designHeight();

    menuBackground = createSprite(this, "MS_bg.png", {W / 2, H / 2}, 0);
    const MenuPlaces& at = places();
    heroSprite = createSprite(this, "MS_character.png", at.hero, 0);
    titleSprite = createSprite(this, "MS_tital.png", at.titleHome + kTitleDrop, 0);
    titleSprite->runAction(slideTo(1.0f, 0.5f, at.titleHome));
    playRay = createSprite(this, "MS_play_ray.png", at.play, 0);
    playRay->runAction(petal::repeatForever(petal::rotateBy(10.f, 90.f)));
    playButton = createSprite(this, "MS_play.png", at.play, 2);

    soundButton = createSprite(this, soundImage(), at.sideButtons, 0);
    moreAppsButton = createSprite(this, "Setting_MoreApp.png", at.sideButtons, 0);
    shareButton = createSprite(this, "Setting_share.png", at.sideButtons, 0);
    moreAppsButton->runAction(slideTo(0.8f, 0.3f, at.sideButtons + kSideButtonStep));
    soundButton->runAction(slideTo(1.1f, 0.3f, at.sideButtons + kSideButtonStep * 2.f));

    addTitleShine();
    addPlaySignMarquee();

    scheduleOnce([this](float) { setTouchRegister(); }, 2.0f, "setTouchRegister");
    scheduleOnce([this](float) { titleAction(); }, 1.0f, "titleAction");
    return true;
}

void MainScreen::addTitleShine() {
    auto stencil = stencilTwin(titleSprite);
    stencil->runAction(slideTo(1.0f, 0.5f, places().titleHome));
    auto clip = petal::ClippingNode::create(std::move(stencil));
    clip->setAlphaThreshold(0.f);
    petal::ClippingNode* shine = addChild(std::move(clip));
    petal::Sprite* sweep = createSprite(shine, "MS_tital_liting.png", {100000, 100000}, 0);
    sweep->runAction(petal::repeatForever(petal::sequence(petal::place(places().titleHome + kShineStart),
                                                          petal::moveBy(10.f, {designWidth() + 500, 0}),
                                                          petal::delayTime(5.f))));
}

// Scrolls two copies of the sign endlessly through the turning shape of the ray. The stencil gets
// the same rotation as playRay, 90 degrees in 10 s, started in the same init so that both stay in
// phase.
void MainScreen::addPlaySignMarquee() {
    auto stencil = stencilTwin(playRay);
    stencil->runAction(petal::repeatForever(petal::rotateBy(10.f, 90.f)));
    auto clip = petal::ClippingNode::create(std::move(stencil));
    clip->setAlphaThreshold(0.f);
    petal::ClippingNode* marquee = addChild(std::move(clip));

    const petal::Vec2 P = playRay->position();
    petal::Sprite* first = createSprite(marquee, "play_signe.png", P, 0);
    const petal::Vec2 width{first->contentSize().width, 0};
    // A lap covers two widths in 20 s, the same speed as the first copy's opening move of one
    // width in 10 s. At 10 s the first copy reaches P + width and jumps to P - width just as the
    // second passes P, so they stay one width apart and leave no gap.
    auto lap = [&] { return petal::sequence(petal::place(P - width), petal::moveTo(20.f, P + width)); };
    first->runAction(petal::sequence(petal::moveTo(10.f, P + width), petal::repeat(lap(), 4294967295u)));
    petal::Sprite* second = createSprite(marquee, "play_signe.png", P - width, 0);
    second->runAction(petal::repeatForever(lap()));
}

void MainScreen::titleAction() {
    playSound("Sparkle_5.mp3");
    auto along = [home = places().titleHome](const petal::Vec2(&trail)[3]) {
        return std::vector<petal::Vec2>{home + trail[0], home + trail[1], home + trail[2]};
    };
    addChild(sparkleTrail(along(kLowerTrail)), 0);
    addChild(sparkleTrail(along(kUpperTrail)), 0);
    playVoice("roselune.mp3");
}

void MainScreen::setTouchRegister() { listenToScreen(this); }

bool MainScreen::onTouchBegan(const petal::Touch& touch) {
    keepTouchPoint(touch);
    // The touch listener swallows nothing, so taps meant for the exit popup arrive here too and
    // would press the buttons beneath it.
    if (childByTag(exitPopupTag)) return true;

    if (touchIsOn(playButton)) {
        setParticle(this, playButton->position(), false);
        playButton->runAction(petal::sequence(petal::rotateBy(1.0f, 360.f), petal::callFunc([] {
                                                  petal::engine().director().replaceSceneWithFade(
                                                      createLevelSelectScene(), 1.0f);
                                              })));
    } else if (touchIsOn(moreAppsButton)) {
        TapButton();
        moreAppsButton->runAction(tapBounce());
        BridgeClass::openURL();
    } else if (touchIsOn(shareButton)) {
        TapButton();
        shareButton->runAction(tapBounce());
        shareSnapshot();
    } else if (touchIsOn(soundButton)) {
        TapButton();
        soundButton->runAction(tapBounce());
        toggleSound();
    } else if (touchIsOn(titleSprite) && titleSprite->numberOfRunningActions() == 0) {
        // Keeps the title busy for 3 s so that the show cannot be restarted over itself; the
        // opening slide blocks taps in the same way.
        titleSprite->runAction(petal::delayTime(3.0f));
        titleAction();
    }
    return true;
}

// Draws the menu without its side buttons into an off-screen surface, then opens the share dialog.
// The layer's scale is set to 1 meanwhile so that the design-size surface fits the content, and is
// put back at the end along with the buttons.
void MainScreen::shareSnapshot() {
    const float scaleX = this->scaleX(), scaleY = this->scaleY();
    setScale(1.0f);
    for (petal::Sprite* button : {moreAppsButton, shareButton, soundButton}) button->setVisible(false);

    const float W = designWidth(), H = designHeight();
    petal::RenderTexture* surface =
        addChild(petal::RenderTexture::create(static_cast<int>(W), static_cast<int>(H)), 50);
    surface->setPosition(W / 2, H / 2);
    surface->begin();
    // The order is the stacking order: the background has to come first or it would cover the
    // rest.
    for (petal::Sprite* part : {menuBackground, titleSprite, heroSprite, playButton}) surface->drawNode(part);
    surface->end();

    BridgeClass::openShareDialog();

    surface->removeFromParent();
    for (petal::Sprite* button : {moreAppsButton, shareButton, soundButton}) button->setVisible(true);
    setScale(scaleX, scaleY);
}

void MainScreen::toggleSound() {
    if (Music == 1) {
        Music = 0;
        setSoundVolumes(kSilentVolume);
    } else {
        Music = 1;
        setSoundVolumes(kFullVolume);
    }
    // Has to follow the change of Music, since the file name is built from it.
    soundButton->setTexture(soundImage());
}

void MainScreen::onKeyReleased(petal::KeyCode key) {
    if (key != petal::KeyCode::Back || menuBackground->numberOfRunningActions() != 0) return;
    // Makes the background busy for half a second, so a quick second press cannot close the popup
    // just opened, or reopen one just closed.
    menuBackground->runAction(petal::delayTime(0.5f));
    if (petal::Node* popup = childByTag(exitPopupTag)) {
        popup->removeFromParent();
        return;
    }
    if (auto popup = ExitPopup::create()) addChild(std::move(popup), 1000, exitPopupTag);
}
