#include "engine/actions/ActionGroup.h"

#include "engine/actions/ActionManager.h"

namespace petal {

void ActionGroup::join(GroupedAction& action, uint64_t frame, const bool* paused) {
    action.group_ = this;
    action.paused_ = paused;
    action.joinedFrame_ = frame;
    action.slot_ = members_.size();
    members_.push_back(&action);
    ++live_;
}

void ActionGroup::leave(GroupedAction& action) {
    members_[action.slot_] = nullptr;
    --live_;
}

void ActionGroup::pack() {
    size_t kept = 0;
    for (GroupedAction* member : members_) {
        if (!member) continue;
        member->slot_ = kept;
        members_[kept++] = member;
    }
    members_.resize(kept);
}

void ActionGroup::removeFinished(ActionManager& manager, Action& action) { manager.remove(&action); }

}  // namespace petal
