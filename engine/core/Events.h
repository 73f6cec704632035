#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"

namespace petal {

class Journal;
class Node;

// Key codes delivered to key listeners. The platform maps its keys onto these.
enum class KeyCode : int { None = 0, Back = 6, Enter = 35, Space = 59, Escape = Back };

struct Touch {
    int id = 0;
    Vec2 location;  // canvas points, y up
    Vec2 startLocation;
    Vec2 previousLocation;
};

// What every listener has: its node, which the dispatcher sets, and an enable switch.
class Listener {
public:
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* node() const { return node_; }

private:
    friend class EventDispatcher;
    bool enabled_ = true;
    bool removed_ = false;
    Node* node_ = nullptr;
};

// One touch at a time. began returns whether the listener claims the touch; moved, ended and
// cancelled reach only the listeners that claimed it.
class TouchListener : public Listener {
public:
    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;
    bool swallowTouches = false;
};

class KeyListener : public Listener {
public:
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
};

// Listeners are attached to a node and ordered by its place in the drawing order (topmost
// first; listeners of one node in the order they were added). They act only while the node is
// in the running scene and not paused, and the listener is enabled. The dispatcher owns them;
// they end with their node. A listener removed from inside a callback is only marked, and
// dropped once no dispatch is under way.
class EventDispatcher {
public:
    TouchListener* addTouchListener(std::unique_ptr<TouchListener> l, Node* node);
    KeyListener* addKeyListener(std::unique_ptr<KeyListener> l, Node* node);
    void removeListener(TouchListener* l);
    void removeListener(KeyListener* l);
    void removeListenersFor(Node* node);
    size_t listenerCount() const;

    // Input from the platform, in canvas points.
    void touchBegan(Vec2 p);
    void touchMoved(Vec2 p);
    void touchEnded(Vec2 p);
    void touchCancelled();
    void keyPressed(KeyCode k);
    void keyReleased(KeyCode k);
    bool touchActive() const { return touchActive_; }

    // While false (e.g. during a fade between scenes) no input reaches any listener; switching
    // it off cancels a touch in progress.
    void setInputEnabled(bool e);
    bool inputEnabled() const { return inputEnabled_; }
    void setRoot(Node* runningScene) { root_ = runningScene; }
    // Every touch the platform delivers is recorded as a `touch` event.
    void setJournal(Journal* journal) { journal_ = journal; }

    void sweep();  // drops removed listeners; the engine calls it once a frame

private:
    using TouchHandler = std::function<void(const Touch&)>;
    using KeyHandler = std::function<void(KeyCode)>;
    std::vector<TouchListener*> touchOrder() const;
    std::vector<KeyListener*> keyOrder() const;
    bool acts(const Node* n) const;
    // Whether a listener may hear input now (not removed, enabled, its node acting).
    bool hears(const Listener* l) const;
    // Ends the held touch for its claimants, who hear it through `handler`.
    void finishTouch(TouchHandler TouchListener::*handler);
    void dispatchKey(KeyCode k, KeyHandler KeyListener::*handler);
    void record(const char* phase, Vec2 p);
    struct DispatchScope;

    std::vector<std::unique_ptr<TouchListener>> touch_;
    std::vector<std::unique_ptr<KeyListener>> key_;
    std::vector<TouchListener*> claimed_;
    Touch current_;
    bool touchActive_ = false;
    bool inputEnabled_ = true;
    Node* root_ = nullptr;
    Journal* journal_ = nullptr;
    int nextTouchId_ = 1;
    int dispatching_ = 0;
    bool anyRemoved_ = false;  // some listener waits for the sweep
};

}  // namespace petal
