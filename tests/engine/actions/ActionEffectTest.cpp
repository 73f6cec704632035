// What each action does to its node, at its ends and on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/actions/Actions.h"
#include "engine/actions/Easing.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/scene/EngineFixture.h"

using namespace petal;
using enginetest::EngineFixture;

namespace {

// Runs actions on nodes and checks the values they leave halfway, at the end and, for curves, in
// between. Most tests drive an action by hand: start() binds it to a bare node, then advance()
// moves it on by a given time and returns what it did not need. The last two fixture tests instead
// add nodes to the scene and let the engine's frames step the actions. The curve functions behind
// the easings are also checked alone, without any node.
class ActionEffect : public EngineFixture {};

// Each row prepares a node, builds an action and checks the node at 0.5 s and at the end. Every
// action in the table must last 1 s, because the loop below advances all of them by the same
// steps.
TEST_F(ActionEffect, PropertyActionsTable) {
    struct Case {
        const char* what;
        std::function<void(Node&)> setup;
        // A factory, so that the action is built only after setup has placed the node, and each
        // row gets its own.
        std::function<IntervalPtr()> make;
        std::function<void(const Node&)> half, end;
    };
    const Case cases[] = {
        {"moveTo", [](Node& n) { n.setPosition(10, 10); },
         [] {
             return moveTo(1, {110, -90});
         },
         [](const Node& n) {
             // Halfway from (10, 10) to (110, -90): 10 + 100 / 2 = 60 and 10 - 100 / 2 = -40.
             EXPECT_EQ(n.position(), (Vec2{60, -40}));
         },
         [](const Node& n) {
             EXPECT_EQ(n.position(), (Vec2{110, -90}));
         }},
        {"moveBy", [](Node& n) { n.setPosition(10, 10); },
         [] {
             return moveBy(1, {100, 50});
         },
         [](const Node& n) {
             // The offset is added to the starting place, so half of (100, 50) from (10, 10) gives
             // (60, 35).
             EXPECT_EQ(n.position(), (Vec2{60, 35}));
         },
         [](const Node& n) {
             EXPECT_EQ(n.position(), (Vec2{110, 60}));
         }},
        {"jumpBy peaks at its height mid-jump", [](Node&) {},
         [] {
             // One jump over 1 s is at its top at 0.5 s. The path itself has no rise, so y there
             // is the jump height alone.
             return jumpBy(1, {100, 0}, 30, 1);
         },
         [](const Node& n) { EXPECT_NEAR(n.position().y, 30.f, 1e-4f); },
         [](const Node& n) {
             EXPECT_NEAR(n.position().x, 100.f, 1e-4f);
             EXPECT_NEAR(n.position().y, 0.f, 1e-4f);
         }},
        {"jumpBy lands between jumps", [](Node&) {},
         [] {
             // With two jumps the halfway point is the landing between them, so the height of 30
             // adds nothing and only half of the -20 drop shows.
             return jumpBy(1, {0, -20}, 30, 2);
         },
         [](const Node& n) { EXPECT_NEAR(n.position().y, -10.f, 1e-4f); },
         [](const Node& n) { EXPECT_NEAR(n.position().y, -20.f, 1e-4f); }},
        {"scaleTo", [](Node& n) { n.setScale(0.5f); }, [] { return scaleTo(1, 1.5f); },
         [](const Node& n) { EXPECT_FLOAT_EQ(n.scaleY(), 1.f); },
         [](const Node& n) { EXPECT_FLOAT_EQ(n.scaleX(), 1.5f); }},
        {"scaleTo xy", [](Node& n) { n.setScale(1.f); }, [] { return scaleTo(1, 1.f, 0.f); },
         [](const Node& n) { EXPECT_FLOAT_EQ(n.scaleY(), 0.5f); },
         [](const Node& n) {
             // The two axes have separate targets: x stays at 1 while y runs from 1 to 0.
             EXPECT_FLOAT_EQ(n.scaleX(), 1.f);
             EXPECT_FLOAT_EQ(n.scaleY(), 0.f);
         }},
        {"scaleBy", [](Node& n) { n.setScale(2.f, 4.f); }, [] { return scaleBy(1, 0.5f); },
         [](const Node& n) { EXPECT_FLOAT_EQ(n.scaleX(), 1.5f); },
         [](const Node& n) {
             // The factor multiplies the scale found at the start, per axis: 2 becomes 1 and 4
             // becomes 2.
             EXPECT_FLOAT_EQ(n.scaleX(), 1.f);
             EXPECT_FLOAT_EQ(n.scaleY(), 2.f);
         }},
        {"rotateTo takes the short way", [](Node& n) { n.setRotation(350); }, [] { return rotateTo(1, 10); },
         [](const Node& n) { EXPECT_NEAR(std::remainder(n.rotation(), 360.f), 0.f, 1e-3f); },
         [](const Node& n) { EXPECT_FLOAT_EQ(n.rotation(), 10.f); }},
        {"rotateTo small sway", [](Node& n) { n.setRotation(2); }, [] { return rotateTo(1, -2); },
         [](const Node& n) { EXPECT_NEAR(n.rotation(), 0.f, 1e-4f); },
         [](const Node& n) { EXPECT_FLOAT_EQ(n.rotation(), -2.f); }},
        {"rotateBy goes the long way if asked", [](Node& n) { n.setRotation(10); },
         [] { return rotateBy(1, 720); }, [](const Node& n) { EXPECT_FLOAT_EQ(n.rotation(), 370.f); },
         [](const Node& n) { EXPECT_FLOAT_EQ(n.rotation(), 730.f); }},
        {"fadeTo", [](Node& n) { n.setOpacity(255); }, [] { return fadeTo(1, 155); },
         [](const Node& n) { EXPECT_EQ(n.opacity(), 205); },
         [](const Node& n) { EXPECT_EQ(n.opacity(), 155); }},
        {"fadeIn", [](Node& n) { n.setOpacity(0); }, [] { return fadeIn(1); },
         [](const Node& n) { EXPECT_EQ(n.opacity(), 128); },
         [](const Node& n) { EXPECT_EQ(n.opacity(), 255); }},
        {"fadeOut", [](Node& n) { n.setOpacity(255); }, [] { return fadeOut(1); },
         [](const Node& n) { EXPECT_EQ(n.opacity(), 128); },
         [](const Node& n) { EXPECT_EQ(n.opacity(), 0); }},
        {"tintTo",
         [](Node& n) {
             n.setColor({255, 255, 255});
         },
         [] {
             return tintTo(1, {0, 255, 0});
         },
         [](const Node& n) {
             // Halfway from 255 to 0 is 127.5, which must come out as 128, so channels are rounded
             // and not cut off. The fade rows expect the same.
             EXPECT_EQ(n.color(), (Color3B{128, 255, 128}));
         },
         [](const Node& n) {
             EXPECT_EQ(n.color(), (Color3B{0, 255, 0}));
         }},
        {"cardinal spline passes through its points", [](Node&) {},
         [] {
             // Three points make two equal stretches of time, so 0.5 s falls exactly on the middle
             // point. The points are absolute places, whatever the node's position.
             return cardinalSplineTo(1, {{97, 867}, {280, 775}, {456, 850}}, 1.f);
         },
         [](const Node& n) {
             EXPECT_NEAR(n.position().x, 280, 1e-3f);
             EXPECT_NEAR(n.position().y, 775, 1e-3f);
         },
         [](const Node& n) {
             EXPECT_NEAR(n.position().x, 456, 1e-3f);
             EXPECT_NEAR(n.position().y, 850, 1e-3f);
         }},
        {"delay changes nothing", [](Node& n) { n.setPosition(1, 2); }, [] { return delayTime(1); },
         [](const Node& n) {
             EXPECT_EQ(n.position(), (Vec2{1, 2}));
         },
         [](const Node& n) {
             EXPECT_EQ(n.position(), (Vec2{1, 2}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The node is in no scene and no engine frame runs, so only the advance() calls below can
        // change it.
        Node n;
        c.setup(n);
        IntervalPtr a = c.make();
        a->start(&n);
        // advance() returns the time the action had no use for; at half its length it uses
        // everything.
        EXPECT_EQ(a->advance(0.5), 0.0);
        c.half(n);
        // 0.5 + 0.75 is 1.25 s for an action of 1 s, so 0.25 s comes back. A sequence needs this
        // remainder to start its next step on time. The end check also shows that the extra time
        // does not carry the node past its target.
        EXPECT_NEAR(a->advance(0.75), 0.25, 1e-9);
        EXPECT_TRUE(a->isDone());
        c.end(n);
    }
}

TEST_F(ActionEffect, SplineWithLowTensionCurvesBetweenPoints) {
    Node n;
    auto a = cardinalSplineTo(1, {{0, 0}, {100, 100}, {200, 0}}, 0.f);
    a->start(&n);
    // A quarter of the time is the middle of the first of two stretches. The straight chord from
    // (0, 0) to (100, 100) has y = 50 there, so anything higher comes from the curve.
    a->advance(0.25);
    EXPECT_GT(n.position().y, 50.f) << "a Catmull-Rom path bulges above the straight chord";
}

TEST_F(ActionEffect, EasedActionsKeepTheirEnds) {
    using Maker = IntervalPtr (*)(IntervalPtr);
    // Each entry wraps the action it is given and takes ownership of it. The entries have no
    // names, so failures print their index.
    const Maker eases[] = {
        [](IntervalPtr i) { return easeIn(std::move(i), 2.f); },
        [](IntervalPtr i) { return easeOut(std::move(i), 2.f); },
        [](IntervalPtr i) { return easeInOut(std::move(i), 3.f); },
        [](IntervalPtr i) { return easeElasticIn(std::move(i)); },
        [](IntervalPtr i) { return easeElasticOut(std::move(i), 0.4f); },
        [](IntervalPtr i) { return easeElasticInOut(std::move(i), 0.45f); },
        [](IntervalPtr i) { return easeBackOut(std::move(i)); },
        [](IntervalPtr i) { return easeBounceOut(std::move(i)); },
        [](IntervalPtr i) { return easeSineInOut(std::move(i)); },
    };
    for (size_t k = 0; k < std::size(eases); ++k) {
        Node n;
        IntervalPtr a = eases[k](moveTo(0.6f, {100, 0}));
        EXPECT_FLOAT_EQ(static_cast<float>(a->duration()), 0.6f) << k;
        a->start(&n);
        // 36 steps of 1/60 s make 0.6 s, while the float 0.6f lies a hair above that. The action
        // must still count as done after the last step.
        for (int f = 0; f < 36; ++f) a->advance(1.0 / 60);
        EXPECT_TRUE(a->isDone()) << k;
        EXPECT_FLOAT_EQ(n.position().x, 100.f) << k;
        // clone() hands back the base action type; the cast back is valid because an easing is
        // itself an interval action. The copy is taken from a finished action, yet it must run
        // from the beginning.
        IntervalPtr copy(static_cast<IntervalAction*>(a->clone().release()));
        Node m;
        copy->start(&m);
        copy->advance(0.3);
        // The original left its node at x = 100, and moveTo sets out from wherever the node
        // stands. Without this reset the two paths would differ.
        n.setPosition(0, 0);
        // Starting a finished action again must rewind it, so after 0.3 s it stands where its
        // fresh copy does.
        a->start(&n);
        a->advance(0.3);
        EXPECT_EQ(m.position(), n.position()) << k;
    }
}

// Easing reshapes the whole span of a composite: its steps follow the curve in turn.
TEST_F(ActionEffect, EasingTakesSequencesSpawnsAndCountedRepeats) {
    Node n;
    int called = 0;
    // Rate-2 ease-in over 1 s: at 0.5 s the curve stands at 0.25, a quarter through the path.
    IntervalPtr a =
        easeIn(sequence(moveTo(0.5f, {100, 0}), callFunc([&] { ++called; }), moveTo(0.5f, {100, 100})), 2.f);
    // Easing can refuse an action by returning null, as the end of this test shows, so the result
    // is checked before use.
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(static_cast<float>(a->duration()), 1.f);
    a->start(&n);
    a->advance(0.5);
    // A quarter of the 1 s path is 0.25 s, half of the first move, hence x = 50. The callback sits
    // at 0.5 s of the path and must not have run yet.
    EXPECT_NEAR(n.position().x, 50.f, 1e-3f);
    EXPECT_EQ(called, 0);
    // The curve goes from 0.25 to 1 in this one step, so it must finish the first move, run the
    // callback and complete the second move, in that order.
    a->advance(0.5);
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(n.position(), (Vec2{100, 100}));
    EXPECT_EQ(called, 1) << "a callback step runs once, when the curve passes it";

    // An elastic press over [0.9, 1.0]: halfway the curve is exactly at the turn, and it ends at 1.
    Node button;
    IntervalPtr press = easeElasticInOut(sequence(scaleTo(0.25f, 0.9f), scaleTo(0.25f, 1.0f)), 0.3f);
    press->start(&button);
    press->advance(0.25);
    EXPECT_NEAR(button.scale(), 0.9f, 1e-4f);
    float highest = 0.f;
    // Fifteen frames are the remaining 0.25 s. The peak is tracked because the overshoot is gone
    // again by the last frame, where the scale must be exactly 1.
    for (int f = 0; f < 15; ++f) {
        press->advance(1.0 / 60);
        highest = std::max(highest, button.scale());
    }
    // The second step ends at 1.0, so a larger scale is possible only if curve values above 1 are
    // passed on to the step and not clamped.
    EXPECT_GT(highest, 1.f) << "the elastic curve overshoots the second step";
    EXPECT_TRUE(press->isDone());
    EXPECT_FLOAT_EQ(button.scale(), 1.f);

    // A spawn's shorter part stops at its end while the longer goes on; a counted repeat cycles.
    Node s;
    // The spawn lasts as long as its longer part, 1 s. The sine curve is at 0.5 halfway, so the
    // move is at x = 50 just as the 0.5 s fade reaches 0.
    IntervalPtr both = easeSineInOut(spawn(moveTo(1.f, {100, 0}), fadeTo(0.5f, 0)));
    both->start(&s);
    both->advance(0.5);
    EXPECT_NEAR(s.position().x, 50.f, 1e-3f);
    EXPECT_EQ(s.opacity(), 0);
    Node r;
    // Rate 1 leaves time unbent, so this looks at the repeat alone: two cycles of 0.5 s, the
    // second moving on from where the first ended, 10 + 10 = 20.
    IntervalPtr twice = easeIn(repeat(moveBy(0.5f, {10, 0}), 2), 1.f);
    EXPECT_FLOAT_EQ(static_cast<float>(twice->duration()), 1.f);
    twice->start(&r);
    for (int f = 0; f < 60; ++f) twice->advance(1.0 / 60);
    EXPECT_NEAR(r.position().x, 20.f, 1e-3f);

    EXPECT_EQ(easeIn(repeatForever(moveBy(1.f, {1, 0})), 2.f), nullptr)
        << "an endless action has no span to ease";
}

// Checks the bare curves, which map a time share from 0 to 1 to a progress share. All must begin
// at 0 and end at 1, or an eased action would jump at its start or miss its target.
TEST(Easing, CurveEndpointsAndShapes) {
    struct Curve {
        const char* what;
        std::function<float(float)> f;
    };
    const Curve curves[] = {
        {"in", [](float t) { return ease::rateIn(t, 2.5f); }},
        {"out", [](float t) { return ease::rateOut(t, 2.5f); }},
        {"inOut", [](float t) { return ease::rateInOut(t, 2.5f); }},
        {"elasticIn", [](float t) { return ease::elasticIn(t, 0.3f); }},
        {"elasticOut", [](float t) { return ease::elasticOut(t, 0.3f); }},
        {"elasticInOut", [](float t) { return ease::elasticInOut(t, 0.3f); }},
        {"backOut", ease::backOut},
        {"bounceOut", ease::bounceOut},
        {"sineInOut", ease::sineInOut},
    };
    for (const Curve& c : curves) {
        EXPECT_NEAR(c.f(0.f), 0.f, 1e-5f) << c.what;
        EXPECT_NEAR(c.f(1.f), 1.f, 1e-5f) << c.what;
    }
    // An ease-in lags behind plain time and an ease-out runs ahead of it, while the symmetric
    // curves below cross the middle at 0.5.
    EXPECT_LT(ease::rateIn(0.5f, 2.f), 0.5f);
    EXPECT_GT(ease::rateOut(0.5f, 2.f), 0.5f);
    EXPECT_NEAR(ease::rateInOut(0.5f, 2.f), 0.5f, 1e-6f);
    EXPECT_NEAR(ease::sineInOut(0.5f), 0.5f, 1e-6f);
    // Going above 1 before the end is intended for the back and elastic curves, so whatever they
    // drive must accept progress beyond its target.
    EXPECT_GT(ease::backOut(0.7f), 1.f);
    EXPECT_GT(ease::elasticOut(0.1f, 0.3f), 1.f) << "elastic overshoots early";
    float lowest = 1.f;
    // Samples the 99 inner points in steps of 0.01; the bounce may fall back towards the start but
    // not behind it.
    for (int i = 1; i < 100; ++i) lowest = std::min(lowest, ease::bounceOut(i / 100.f));
    EXPECT_GE(lowest, 0.f);
}

TEST_F(ActionEffect, InstantActions) {
    Node* n = add();
    // Neither step takes time, so both must take effect within the single frame that follows.
    n->runAction(sequence(hide(), place({5, 6})));
    frames(1);
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(n->position(), (Vec2{5, 6}));
    n->runAction(show());
    frames(1);
    EXPECT_TRUE(n->isVisible());

    int destroyed = 0;
    // The node counts its own destruction. Once removeSelf has run the pointer is dangling, so the
    // checks below use only the counter and the scene.
    auto* doomed = add(std::make_unique<enginetest::Tracked>(&destroyed));
    doomed->runAction(sequence(fadeOut(0.1f), removeSelf()));
    frames(framesFor(0.1));
    EXPECT_EQ(destroyed, 1);
    // Only the first node of this test is left in the scene.
    EXPECT_EQ(scene()->childCount(), 1u);
}

TEST_F(ActionEffect, AnimateStepsThroughFramesAndProgressMovesTheBar) {
    auto* sprite = add(std::make_unique<Sprite>());
    sprite->runAction(animate({"a.png", "b.png", "c.png"}, 0.1f, true));
    std::vector<std::string> seen;
    for (int f = 0; f < framesFor(0.3); ++f) {
        frames(1);
        // Notes the texture only when it changes, so a picture held for several engine frames
        // appears once and the list shows the order of the pictures.
        if (seen.empty() || seen.back() != sprite->textureFile()) seen.push_back(sprite->textureFile());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a.png", "b.png", "c.png", ""}));

    auto* bar = add(std::make_unique<ProgressTimer>(std::make_unique<Sprite>()));
    bar->setPercentage(20.f);
    bar->runAction(progressTo(1.f, 100.f));
    frames(framesFor(0.5));
    // Halfway from 20 to 100 is 60: progressTo sets out from the bar's present value.
    EXPECT_NEAR(bar->percentage(), 60.f, 1e-3f);
    frames(framesFor(0.5));
    EXPECT_FLOAT_EQ(bar->percentage(), 100.f);
    // Here the start is given explicitly and the bar runs backwards; 0.25 s of 0.5 s leaves 50.
    bar->runAction(progressFromTo(0.5f, 100.f, 0.f));
    frames(framesFor(0.25));
    EXPECT_NEAR(bar->percentage(), 50.f, 1e-3f);
}

}  // namespace
