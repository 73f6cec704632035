#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

namespace petal {

class Action;
class Node;

// Runs every action, keyed by node. An action added during a frame is first stepped in the
// next frame, so it loses no time and gains none. Entries of a node are dropped when the node
// is cleaned up, so no action can reach a destroyed node.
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
    // Steps every unpaused action by dt; called once a frame by the engine.
    void update(double dt, uint64_t frame);
    void setFrame(uint64_t frame) { frame_ = frame; }

private:
    struct Entry {
        std::unique_ptr<Action> action;
        uint64_t addedFrame = 0;
        bool removed = false;
    };
    struct NodeActions {
        std::vector<Entry> entries;
        bool paused = false;
    };
    std::unordered_map<const Node*, NodeActions> byNode_;
    std::vector<const Node*> order_;  // nodes in the order they first got an action
    uint64_t frame_ = 0;
    bool updating_ = false;
};

}  // namespace petal
