// Scene changes at once and through a fade: who runs when, who hears input, when the old scene
// goes, what is drawn; and the view conversions, stretched or letterboxed.
#include <gtest/gtest.h>

#include <functional>

#include "engine/actions/Action.h"
#include "engine/core/Engine.h"
#include "engine/platform/HeadlessSession.h"
#include "engine/scene/Layer.h"

namespace petal {
namespace {

// A screen that counts its timer ticks and touches and reports its destruction.
class ProbeLayer : public LayerColor {
public:
    ProbeLayer(Color4B color, bool& destroyed) : LayerColor(color), destroyed_(destroyed) {}
    ~ProbeLayer() override { destroyed_ = true; }
    void arm() {
        schedule([this](float) { ++ticks; }, 1.f / 60.f, "tick");
        auto l = std::make_unique<TouchListener>();
        l->onBegan = [this](const Touch&) {
            ++touches;
            return true;
        };
        l->onCancelled = [this](const Touch&) { ++cancels; };
        engine().events().addTouchListener(std::move(l), this);
    }
    int ticks = 0, touches = 0, cancels = 0;

private:
    bool& destroyed_;
};

std::unique_ptr<Scene> probeScene(Color4B color, bool& destroyed, ProbeLayer*& out) {
    auto scene = Scene::create();
    out = scene->addChild(std::make_unique<ProbeLayer>(color, destroyed));
    out->arm();
    return scene;
}

constexpr Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

class DirectorTest : public ::testing::Test {
protected:
    DirectorTest() {
        session.startScene(probeScene(kRed, oldGone, oldLayer));
        session.frames(10);
    }
    Director& director() { return session.engine().director(); }
    const DrawCommand& firstQuad() { return session.engine().lastFrame().commands().front(); }
    void expectCover(int alpha) {
        const Color4B c = session.engine().lastFrame().commands().back().v[0].color;
        EXPECT_EQ(c.r + c.g + c.b, 0);
        EXPECT_NEAR(c.a, alpha, 1);
    }

