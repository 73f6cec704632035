#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"

namespace petal {

ActionManager::NodeActions* ActionManager::find(const Node* target) const {
    const auto it = byNode_.find(target);
    return it == byNode_.end() ? nullptr : it->second;
}

// A list a node or group left behind is taken again, with its room, before a new one is made.
ActionManager::NodeActions* ActionManager::takeList(std::list<NodeActions>& into) {
    if (spare_.empty()) spare_.emplace_back();
    into.splice(into.end(), spare_, spare_.begin());
    NodeActions* na = &into.back();
    na->self = std::prev(into.end());
    na->stepped = &into == &nodes_;
    return na;
}

Action* ActionManager::add(std::unique_ptr<Action> action, Node* target, bool paused) {
    if (!action || !target) return nullptr;
    const bool grouped = action->isGrouped();
    NodeActions* na = find(target);
    if (!na) {
        na = takeList(grouped ? groupedOnly_ : nodes_);
        na->node = target;
        if (spareKeys_.empty()) {
            byNode_.emplace(target, na);
        } else {
            auto key = std::move(spareKeys_.back());
            spareKeys_.pop_back();
            key.key() = target;
            key.mapped() = na;
            byNode_.insert(std::move(key));
        }
    } else if (!grouped && !na->stepped) {
        // Its first action the loop steps itself puts the node in the order.
        nodes_.splice(nodes_.end(), groupedOnly_, na->self);
        na->stepped = true;
    }
    // The node's own state decides, so a list left over from an earlier node at the same
    // address carries nothing over.
    na->paused = paused;
    Action* raw = action.get();
    raw->start(target);
    na->entries.push_back({std::move(action), grouped ? Entry::kGrouped : frame_});
    if (grouped) join(static_cast<GroupedAction&>(*raw), *na);
    return raw;
}

ActionManager::GroupOfKind& ActionManager::groupOf(GroupedAction::MakeGroup kind) {
    for (GroupOfKind& g : groups_)
        if (g.kind == kind) return g;
    return groups_.emplace_back(GroupOfKind{kind, kind(), nullptr});
}

void ActionManager::join(GroupedAction& action, NodeActions& na) {
    GroupOfKind& g = groupOf(action.groupKind());
    if (g.place && g.group->empty()) {
        // A group that ran empty takes a new place at the end, as a node whose actions all
        // ended does when it runs another; the old one leaves at the sweep.
        g.place->group = nullptr;
        g.place = nullptr;
    }
    if (!g.place) {
        g.place = takeList(nodes_);
        g.place->group = g.group.get();
    }
    g.group->join(action, frame_, &na.paused);
}

void ActionManager::markRemoved(NodeActions& na, Entry& e) {
    const bool grouped = e.addedFrame == Entry::kGrouped;
    e.addedFrame = Entry::kRemoved;
    if (!na.queued) {
        na.queued = true;
        sweepQueue_.push_back(&na);
    }
    Action* raw = e.action.get();
    raw->stop();
    if (!grouped) return;
    auto& action = static_cast<GroupedAction&>(*raw);
    action.group()->leave(action);
    if (!action.group()->empty()) return;
    // An emptied group's place leaves at the sweep, unless a member joins before.
    GroupOfKind& g = groupOf(action.groupKind());
    if (!g.place->queued) {
        g.place->queued = true;
        sweepQueue_.push_back(g.place);
    }
}

void ActionManager::remove(Action* action) {
    if (!action) return;
    NodeActions* na = find(action->target());
    if (!na) return;
    for (Entry& e : na->entries)
        if (e.action.get() == action && !e.removed()) {
            markRemoved(*na, e);
            break;
        }
    if (!updating_) sweepNode(na);
}

void ActionManager::removeByTag(int tag, Node* target) {
    NodeActions* na = find(target);
    if (!na) return;
    for (Entry& e : na->entries)
        if (!e.removed() && e.action->tag() == tag) {
            markRemoved(*na, e);
            break;
        }
    if (!updating_) sweepNode(na);
}

void ActionManager::removeAll(Node* target) {
    NodeActions* na = find(target);
    if (!na) return;
    for (Entry& e : na->entries)
        if (!e.removed()) markRemoved(*na, e);
    if (!updating_) sweepNode(na);
}

Action* ActionManager::byTag(int tag, const Node* target) const {
    const NodeActions* na = find(target);
    if (!na) return nullptr;
    for (const Entry& e : na->entries)
        if (!e.removed() && e.action->tag() == tag) return e.action.get();
    return nullptr;
}

size_t ActionManager::runningCount(const Node* target) const {
    const NodeActions* na = find(target);
    if (!na) return 0;
    return static_cast<size_t>(
        std::count_if(na->entries.begin(), na->entries.end(), [](const Entry& e) { return !e.removed(); }));
}

size_t ActionManager::totalCount() const {
    size_t n = 0;
    for (const auto* lists : {&nodes_, &groupedOnly_})
        for (const NodeActions& na : *lists)
            for (const Entry& e : na.entries) n += e.removed() ? 0 : 1;
    return n;
}

void ActionManager::pause(Node* target) {
    if (NodeActions* na = find(target)) na->paused = true;
}

void ActionManager::resume(Node* target) {
    if (NodeActions* na = find(target)) na->paused = false;
}

bool ActionManager::isPaused(const Node* target) const {
    const NodeActions* na = find(target);
    return na && na->paused;
}

void ActionManager::update(double dt, uint64_t frame) {
    frame_ = frame;
    updating_ = true;
    // Nodes first seen during this step have nothing due yet; no list leaves before the sweep.
    const size_t count = nodes_.size();
    auto it = nodes_.begin();
    for (size_t i = 0; i < count; ++i, ++it) {
        NodeActions* na = &*it;
        if (na->group) {
            na->group->step(dt, frame, *this);
            continue;
        }
        // Index, not iterator or reference: a callback may append to this very list.
        for (size_t j = 0; j < na->entries.size() && !na->paused; ++j) {
            Entry& e = na->entries[j];
            if (e.addedFrame >= frame) continue;  // added this frame, or removed
            Action* action = e.action.get();
            step(*action, dt);
            if (!action->isDone()) continue;
            Entry& after = na->entries[j];
            if (!after.removed()) markRemoved(*na, after);
        }
    }
    updating_ = false;
    sweep();
}

// Outside update: drops one node's removed entries at once. An emptied list leaves the index
// now and the ordered list at the next sweep, so removing many nodes stays linear.
void ActionManager::sweepNode(NodeActions* na) {
    std::erase_if(na->entries, [](const Entry& e) { return e.removed(); });
    if (na->entries.empty() && na->node) {
        unindex(na->node);
        na->node = nullptr;
    }
}

// Only lists that lost entries (and places of groups that lost their last member) are
// visited: each is compacted, and an emptied one leaves.
void ActionManager::sweep() {
    for (NodeActions* na : sweepQueue_) {
        std::erase_if(na->entries, [](const Entry& e) { return e.removed(); });
        na->queued = false;
        if (!na->entries.empty()) continue;
        if (na->group) {
            if (!na->group->empty()) continue;
            for (GroupOfKind& g : groups_)
                if (g.place == na) g.place = nullptr;
            na->group = nullptr;
        }
        if (na->node) unindex(na->node);
        na->node = nullptr;
        spare_.splice(spare_.end(), na->stepped ? nodes_ : groupedOnly_, na->self);
    }
    sweepQueue_.clear();
}

void ActionManager::unindex(const Node* node) { spareKeys_.push_back(byNode_.extract(node)); }

}  // namespace petal
