// Timing rules of actions on the engine's frame loop (1/60 s frames).
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "tests/engine/scene/EngineFixture.h"

using namespace petal;
using enginetest::EngineFixture;
using enginetest::kFrame;

namespace {

// Runs actions through the engine's frames and checks in which frame, and at what clock time, they
// finish. Nodes are added to the fixture's scene, callbacks note the engine's clock or frame
// count, and the tests then compare these with exact frame arithmetic. Frames are 1/60 s unless a
// test passes another length. The rules covered are that unused time carries over to the next
// step, that pausing keeps the time left, and that callbacks may change the running actions while
// these are being stepped.
class ActionTiming : public EngineFixture {};

TEST_F(ActionTiming, DelayThenCallbackFiresInTheFrameThatReachesOneSecond) {
    Node* n = add();
    uint64_t firedFrame = 0;
    double firedClock = 0;
    const uint64_t start = engine().frameCount();
    n->runAction(sequence(delayTime(1.0f), callFunc([&] {
                              firedFrame = engine().frameCount();
                              firedClock = engine().clock();
                          })));
    // One frame short of the full second; firedFrame still at 0 means that the callback has not
    // run.
    frames(59);
    EXPECT_EQ(firedFrame, 0u);
    frames(1);
    // The frame counter has already moved on when actions are stepped, so the callback in the 60th
    // frame reads start + 60.
    EXPECT_EQ(firedFrame, start + 60);
    EXPECT_NEAR(firedClock, 1.0, 1e-9);
}

TEST_F(ActionTiming, StartedInsideAFrameItCountsFromThatFramesClock) {
    // Started from a timer callback, i.e. during the frame at clock 0.5: done at clock 1.0.
    Node* n = add();
    double done = 0;
    n->scheduleOnce(
        [&](float) {
            n->runAction(sequence(moveBy(0.5f, {50, 0}), callFunc([&] { done = engine().clock(); })));
        },
        0.5f, "later");
    const int f = framesUntil([&] { return done > 0; });
    // 30 frames until the timer and 30 for the move. Counting from any later moment than the
    // timer's own clock would finish in frame 61 or after.
    EXPECT_EQ(f, 60);
    EXPECT_NEAR(done, 1.0, 1e-9);
    EXPECT_FLOAT_EQ(n->position().x, 50.f);
}

TEST_F(ActionTiming, LongSequenceOfShortDelaysDoesNotDrift) {
    Node* n = add();
    std::vector<ActionPtr> steps;
    int ticks = 0;
    // 600 delays of 0.1 s are 60 s, or 3600 frames. Losing one frame at each step would give 4200,
    // beyond the limit of 4000 set below.
    for (int i = 0; i < 600; ++i) {
        steps.push_back(delayTime(0.1f));
        steps.push_back(callFunc([&] { ++ticks; }));
    }
    double end = 0;
    steps.push_back(callFunc([&] { end = engine().clock(); }));
    n->runAction(sequence(std::move(steps)));
    const int f = framesUntil([&] { return end > 0; }, 4000);
    EXPECT_NEAR(f, 3600, 1);
    EXPECT_EQ(ticks, 600);
}

TEST_F(ActionTiming, LeftoverTimeCarriesIntoTheNextStep) {
    // Frames of 0.3 s over steps of 0.5 s: the second step has 0.1 s behind it after frame 2.
    Node* n = add();
    n->runAction(sequence(moveBy(0.5f, {100, 0}), moveBy(0.5f, {0, 100})));
    // Two frames give 0.6 s: the first move takes 0.5 s and the second gets the other 0.1 s, a
    // fifth of its way, so y = 20.
    frames(2, 0.3);
    EXPECT_FLOAT_EQ(n->position().x, 100.f);
    EXPECT_NEAR(n->position().y, 20.f, 1e-3f);
    // That makes 1.2 s for a sequence of 1 s; the surplus must not carry y past 100.
    frames(2, 0.3);
    EXPECT_FLOAT_EQ(n->position().y, 100.f);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, ZeroDurationAndInstantStepsRunWithoutLosingFrames) {
    Node* n = add();
    std::vector<double> at;
    // Builds a new callback action at each call, since a sequence takes ownership of every step it
    // is given.
    auto mark = [&] { return callFunc([&] { at.push_back(engine().clock()); }); };
    n->runAction(sequence(mark(), moveTo(0.f, {7, 7}), mark(), delayTime(2 * kFrame), mark()));
    frames(1);
    // The first mark, the zero-length move and the second mark all run in one frame; the third
    // waits for the delay.
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(n->position(), (Vec2{7, 7}));
    // The delay began when the action was run (clock 0), so it ends at clock 2/60.
    frames(1);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[2], 2 * kFrame, 1e-9);
}