    HeadlessSession session;
    bool oldGone = false, newGone = false, thirdGone = false;
    ProbeLayer* oldLayer = nullptr;
    ProbeLayer* newLayer = nullptr;
};

TEST_F(DirectorTest, FadeRunsTheNewSceneAtOnceStopsTheOldAndDestroysItAtTheEnd) {
    session.press(100, 100);  // held on the old scene when the fade starts
    ASSERT_EQ(oldLayer->touches, 1);
    director().replaceSceneWithFade(probeScene(kBlue, newGone, newLayer), 1.0f);
    EXPECT_FALSE(newLayer->isRunning()) << "the change waits for the frame's scene-change step";

    session.frames(1);  // the fade starts (after this frame's timers)
    const int oldTicks = oldLayer->ticks;
    EXPECT_TRUE(newLayer->isRunning());
    EXPECT_FALSE(oldLayer->isRunning());
    EXPECT_EQ(oldLayer->cancels, 1) << "the held touch is cancelled";
    EXPECT_TRUE(director().isInTransition());
    const auto scenes = session.journal().ofType("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes.back().field("class"), "\"ProbeLayer\"");
    EXPECT_NEAR(scenes.back().t, session.clock(), 1e-9);

    session.frames(15);  // a quarter through: the old scene under half-risen black
    EXPECT_EQ(firstQuad().v[0].color, kRed);
    expectCover(128);
    session.tap(100, 100);  // no input during the fade
    session.frames(28);     // three quarters: the new scene under falling black
    EXPECT_EQ(firstQuad().v[0].color, kBlue);
    expectCover(128);
    EXPECT_EQ(newLayer->touches, 0);
    EXPECT_EQ(oldLayer->touches, 1);
    EXPECT_EQ(oldLayer->ticks, oldTicks) << "nothing of the old scene runs after it stopped";
    EXPECT_GT(newLayer->ticks, 40);
    EXPECT_FALSE(oldGone);

    session.frames(14);  // 59 frames into the fade
    EXPECT_FALSE(oldGone);
    EXPECT_TRUE(director().isInTransition());
    session.frames(1);  // 60 frames = 1.0 s
    EXPECT_TRUE(oldGone);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(session.engine().lastFrame().size(), 1u) << "just the new scene, no cover";
    session.tap(100, 100);
    EXPECT_EQ(newLayer->touches, 1);
}

TEST_F(DirectorTest, ReplaceAtOnceTakesEffectInTheNextFrameAndDestroysTheOldAtItsEnd) {
    director().replaceScene(probeScene(kBlue, newGone, newLayer));
    EXPECT_EQ(director().runningScene(), oldLayer->parent());
    session.frames(1);
    EXPECT_TRUE(oldGone);
    EXPECT_TRUE(newLayer->isRunning());
    EXPECT_EQ(firstQuad().v[0].color, kBlue);
    session.tap(1, 1);
    EXPECT_EQ(newLayer->touches, 1);
}

TEST_F(DirectorTest, ASceneDisplacedBeforeItStartsDropsItsTimersAndListenersAtOnce) {
    const size_t timers = session.engine().scheduler().timerCount();
    const size_t listeners = session.engine().events().listenerCount();
    director().replaceSceneWithFade(probeScene(kBlue, newGone, newLayer), 1.0f);
    EXPECT_EQ(session.engine().scheduler().timerCount(), timers + 1);
    ProbeLayer* third = nullptr;
    director().replaceSceneWithFade(probeScene(kRed, thirdGone, third), 1.0f);  // the later request wins
    EXPECT_EQ(session.engine().scheduler().timerCount(), timers + 1) << "only the winner's timer is left";
    EXPECT_EQ(session.engine().events().listenerCount(), listeners + 1);
    session.frames(1);
    EXPECT_TRUE(newGone);
    EXPECT_TRUE(third->isRunning());
}

TEST_F(DirectorTest, PausedMainLoopFreezesTimersAndInputButKeepsTheClockAndDrawing) {
    director().pause();
    const int ticks = oldLayer->ticks;
    const double before = session.clock();
    session.tap(5, 5);
    session.frames(10);
    EXPECT_EQ(oldLayer->ticks, ticks);
    EXPECT_EQ(oldLayer->touches, 0);
    EXPECT_NEAR(session.clock() - before, 12 / 60.0, 1e-9);
    EXPECT_EQ(firstQuad().v[0].color, kRed);
    director().resume();
    session.frames(1);
    EXPECT_EQ(oldLayer->ticks, ticks + 1);
}

// Misused calls (no scene, no child, no action) say so in one log line and change nothing, everywhere alike.
TEST_F(DirectorTest, MisusedCallsLogOneLineAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"runWithScene", [&] { director().runWithScene(nullptr); }},
        {"replaceScene", [&] { director().replaceScene(nullptr); }},
        {"replaceSceneWithFade", [&] { director().replaceSceneWithFade(nullptr, 1.f); }},
        {"addChild", [&] { EXPECT_EQ(oldLayer->addChild(std::unique_ptr<Node>()), nullptr); }},
        {"addChild", [&] { EXPECT_EQ(oldLayer->addChild(std::unique_ptr<Node>(), 3, 7), nullptr); }},
        {"runAction", [&] { EXPECT_EQ(oldLayer->runAction(std::unique_ptr<Action>()), nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log(session.engine().log());
        const size_t children = oldLayer->children().size();
        c.call();
        session.frames(2);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.what), std::string::npos) << log.lines()[0];
        EXPECT_EQ(oldLayer->children().size(), children);
        EXPECT_FALSE(director().isInTransition());
        EXPECT_FALSE(oldGone) << "the running scene stays";
    }
}

TEST(DirectorView, ExactFitStretchesBothAxesAndFlipsY) {
    HeadlessSession session;
    Director& d = session.engine().director();
    d.setDesignResolution({768, 1024}, ResolutionPolicy::ExactFit);
    struct Case {
        Size window;
        Vec2 view, canvas;
    };
    const Case cases[] = {
        {{768, 1024}, {0, 0}, {0, 1024}},
        {{768, 1024}, {768, 1024}, {768, 0}},
        {{1536, 2048}, {768, 1024}, {384, 512}},
        {{1080, 1920}, {540, 480}, {384, 768}},  // aspect not kept: each axis on its own
    };
    for (const Case& c : cases) {
        d.setWindowSize(c.window);
        const Vec2 got = d.viewToCanvas(c.view);
        EXPECT_FLOAT_EQ(got.x, c.canvas.x);
        EXPECT_FLOAT_EQ(got.y, c.canvas.y);
        const Vec2 back = d.canvasToView(got);
        EXPECT_FLOAT_EQ(back.x, c.view.x);
        EXPECT_FLOAT_EQ(back.y, c.view.y);
    }
}

// The canvas shown whole: scaled to fit, centred, with bars; a point on a bar maps outside the
// canvas and is not in the view. A stretched canvas is fitted in its shown shape (768 x 1024
// stretched to 3:5) and touches map back through the stretch exactly.
TEST(DirectorView, ShowAllKeepsTheCanvasProportionsCentredBetweenBars) {
    HeadlessSession session;
    Director& d = session.engine().director();
    struct Case {
        Size window;
        Rect view;           // the canvas in window points
        Vec2 point, canvas;  // a window point and where it lands on the canvas
        bool inView;
        Size design{768, 1024};
        Vec2 stretch{1, 1};
    };
    const Case cases[] = {
        {{768, 1024}, {0, 0, 768, 1024}, {384, 512}, {384, 512}, true},
        // A wide screen: bars left and right, 1080 / 1024 points per canvas point.
        {{1920, 1080}, {555, 0, 810, 1080}, {960, 540}, {384, 512}, true},
        {{1920, 1080}, {555, 0, 810, 1080}, {555, 1079}, {0, 0.948f}, true},
        {{1920, 1080}, {555, 0, 810, 1080}, {300, 540}, {-241.778f, 512}, false},
        {{1920, 1080},
         {555, 0, 810, 1080},
         {1365, 10},
         {768, 1014.519f},
         false},  // the right edge is the bar's
        // The tall window the game opens by default: bars above and below.
        {{600, 1000}, {0, 100, 600, 800}, {300, 500}, {384, 512}, true},
        {{600, 1000}, {0, 100, 600, 800}, {300, 50}, {384, 1088}, false},
        // Tall, stretched to 3:5 on a wide screen: 1080 / 1280 pixels per point across.
        {{1920, 1080}, {636, 0, 648, 1080}, {960, 540}, {384, 512}, true, {768, 1024}, {1, 1.25f}},
        {{1920, 1080}, {636, 0, 648, 1080}, {636, 1079}, {0, 0.948f}, true, {768, 1024}, {1, 1.25f}},
        // Wide, stretched to 5:3: 1800 x 1080 of the same screen.
        {{1920, 1080}, {60, 0, 1800, 1080}, {1859, 1}, {1023.431f, 767.289f}, true, {1024, 768}, {1.25f, 1}},
        // A window of the shown shape has no bars.
        {{600, 1000}, {0, 0, 600, 1000}, {150, 250}, {192, 768}, true, {768, 1024}, {1, 1.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.window.width << "x" << c.window.height << " at " << c.point.x << "," << c.point.y);
        d.setDesignResolution(c.design, ResolutionPolicy::ShowAll);
        d.setCanvasStretch(c.stretch);
        d.setWindowSize(c.window);
        EXPECT_EQ(d.viewRect(), c.view);
        EXPECT_EQ(d.viewContains(c.point), c.inView);
        const Vec2 got = d.viewToCanvas(c.point);
        EXPECT_NEAR(got.x, c.canvas.x, 1e-3);
        EXPECT_NEAR(got.y, c.canvas.y, 1e-3);
        const Vec2 back = d.canvasToView(got);
        EXPECT_NEAR(back.x, c.point.x, 1e-3);
        EXPECT_NEAR(back.y, c.point.y, 1e-3);
    }
}

}  // namespace
}  // namespace petal
