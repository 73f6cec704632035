// One-shot, repeating and per-frame timers of nodes on the engine's frame loop.
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "tests/engine/scene/EngineFixture.h"

using namespace petal;
using enginetest::EngineFixture;

namespace {

// Checks in which frame node timers fire, for one-shot, counted and endless timers and for the
// per-frame update. The tests schedule a callback, advance the engine by a known number of frames
// and compare the clock times that record() gathers in `fired`. The clock has already moved on
// when a callback runs, so a due time between two frames shows up as the time of the later one.
// Keys name a node's timers and are how a timer is replaced, cancelled or asked about.
class Timers : public EngineFixture {
protected:
    std::vector<double> fired;
    Node::TimerCallback record() {
        return [this](float) { fired.push_back(engine().clock()); };
    }
};

TEST_F(Timers, OneShotFiresInTheFrameThatReachesItsDueTime) {
    Node* n = add();
    n->scheduleOnce(record(), 1.0f, "once");
    // 59 frames reach about 0.983 s, one frame short of the due time.
    frames(59);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(n->isScheduled("once"));
    frames(1);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NEAR(fired[0], 1.0, 1e-9);
    EXPECT_FALSE(n->isScheduled("once"));
    frames(120);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(Timers, RepeatingWithFirstDelayAndCount) {
    Node* n = add();
    // Interval 0.5 s, 2 repeats, first delay 1 s. The repeats come on top of the first firing,
    // which gives three firings, at 1.0, 1.5 and 2.0, and then the timer is gone.
    n->schedule(record(), 0.5f, 2, 1.0f, "rep");
    frames(framesFor(5.0));
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_NEAR(fired[0], 1.0, 1e-9);
    EXPECT_NEAR(fired[1], 1.5, 1e-9);
    EXPECT_NEAR(fired[2], 2.0, 1e-9);
    EXPECT_FALSE(n->isScheduled("rep"));
}

TEST_F(Timers, RepeatingDueTimesDoNotDrift) {
    // 0.35 s is not a whole number of frames: each firing is in the first frame at or after
    // k * 0.35 s, never later, however long it runs.
    Node* n = add();
    n->schedule(record(), 0.35f, "tick");
    frames(framesFor(70.0));
    // 200 * 0.35 = 70, so the last firing falls at the very end of the run.
    ASSERT_EQ(fired.size(), 200u);
    for (size_t k = 0; k < fired.size(); ++k) {
        // Due times are multiples of the interval counted from the start, so the lateness of one
        // firing must not push back the next.
        const double due = (static_cast<double>(k) + 1) * 0.35f;
        EXPECT_GE(fired[k], due - 1e-6) << k;
        EXPECT_LT(fired[k], due + enginetest::kFrame) << k;
    }
}

TEST_F(Timers, LateFrameFiresOnceThenCatchesUpOnePerFrame) {
    Node* n = add();
    n->schedule(record(), 0.1f, "tick");
    frames(1, 0.45);  // four firings are due
    EXPECT_EQ(fired.size(), 1u);
    // These frames only bring the clock to 0.453 s, where nothing new falls due, so the three
    // firings are the backlog from 0.2, 0.3 and 0.4 s.
    frames(3, 0.001);
    EXPECT_EQ(fired.size(), 4u);
    // The backlog is used up, and the next firing is not due before 0.5 s.
    frames(1, 0.001);
    EXPECT_EQ(fired.size(), 4u);
}

TEST_F(Timers, PauseAndResumeKeepTheRemainingTime) {
    Node* n = add();
    n->scheduleOnce(record(), 1.0f, "once");
    frames(framesFor(0.25));
    n->pause();
    frames(framesFor(3.0));
    EXPECT_TRUE(fired.empty());
    n->resume();
    const double resumed = engine().clock();
    frames(framesFor(1.0));
    ASSERT_EQ(fired.size(), 1u);
    // 0.25 s had passed before the pause, so 0.75 s remain, however long the pause lasted.
    EXPECT_NEAR(fired[0] - resumed, 0.75, 1e-9);
}

TEST_F(Timers, UnscheduleAndRescheduleInsideTheirOwnCallback) {
    Node* n = add();
    int a = 0;
    n->schedule(
        [&](float) {
            if (++a == 3) n->unschedule("a");
        },
        0.1f, "a");
    // A one-shot that re-arms itself under the same key, like a touch hold timer.
    n->scheduleOnce(
        [this, n](float) {
            fired.push_back(engine().clock());
            std::function<void(float)> again = [this](float) { fired.push_back(engine().clock()); };
            // The new timer takes the key of the one whose callback is still running, so clearing
            // away the finished one-shot must not take the new timer with it. The firings come at
            // 1.0 and 2.0 s.
            n->scheduleOnce(again, 1.0f, "b");
        },
        1.0f, "b");
    frames(framesFor(5.0));
    EXPECT_EQ(a, 3);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_NEAR(fired[1], 2.0, 1e-9);
}

TEST_F(Timers, SameKeyReplacesAndLaterCallsWin) {
    // Two holds 0.5 s apart: only the latest re-enable runs, 1 s after it.
    Node* n = add();
    n->scheduleOnce(record(), 1.0f, "enable");
    frames(framesFor(0.5));
    n->scheduleOnce(record(), 1.0f, "enable");
    frames(framesFor(2.0));
    ASSERT_EQ(fired.size(), 1u);
    // The second call drops the timer due at 1.0 s; the new one runs at 0.5 + 1.0 = 1.5 s.
    EXPECT_NEAR(fired[0], 1.5, 1e-9);
}

// Logs its per-frame updates to a list the test owns, which has to outlive the node's last update.
struct Ticker : Node {
    std::vector<std::string>* log;
    explicit Ticker(std::vector<std::string>* l) : log(l) {}
    void update(float dt) override {
        EXPECT_FLOAT_EQ(dt, static_cast<float>(enginetest::kFrame));
        log->push_back("update");
    }
};

TEST_F(Timers, ActionsStepBeforePerFrameUpdatesThenTimers) {
    std::vector<std::string> order;
    auto* t = add(std::make_unique<Ticker>(&order));
    t->scheduleUpdate();
    // An interval of 0 fires once in each frame.
    t->schedule([&](float) { order.push_back("timer"); }, 0.f, "every");
    t->runAction(repeatForever(callFunc([&] { order.push_back("action"); })));
    frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"action", "update", "timer", "action", "update", "timer"}));
    t->unscheduleUpdate();
    t->pause();
    frames(1);
    // unscheduleUpdate ends the updates and pause holds the action and the timer, so the extra
    // frame adds no entry.
    EXPECT_EQ(order.size(), 6u);
}

}  // namespace
