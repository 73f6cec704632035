#pragma once
// Actions of one kind that many nodes run at once (a shower's few hundred drops), stepped in
// one call. Each member is still its node's running action, as any other: counted, found by
// tag, paused, stopped and dropped with its node. What changes is only how it is stepped: the
// manager calls the group once a frame, where its first member would stand in the frame's
// order, and the group steps its members in the order they joined, calling their advance
// directly. The frame's order is the same as stepping each on its own while nothing else
// starts running between the members.
//
// A kind of action joins a group by deriving, final, from GroupedAction with its group's
// maker: `class Drop final : public GroupedAction { Drop() : GroupedAction(&ActionGroupOf<Drop>::make) ...`
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/actions/Action.h"

namespace petal {

class ActionGroup;
class ActionManager;

class GroupedAction : public Action {
public:
    using MakeGroup = std::unique_ptr<ActionGroup> (*)();
    explicit GroupedAction(MakeGroup make) : make_(make) { grouped_ = true; }
    // Which group it joins: one of each kind a manager.
    MakeGroup groupKind() const { return make_; }
    // The group it is in while it runs.
    ActionGroup* group() const { return group_; }

private:
    friend class ActionGroup;
    template <class>
    friend class ActionGroupOf;
    MakeGroup make_;
    // While it runs: its group, its node's pause (in the manager), the frame it joined, its
    // place among the members. Kept here, as the step reads the action anyway.
    ActionGroup* group_ = nullptr;
    const bool* paused_ = nullptr;
    uint64_t joinedFrame_ = 0;
    size_t slot_ = 0;
};

class ActionGroup {
public:
    virtual ~ActionGroup() = default;
    // Steps every member due in this frame (neither joined in it nor paused), in the order they
    // joined; a member that finishes is removed through the manager.
    virtual void step(double dt, uint64_t frame, ActionManager& manager) = 0;

    // The manager's side: a member joins as it is added and leaves as it is removed.
    void join(GroupedAction& action, uint64_t frame, const bool* paused);
    void leave(GroupedAction& action);
    bool empty() const { return live_ == 0; }

protected:
    // Closes the gaps leavers left, in order, once they are more than a quarter of the places:
    // a step passes over a gap cheaply, and the drops leave in no particular order.
    void pack();
    static void removeFinished(ActionManager& manager, Action& action);
    std::vector<GroupedAction*> members_;  // null where one left
    size_t live_ = 0;
};

// The group of actions of type A (final, so its step calls A::advance directly). Declare it
// `extern template` beside A and instantiate it where A::advance is defined, so the step is
// compiled with the advance in sight.
template <class A>
class ActionGroupOf final : public ActionGroup {
public:
    static std::unique_ptr<ActionGroup> make() { return std::make_unique<ActionGroupOf<A>>(); }

    // Flattened: the members' advance is compiled into the loop.
    [[gnu::flatten]] void step(double dt, uint64_t frame, ActionManager& manager) override {
        if ((members_.size() - live_) * 4 > members_.size()) pack();
        // By index: a member's step may add members (at the end) or remove any (nulled in place).
        for (size_t i = 0; i < members_.size(); ++i) {
            GroupedAction* member = members_[i];
            if (!member || member->joinedFrame_ >= frame || *member->paused_) continue;
            A& action = static_cast<A&>(*member);
            action.A::advance(dt);
            if (action.isDone() && members_[i] == member) removeFinished(manager, action);
        }
    }
};

}  // namespace petal
