#include "engine/core/Events.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "engine/base/Journal.h"
#include "engine/scene/Node.h"

namespace petal {

namespace {

// Marks a listener's node that the walk from the root has not met, meaning it is outside the
// running scene.
constexpr size_t kUnranked = SIZE_MAX;

// Places in the drawing order of the running scene, invisible nodes included, for the nodes
// already in `ranks` (the listeners' nodes; the walk counts every node but keeps only those): as
// a visit draws it, a node's children with a negative z-order come before the node, the others
// after it.
void rankInDrawOrder(const Node* n, std::unordered_map<const Node*, size_t>& ranks, size_t& next) {
    const auto& kids = n->children();
    auto c = kids.begin();
    // Relies on children being sorted by z-order, as it stops at the first one that is not
    // negative.
    for (; c != kids.end() && (*c)->zOrder() < 0; ++c) rankInDrawOrder(*c, ranks, next);
    if (const auto it = ranks.find(n); it != ranks.end()) it->second = next;
    // Counted even for nodes without listeners. A node with children at z -1 and z 0 gives the
    // first rank 0, itself rank 1 and the second rank 2, so touches try them in the order 2, 1, 0.
    ++next;
    for (; c != kids.end(); ++c) rankInDrawOrder(*c, ranks, next);
}

// Listeners whose node is in the tree, topmost first; listeners of one node keep the order
// they were added in.
template <class L>
std::vector<L*> byPriority(const std::vector<std::unique_ptr<L>>& all, const Node* root) {
    std::vector<L*> out;
    if (!root) return out;
    std::unordered_map<const Node*, size_t> ranks;
    for (const auto& l : all)
        if (l->isEnabled() && l->node()) ranks.emplace(l->node(), kUnranked);
    size_t next = 0;
    rankInDrawOrder(root, ranks, next);
    std::vector<std::pair<size_t, L*>> ranked;
    for (const auto& l : all) {
        if (!l->isEnabled() || !l->node()) continue;
        // Cannot throw: the first loop entered this node under the same condition, and no callback
        // runs in between.
        const size_t rank = ranks.at(l->node());
        if (rank != kUnranked) ranked.emplace_back(rank, l.get());
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& r : ranked) out.push_back(r.second);
    return out;
}

}  // namespace

// Removal is deferred while any callback runs; the outermost scope sweeps.
struct EventDispatcher::DispatchScope {
    // A count rather than a flag, because dispatches nest: a callback that switches input off
    // during a touch starts a cancel inside it. Sweeping at the inner end would free listeners the
    // outer loop still points to.
    explicit DispatchScope(EventDispatcher& dispatcher) : d(dispatcher) { ++d.dispatching_; }
    ~DispatchScope() {
        if (--d.dispatching_ == 0) d.sweep();
    }
    EventDispatcher& d;
};

TouchListener* EventDispatcher::addTouchListener(std::unique_ptr<TouchListener> l, Node* node) {
    if (!l) return nullptr;
    l->node_ = node;
    l->removed_ = false;
    if (node) node->listened_ = true;
    touch_.push_back(std::move(l));
    return touch_.back().get();
}

KeyListener* EventDispatcher::addKeyListener(std::unique_ptr<KeyListener> l, Node* node) {
    if (!l) return nullptr;
    l->node_ = node;
    l->removed_ = false;
    if (node) node->listened_ = true;
    key_.push_back(std::move(l));
    return key_.back().get();
}

void EventDispatcher::removeListener(TouchListener* l) {
    if (!l) return;
    l->removed_ = true;
    anyRemoved_ = true;
    // The claim goes at once, so a removed listener gets no further part of the touch even before
    // the sweep.
    std::erase(claimed_, l);
    if (dispatching_ == 0) sweep();
}

void EventDispatcher::removeListener(KeyListener* l) {
    if (!l) return;
    l->removed_ = true;
    anyRemoved_ = true;
    if (dispatching_ == 0) sweep();
}

void EventDispatcher::removeListenersFor(Node* node) {
    bool any = false;
    for (auto& l : touch_)
        if (l->node_ == node && !l->removed_) {
            l->removed_ = true;
            std::erase(claimed_, l.get());
            any = true;
        }
    for (auto& l : key_)
        if (l->node_ == node && !l->removed_) {
            l->removed_ = true;
            any = true;
        }
    anyRemoved_ = anyRemoved_ || any;
    if (any && dispatching_ == 0) sweep();
}

size_t EventDispatcher::listenerCount() const {
    auto live = [](const auto& l) { return !l->removed_; };
    return std::count_if(touch_.begin(), touch_.end(), live) + std::count_if(key_.begin(), key_.end(), live);
}

void EventDispatcher::sweep() {
    if (dispatching_ != 0 || !anyRemoved_) return;
    anyRemoved_ = false;
    // Claims go first: the test reads through each pointer, which would dangle once touch_ had
    // freed its listener.
    std::erase_if(claimed_, [](const TouchListener* l) { return l->removed_; });
    std::erase_if(touch_, [](const auto& l) { return l->removed_; });
    std::erase_if(key_, [](const auto& l) { return l->removed_; });
}

// The walk up to the root shuts out nodes of another tree, such as a scene that has been replaced.
bool EventDispatcher::acts(const Node* n) const {
    if (!n || !root_ || !n->isRunning() || n->isPaused()) return false;
    for (const Node* p = n; p; p = p->parent())
        if (p == root_) return true;
    return false;
}

std::vector<TouchListener*> EventDispatcher::touchOrder() const { return byPriority(touch_, root_); }
std::vector<KeyListener*> EventDispatcher::keyOrder() const { return byPriority(key_, root_); }

void EventDispatcher::record(const char* phase, Vec2 p) {
    if (!journal_) return;
    journal_->record("touch", {{"phase", Journal::quote(phase)},
                               {"x", Journal::numberFloat(p.x)},
                               {"y", Journal::numberFloat(p.y)}});
}

void EventDispatcher::setInputEnabled(bool e) {
    // A held touch must finish here, because touchEnded is ignored while input is off;
    // touchActive_ would stay set and block later touches.
    if (!e && touchActive_) touchCancelled();
    inputEnabled_ = e;
}

bool EventDispatcher::hears(const Listener* l) const { return !l->removed_ && l->enabled_ && acts(l->node_); }

void EventDispatcher::touchBegan(Vec2 p) {
    // Recorded before the checks, so the journal also holds touches that are then ignored.
    record("began", p);
    if (!inputEnabled_ || touchActive_) return;  // one touch at a time
    DispatchScope scope(*this);
    touchActive_ = true;
    current_ = Touch{nextTouchId_++, p, p, p};
    // A listener that cancels the touch in its own onBegan and still returns true is added after
    // the claims were handed over, so one may be left from last time.
    claimed_.clear();
    for (TouchListener* l : touchOrder()) {
        // Earlier callbacks may have removed, disabled or paused later listeners.
        if (!hears(l) || !l->onBegan) continue;
        if (l->onBegan(current_) && !l->removed_) {  // a listener gone in its own callback claims nothing
            claimed_.push_back(l);
            // Swallowing counts only together with a claim; a listener that returns false lets the
            // touch pass to those below.
            if (l->swallowTouches) break;
        }
        if (!touchActive_) break;  // a callback cancelled the touch (e.g. switched input off)
    }
}

void EventDispatcher::touchMoved(Vec2 p) {
    record("moved", p);
    if (!inputEnabled_ || !touchActive_) return;
    DispatchScope scope(*this);
    current_.previousLocation = current_.location;
    current_.location = p;
    const Touch t = current_;
    // Iterates over a copy, since a callback that removes a listener edits claimed_.
    for (TouchListener* l : std::vector<TouchListener*>(claimed_))
        if (hears(l) && l->onMoved) l->onMoved(t);
}

void EventDispatcher::touchEnded(Vec2 p) {
    record("ended", p);
    if (!inputEnabled_ || !touchActive_) return;
    current_.previousLocation = current_.location;
    current_.location = p;
    finishTouch(&TouchListener::onEnded);
}

// Does not depend on inputEnabled_ and does nothing without an active touch, so callers such as a
// scene change may call it freely.
void EventDispatcher::touchCancelled() {
    if (!touchActive_) return;
    record("cancelled", current_.location);
    finishTouch(&TouchListener::onCancelled);
}

void EventDispatcher::finishTouch(TouchHandler TouchListener::*handler) {
    DispatchScope scope(*this);
    const Touch t = current_;
    std::vector<TouchListener*> targets;
    // Claims and the active flag are cleared before any callback, so one that cancels or disables
    // input finds no touch to finish and cannot deliver the end twice.
    targets.swap(claimed_);
    touchActive_ = false;
    for (TouchListener* l : targets)
        if (hears(l) && l->*handler) (l->*handler)(t);
}

void EventDispatcher::keyPressed(KeyCode k) { dispatchKey(k, &KeyListener::onKeyPressed); }
void EventDispatcher::keyReleased(KeyCode k) { dispatchKey(k, &KeyListener::onKeyReleased); }

// The member pointer picks the press or release handler, so both share one path; listeners without
// that handler are skipped.
void EventDispatcher::dispatchKey(KeyCode k, KeyHandler KeyListener::*handler) {
    if (!inputEnabled_) return;
    DispatchScope scope(*this);
    for (KeyListener* l : keyOrder())
        if (hears(l) && l->*handler) (l->*handler)(k);
}

}  // namespace petal