TEST_F(ActionTiming, PauseAndResumeKeepTheRemainingTime) {
    Node* n = add();
    double fired = 0;
    n->runAction(sequence(delayTime(1.0f), callFunc([&] { fired = engine().clock(); })));
    frames(30);
    n->pause();
    EXPECT_TRUE(n->isPaused());
    // Two seconds pass on the engine's clock while the node's action stands still with 0.5 s to
    // go.
    frames(120);
    EXPECT_EQ(fired, 0);
    n->resume();
    // The wait is measured from here, because the clock kept running during the pause.
    const double resumedAt = engine().clock();
    framesUntil([&] { return fired > 0; });
    EXPECT_NEAR(fired - resumedAt, 0.5, 1e-9);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, RunningCountsTrackStartsStopsAndCompletion) {
    Node* n = add();
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    n->runAction(delayTime(0.5f));
    Action* tagged = n->runAction(delayTime(2.f));
    // runAction returns a plain pointer to the action now running, so the tag can be set
    // afterwards. The pointer is not used once the action has been stopped.
    tagged->setTag(7);
    EXPECT_EQ(n->numberOfRunningActions(), 2u);
    EXPECT_EQ(n->actionByTag(7), tagged);
    // One frame before the end both still count; the next frame completes the shorter one and
    // drops it from the count at once.
    frames(framesFor(0.5) - 1);
    EXPECT_EQ(n->numberOfRunningActions(), 2u);
    frames(1);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    n->stopActionByTag(7);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    EXPECT_EQ(n->actionByTag(7), nullptr);
    // An endless repeat counts as one action however many cycles it has been through, and only a
    // stop ends it.
    n->runAction(repeatForever(delayTime(0.1f)));
    frames(100);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    n->stopAllActions();
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, CallbacksMayStopAndStartActionsOnAnyNode) {
    Node* a = add();
    Node* b = add();
    b->runAction(moveBy(1.f, {100, 0}));
    // Still null when the sequence below is built. The callback captures it by reference and runs
    // 0.5 s later, when it holds the action started after the sequence.
    Action* own = nullptr;
    int ownSteps = 0;
    a->runAction(sequence(delayTime(0.5f), callFunc([&] {
                              b->stopAllActions();
                              b->runAction(moveBy(0.5f, {0, 60}));
                              a->stopAction(own);
                              a->runAction(repeatForever(callFunc([&] { ++ownSteps; })));
                          })));
    own = a->runAction(repeatForever(delayTime(0.05f)));
    frames(framesFor(0.5));
    // b was started first and reaches 50 in the very frame in which the callback stops it, so its
    // step came before the callback.
    EXPECT_NEAR(b->position().x, 50.f, 1e-3f);
    EXPECT_EQ(b->position().y, 0.f) << "an action added during the step waits for the next frame";
    EXPECT_EQ(ownSteps, 0);
    // The sequence has ended and the short repeat was stopped, which leaves only the repeat
    // started by the callback.
    EXPECT_EQ(a->numberOfRunningActions(), 1u);
    frames(framesFor(0.5));
    EXPECT_FLOAT_EQ(b->position().y, 60.f);
    EXPECT_EQ(ownSteps, framesFor(0.5));
}

TEST_F(ActionTiming, RepeatsAndSpawns) {
    Node* n = add();
    int count = 0;
    n->runAction(repeat(sequence(delayTime(0.25f), callFunc([&] { ++count; })), 3));
    frames(framesFor(0.25));
    EXPECT_EQ(count, 1);
    // Only 0.5 s more is needed; the rest of the second shows that the count stays at 3.
    frames(framesFor(1.0));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);

    // A spawn ends with its longest part.
    double end = 0;
    n->runAction(
        sequence(spawn(moveBy(0.5f, {10, 0}), scaleTo(1.f, 2.f)), callFunc([&] { end = engine().clock(); })));
    const double t0 = engine().clock();
    framesUntil([&] { return end > 0; });
    EXPECT_NEAR(end - t0, 1.0, 1e-9);
    EXPECT_FLOAT_EQ(n->scale(), 2.f);
    // The 0.5 s move ended halfway through the spawn and held its place while the scaling went on.
    EXPECT_FLOAT_EQ(n->position().x, 10.f);
}

