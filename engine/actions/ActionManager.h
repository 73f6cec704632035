#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/actions/ActionGroup.h"

namespace petal {

class Action;
class Node;

// Runs every action, keyed by node. An action added during a frame is first stepped in the
// next frame, so it loses no time and gains none. Entries of a node are dropped when the node
// is cleaned up, so no action can reach a destroyed node.
//
// Callbacks run during update may add, stop or remove actions of any node (their own
// included): removal only marks an entry, and marked entries are destroyed after the step.
// The engine calls setFrame(frame number) at the start of every frame, before input, so an
// action added anywhere in frame N is first stepped in frame N + 1.
//
// A grouped action (ActionGroup.h) is kept among its node's actions like any other, but its
// group steps it: the group stands once in the order, where its first member would.
class ActionManager {
public:
    Action* add(std::unique_ptr<Action> action, Node* target, bool paused);
    void remove(Action* action);
    void removeByTag(int tag, Node* target);
    void removeAll(Node* target);
    Action* byTag(int tag, const Node* target) const;
    size_t runningCount(const Node* target) const;
    size_t totalCount() const;
    void pause(Node* target);
    void resume(Node* target);
    bool isPaused(const Node* target) const;
    // Steps every unpaused action by dt; called once a frame by the engine.
    void update(double dt, uint64_t frame);
    void setFrame(uint64_t frame) { frame_ = frame; }

private:
    // Sixteen bytes: a removed entry's frame is kRemoved, and a grouped one's kGrouped, so one
    // comparison tells whether the loop steps an entry (neither added this frame, grouped nor removed).
    struct Entry {
        static constexpr uint64_t kRemoved = UINT64_MAX;
        static constexpr uint64_t kGrouped = UINT64_MAX - 1;
        std::unique_ptr<Action> action;
        uint64_t addedFrame = 0;
        bool removed() const { return addedFrame == kRemoved; }
    };
    struct NodeActions {
        const Node* node = nullptr;
        std::vector<Entry> entries;
        bool paused = false;
        bool queued = false;           // waits in sweepQueue_: some entry was marked removed
        bool stepped = true;           // in nodes_; otherwise in groupedOnly_ (only grouped entries)
        ActionGroup* group = nullptr;  // a group's place in nodes_, with no node or entries
        std::list<NodeActions>::iterator self;
    };
    struct GroupOfKind {
        GroupedAction::MakeGroup kind;
        std::unique_ptr<ActionGroup> group;
        NodeActions* place = nullptr;  // in nodes_ while it has members
    };
    NodeActions* find(const Node* target) const;
    NodeActions* takeList(std::list<NodeActions>& into);
    GroupOfKind& groupOf(GroupedAction::MakeGroup kind);
    void join(GroupedAction& action, NodeActions& na);
    void markRemoved(NodeActions& na, Entry& e);
    void sweepNode(NodeActions* na);
    void unindex(const Node* node);
    void sweep();

    // Per-node lists in the order the nodes first got an action. A linked list: addresses stay
    // put while callbacks add actions for new nodes during update, and a node whose actions
    // are over leaves without moving the others.
    std::list<NodeActions> nodes_;
    // Lists of nodes whose only actions are grouped: found by node, never visited by the loop.
    std::list<NodeActions> groupedOnly_;
    std::vector<GroupOfKind> groups_;  // one a kind of grouped action, made as the first joins
    std::unordered_map<const Node*, NodeActions*> byNode_;
    // Emptied lists and index entries, kept for the next nodes to run actions (the spa's shower
    // starts four drops a frame): their number is at most the most nodes that ran at once.
    std::list<NodeActions> spare_;
    std::vector<std::unordered_map<const Node*, NodeActions*>::node_type> spareKeys_;
    std::vector<NodeActions*> sweepQueue_;  // lists with removed entries, each once
    uint64_t frame_ = 0;
    bool updating_ = false;
};

}  // namespace petal
