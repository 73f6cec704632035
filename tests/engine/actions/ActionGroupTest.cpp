// Grouped actions: stepped together, yet each is its node's running action, in the frame's order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/ActionGroup.h"
#include "tests/engine/scene/EngineFixture.h"

using namespace petal;
using enginetest::EngineFixture;

namespace {

using Log = std::vector<std::string>;

// Writes its name at each step and ends after `steps` of them; `onStep` runs inside the step.
template <class Base>
struct Stepper : Base {
    template <class... BaseArgs>
    Stepper(Log& log, std::string name, int steps, BaseArgs... args)
        : Base(args...), log_(log), name_(std::move(name)), steps_(steps) {}
    double advance(double dt) override {
        log_.push_back(name_);
        if (onStep) onStep();
        if (--steps_ == 0) this->done_ = true;
        return this->done_ ? dt : 0;
    }
    std::function<void()> onStep;
    Log& log_;
    std::string name_;
    int steps_;
};

struct Loose final : Stepper<Action> {
    using Stepper::Stepper;
    std::unique_ptr<Action> clone() const override { return std::make_unique<Loose>(log_, name_, steps_); }
};

// Counts its destruction in `destroyed` (shared: the engine may outlive the test's body).
struct Member final : Stepper<GroupedAction> {
    Member(Log& log, std::string name, int steps, std::shared_ptr<int> destroyed)
        : Stepper(log, std::move(name), steps, &ActionGroupOf<Member>::make),
          destroyed_(std::move(destroyed)) {}
    ~Member() override { ++*destroyed_; }
    std::unique_ptr<Action> clone() const override {
        return std::make_unique<Member>(log_, name_, steps_, destroyed_);
    }
    std::shared_ptr<int> destroyed_;
};

class ActionGroups : public EngineFixture {
protected:
    Log log;
    std::shared_ptr<int> destroyed = std::make_shared<int>(0);
    Member* member(Node* n, const std::string& name, int steps = 100) {
        return static_cast<Member*>(n->runAction(std::make_unique<Member>(log, name, steps, destroyed)));
    }
    Loose* loose(Node* n, const std::string& name, int steps = 100) {
        return static_cast<Loose*>(n->runAction(std::make_unique<Loose>(log, name, steps)));
    }
    Log frame() {
        log.clear();
        frames(1);
        return log;
    }
};

TEST_F(ActionGroups, MembersStepInTheOrderTheyWouldOnTheirOwnAndFromTheNextFrame) {
    Node *a = add(), *d1 = add(), *d2 = add(), *b = add(), *d3 = add();
    loose(a, "a");
    member(d1, "d1");
    member(d2, "d2");
    loose(b, "b");
    EXPECT_EQ(frame(), (Log{"a", "d1", "d2", "b"}));
    // Joined during a frame (from another's step): first stepped in the next one.
    loose(add(), "c", 1)->onStep = [&] { member(d3, "d3"); };
    EXPECT_EQ(frame(), (Log{"a", "d1", "d2", "b", "c"}));
    EXPECT_EQ(frame(), (Log{"a", "d1", "d2", "d3", "b"}));
    for (Node* n : {d1, d2, d3}) EXPECT_EQ(n->numberOfRunningActions(), 1u);
}

TEST_F(ActionGroups, AFinishedOrStoppedMemberLeavesItsNodeAndIsDestroyed) {
    Node *d1 = add(), *d2 = add(), *d3 = add(), *d4 = add();
    member(d1, "d1", 2);
    member(d2, "d2");
    member(d3, "d3");
    Member* paused = member(d4, "d4");
    EXPECT_EQ(frame(), (Log{"d1", "d2", "d3", "d4"}));
    d2->stopAllActions();
    d3->removeFromParent();
    d4->pause();
    EXPECT_EQ(frame(), (Log{"d1"}));
    EXPECT_EQ(*destroyed, 3);
    EXPECT_EQ(d1->numberOfRunningActions(), 0u);
    EXPECT_EQ(d2->numberOfRunningActions(), 0u);
    EXPECT_EQ(d4->numberOfRunningActions(), 1u);
    d4->resume();
    EXPECT_EQ(frame(), (Log{"d4"}));
    d4->stopAction(paused);
    EXPECT_EQ(frame(), Log{});
    EXPECT_EQ(*destroyed, 4);
}

TEST_F(ActionGroups, AMemberMayStopOthersAndItselfFromItsStep) {
    std::vector<Node*> drops;
    std::vector<Member*> members;
    for (int i = 0; i < 6; ++i) {
        drops.push_back(add());
        members.push_back(member(drops[i], "d" + std::to_string(i)));
    }
    // d2 stops d0 (stepped already), d4 (not yet) and itself, and d0 runs a new one.
    members[2]->onStep = [&] {
        for (int i : {0, 4, 2}) drops[i]->stopAllActions();
        member(drops[0], "d0 again");
    };
    EXPECT_EQ(frame(), (Log{"d0", "d1", "d2", "d3", "d5"}));
    EXPECT_EQ(*destroyed, 3);
    EXPECT_EQ(frame(), (Log{"d1", "d3", "d5", "d0 again"}));
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(drops[i]->numberOfRunningActions(), i == 2 || i == 4 ? 0u : 1u) << i;
}

TEST_F(ActionGroups, AGroupThatRanEmptyStandsWhereItsNextMemberWould) {
    Node *d1 = add(), *b = add(), *d2 = add(), *both = add();
    member(d1, "d1", 1);
    frames(1);  // d1's one step: the group is empty
    loose(b, "b");
    member(d2, "d2");
    EXPECT_EQ(frame(), (Log{"b", "d2"}));
    // A node with a grouped action and one of its own is stepped in both places.
    member(both, "both grouped");
    loose(both, "both loose");
    EXPECT_EQ(frame(), (Log{"b", "d2", "both grouped", "both loose"}));
    EXPECT_EQ(both->numberOfRunningActions(), 2u);
    EXPECT_EQ(engine().actions().totalCount(), 4u);
}

TEST_F(ActionGroups, ManyMembersLeavingInAnyOrderKeepTheRestInOrder) {
    // Enough leavers for the group to close its gaps, with a different lifetime for each.
    std::vector<Node*> nodes;
    for (int i = 0; i < 40; ++i) {
        nodes.push_back(add());
        member(nodes.back(), std::to_string(i), 1 + (i * 7) % 13);
    }
    for (int f = 1; f <= 13; ++f) {
        Log expected;
        for (int i = 0; i < 40; ++i)
            if (1 + (i * 7) % 13 >= f) expected.push_back(std::to_string(i));
        ASSERT_EQ(frame(), expected) << "frame " << f;
    }
    EXPECT_EQ(engine().actions().totalCount(), 0u);
}

}  // namespace