TEST_F(ActionTiming, RepeatForeverKeepsPhaseAndInstantCyclesRunOncePerFrame) {
    Node* pulse = add();
    std::vector<double> at;
    pulse->runAction(repeatForever(sequence(scaleTo(0.2f, 1.1f), scaleTo(0.2f, 1.f),
                                            callFunc([&] { at.push_back(engine().clock()); }))));
    frames(framesFor(40.0));
    // A cycle takes 0.4 s, so 40 s hold 100 of them. The last one ending at 40.0 shows that no
    // time is lost between cycles.
    ASSERT_EQ(at.size(), 100u);
    EXPECT_NEAR(at.back(), 40.0, 1e-6);

    Node* spin = add();
    int calls = 0;
    spin->runAction(repeatForever(callFunc([&] { ++calls; })));
    // A cycle without length could repeat endlessly inside one frame. It must give way after one
    // pass, or frames() would not return.
    spin->runAction(repeatForever(delayTime(0.f)));
    frames(10);
    EXPECT_EQ(calls, 10);
}

TEST_F(ActionTiming, ACloneRunsLikeTheOriginal) {
    Node* a = add();
    Node* b = add();
    int calls = 0;
    ActionPtr original =
        sequence(moveBy(0.3f, {30, 0}), jumpBy(0.3f, {0, 0}, 20.f, 2), callFunc([&] { ++calls; }));
    // Cloned before the original is moved into the node, which then owns it. Both callbacks refer
    // to the same counter, hence the 2 calls below.
    ActionPtr copy = original->clone();
    a->runAction(std::move(original));
    // Gives the original a head start of 10 frames, so the two runs overlap and would disturb each
    // other if they shared any progress.
    frames(10);
    b->runAction(std::move(copy));
    frames(framesFor(1.0));
    EXPECT_EQ(calls, 2);
    // The jumps have no offset and land where they began, so only the move counts and both nodes
    // end at x = 30.
    EXPECT_EQ(a->position(), b->position());
    EXPECT_FLOAT_EQ(b->position().x, 30.f);
}

TEST_F(ActionTiming, ADelayedCallKeepsToTheFramesOfADelayThenACall) {
    // Side by side with the sequence it stands for: called in the same frames, running until
    // then, inside another sequence (time left over carried on), cloned and paused.
    const float delays[] = {0.f, 1.f / 60.f, 0.5f, 1.f, 0.9999f, 7.25f};
    for (const float delay : delays) {
        std::vector<uint64_t> calls[2];
        Node* nodes[2] = {add(), add()};
        const auto note = [&](int which) {
            return [&, which] { calls[which].push_back(engine().frameCount()); };
        };
        nodes[0]->runAction(sequence(delayTime(delay), callFunc(note(0))));
        nodes[1]->runAction(delayedCall(delay, note(1)));
        nodes[0]->runAction(
            sequence(delayTime(0.3f), sequence(delayTime(delay), callFunc(note(0))), callFunc(note(0))));
        nodes[1]->runAction(sequence(delayTime(0.3f), delayedCall(delay, note(1)), callFunc(note(1))));
        nodes[0]->runAction(sequence(delayTime(delay), callFunc(note(0)))->clone());
        nodes[1]->runAction(delayedCall(delay, note(1))->clone());
        frames(5);
        for (Node* n : nodes) n->pause();
        frames(7);
        for (Node* n : nodes) n->resume();
        for (int f = 0; f < 500; ++f) {
            frames(1);
            ASSERT_EQ(nodes[1]->numberOfRunningActions(), nodes[0]->numberOfRunningActions())
                << delay << " frame " << f;
        }
        EXPECT_EQ(calls[1], calls[0]) << delay;
        EXPECT_EQ(calls[1].size(), 4u) << delay;
    }
}

TEST_F(ActionTiming, ADelayedCallThatStopsItselfIsCalledOnce) {
    Node* n = add();
    int called = 0;
    n->runAction(delayedCall(0.5f, [&] {
        ++called;
        n->stopAllActions();
    }));
    frames(60);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

}  // namespace
