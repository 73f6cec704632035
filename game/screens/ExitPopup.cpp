/*
 * Shows a dimmed panel with a no and a yes button over the main menu and acts on the one tapped.
 * The layer starts listening shortly after it is built, and a tap is decided when the finger goes
 * down; moves and releases only update touchPoint. Either answer runs as a delayed action on the
 * layer, which removes the popup or ends the director.
 */
#include "game/screens/ExitPopup.h"

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/scene/Sprite.h"
#include "game/app/Helpers.h"
#include "game/app/Layout.h"
#include "game/app/Placements.h"

std::unique_ptr<ExitPopup> ExitPopup::create() {
    auto popup = std::make_unique<ExitPopup>();
    if (!popup->init()) return nullptr;
    return popup;
}

bool ExitPopup::init() {
    // No squeeze of its own: the main menu it sits in is already squeezed.
    if (!Layer::init()) return false;
    auto veil = petal::LayerColor::create({0, 0, 0, 255});
    // The enlarged veil reaches past the canvas edges, and its opacity of 150 out of 255 leaves
    // the menu dimly visible.
    veil->setScale(5.f);
    veil->setOpacity(150);
    dimVeil = addChild(std::move(veil), 0);
    popupPanel = createSprite(this, "Exit_Popup.png", {designWidth() / 2, designHeight() / 2}, 0);
    noButton = createSprite(popupPanel, "Exit_Popup_No.png", placements::kExitNoButton, 0);
    yesButton = createSprite(popupPanel, "Exit_Popup_Yes.png", placements::kExitYesButton, 0);
    // Taps in the first 0.1 s do not reach the popup, as it has no listener yet.
    scheduleOnce([this](float) { setTouchRegister(); }, 0.1f, "setTouchRegister");
    return true;
}

void ExitPopup::setTouchRegister() {
    auto touch = std::make_unique<petal::TouchListener>();
    // Touches travel on to other listeners too, so the menu below has to ignore them itself while
    // the popup is open.
    touch->swallowTouches = false;
    touch->onBegan = [this](const petal::Touch& t) { return onTouchBegan(t); };
    touch->onMoved = [this](const petal::Touch& t) { onTouchMoved(t); };
    touch->onEnded = [this](const petal::Touch& t) { onTouchMoved(t); };
    touch->onCancelled = [this](const petal::Touch& t) { onTouchMoved(t); };
    petal::engine().events().addTouchListener(std::move(touch), this);
    // The back key belongs to the main menu, which removes the popup.
    auto key = std::make_unique<petal::KeyListener>();
    key->onKeyReleased = [](petal::KeyCode) {};
    petal::engine().events().addKeyListener(std::move(key), this);
}

bool ExitPopup::hitInPanel(petal::Sprite* button) const {
    // touchPoint is in the layer's coordinates, but the buttons are children of the panel and
    // their boxes are in the panel's, so the point is converted through world space.
    const petal::Vec2 inPanel = popupPanel->convertToNodeSpace(convertToWorldSpace(touchPoint));
    return button->boundingBox().containsPoint(inPanel);
}

bool ExitPopup::onTouchBegan(const petal::Touch& touch) {
    touchPoint = convertToNodeSpace(touch.location);
    if (hitInPanel(noButton)) {
        TapButton();
        // The 0.2 s wait leaves the popup up briefly after the tap before it removes itself.
        runAction(petal::sequence(petal::delayTime(0.2f), petal::removeSelf()));
    }
    if (hitInPanel(yesButton)) {
        TapButton();
        // The platform's main loop returns once the director has ended, and the program exits
        // with status 0.
        runAction(petal::sequence(petal::delayTime(0.2f),
                                  petal::callFunc([] { petal::engine().director().end(); })));
    }
    return true;
}

void ExitPopup::onTouchMoved(const petal::Touch& touch) { touchPoint = convertToNodeSpace(touch.location); }
