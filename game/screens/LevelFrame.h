#pragma once
// The skeleton every level scene shares: tall-screen layout, a menu button back to the level
// select, a hidden next button that leads on once the level is complete, touch and back-key
// listeners installed 2 s after construction, switches for them, a back key that always
// returns to the level select, and a log line for every touch end.
//
// How a level uses it
//   class SpaView : public LevelFrame {
//   public:
//       static std::unique_ptr<petal::Scene> createScene() { return makeLevelScene<SpaView>(); }
//   protected:
//       FrameStyle frameStyle() const override { return FrameStyle::Spa; }
//       void buildLevel() override;                       // background, characters, panels...
//       void levelTouchBegan(bool frameButtonHit) override;
//   };
// Hooks (all optional):
//   levelNumber()         its place in the chain; by default the row of the level table
//                         (LevelChain.cpp) that names its class, so a level never states it.
//   buildLevel()          the level's own content and counters, built after the layer init and
//                         the tall layout. The frame buttons are created right after it; a level
//                         whose content must sit after them calls createFrameButtons() itself at
//                         that point in buildLevel() and the frame then leaves them alone. Extra
//                         schedules (per-frame update, repeating timers) also go here.
//   frameStyle()          Standard: buttons at (60, H-60+tallOffset) / (W-60, ...), z 0, pressPulse.
//                         Spa (spa and makeup): (55, H-55+tallOffset) / (W-55, ...), z 100, press
//                         [scale 0.9, 1.0 in 0.2 s each], menu opacity 254 on a press, and no touch
//                         handling at all (level hooks included) unless the menu button is at 255.
//   wideZoom()            how far the layer is zoomed out on the wide canvas (none by default), for
//                         a level whose tall composition cannot fit the wide canvas' height
//                         otherwise; the frame buttons keep their place on the screen.
//   nextCallsAdverts()    whether the next button asks for the full-screen advert (house climb: no).
//   frameButtonsFirst()   true: the common touch-began part tests the frame buttons before calling
//                         levelTouchBegan. False: it does not test them; the level calls
//                         touchFrameButtons() itself where its order of hit tests wants it.
//   levelTouchBegan(hit)  called after the common part (touchPoint already in layer space);
//                         `hit` tells whether a frame button took this touch.
//   levelTouchMoved(t)    after touchPoint is stored.
//   levelTouchEnded(t)    after touchPoint is stored and before the position log line; touch
//                         cancelled goes the same way.
//   DoneLevel()           the completion step; the default is the completion pattern at the
//                         canvas centre (playCompletion).
// Members are public so that scene tests can read them; construction happens in init(), never
// in a constructor, so the factory's value-initialisation zero-fills every member.
#include <functional>
#include <memory>

#include "engine/base/Geometry.h"
#include "engine/core/Events.h"
#include "game/app/Layout.h"
#include "game/app/SceneFactory.h"
#include "game/screens/TouchLayer.h"

namespace petal {
class Sprite;
}

enum class FrameStyle { Standard, Spa };

class LevelFrame : public TouchLayer {
public:
    // A new scene holding one new level layer of class L (members zero-filled).
    template <class L>
    static std::unique_ptr<petal::Scene> makeLevelScene() {
        return makeSceneWith<L>();
    }

    // The construction skeleton: layer init, tall layout, buildLevel(), frame buttons,
    // logCount 0, and registerTouch() 2.0 s later.
    bool init() final;

    // ---- frame members ------------------------------------------------------------------
    petal::KeyListener* backKeyListener = nullptr;
    petal::TouchListener* touchListener = nullptr;
    float tallOffset = 0.f;
    petal::Sprite* menuButton = nullptr;  // "setting_Menu.png"
    petal::Sprite* nextButton = nullptr;  // "setting_next.png", scale 0 until the level is complete

    // ---- frame operations ---------------------------------------------------------------
    // Kept empty: the chat, dress-up, house-climb, restaurant and card levels call it while they
    // build, where a play area would go; nothing of theirs needs one.
    void CreatePlayArea() {}
    // Creates and registers both listeners (no touch swallowing) and keeps them.
    void registerTouch();
    // Listener switches; they do nothing while the listener does not exist yet.
    void DisableTouch();
    void EnableTouch();
    // Touch off now and back on t seconds after the latest call (a new call cancels the
    // pending re-enable).
    void HoldTouchOFF(float seconds);
    void DisableBackKey();
    void EnableBackKey();
    void HoldKeyBackOFF(float seconds);
    virtual void DoneLevel();

    // The frame buttons' press: with s the scale at the tap, [s-0.1 in 0.2 s, s in 0.15 s,
    // s-0.05 in 0.1 s, s in 0.1 s, then], 0.55 s before `then` runs.
    static void pressPulse(petal::Node* button, std::function<void()> then);

    // ---- handlers installed by registerTouch ----------------------------------------------
    bool onTouchBegan(const petal::Touch& touch);
    void onTouchMoved(const petal::Touch& touch);
    void onTouchEnded(const petal::Touch& touch);
    void onTouchCancelled(const petal::Touch& touch);
    // Back key: both listeners off, every effect stopped (the music plays on), then the level
    // select through a 1.0 s fade. Other keys are ignored.
    void onKeyReleased(petal::KeyCode key);

    // The listeners end when the level leaves the running scene; the switches then do nothing.
    void onExit() override;

protected:
    // ---- hooks (see the top of this file) -------------------------------------------------
    virtual int levelNumber() const;  // its place in the chain: the level table's row by class name
    virtual void buildLevel() {}
    virtual FrameStyle frameStyle() const { return FrameStyle::Standard; }
    virtual WideZoom wideZoom() const { return {}; }
    virtual bool nextCallsAdverts() const { return true; }
    virtual bool frameButtonsFirst() const { return true; }
    virtual void levelTouchBegan(bool frameButtonHit) { (void)frameButtonHit; }
    virtual void levelTouchMoved(const petal::Touch& touch) { (void)touch; }
    virtual void levelTouchEnded(const petal::Touch& touch) { (void)touch; }

    // ---- for levels -------------------------------------------------------------------------
    // Creates menuButton and nextButton (hidden) at the style's positions and z.
    void createFrameButtons();
    // Tests menuButton, then nextButton, at touchPoint and presses the one hit; true if one was.
    bool touchFrameButtons();
    // The completion pattern: full-screen burst at `burstAt`, and the next button pulsing
    // forever [1.1 in 0.2 s, 1.0 in 0.2 s], which shows it and makes it touchable.
    void playCompletion(petal::Vec2 burstAt);
    // Scene changes through a 1.0 s fade.
    void goToLevelSelect();
    void goToNextLevel();

private:
    void pressMenuButton();
    void pressNextButton();
};
