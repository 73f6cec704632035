#include "engine/scene/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/scene/NodeServices.h"

namespace petal {

namespace {
// Drawing order among siblings: z-order, then arrival.
bool drawsBefore(const Node* a, const Node* b) {
    // Arrival numbers are unique within one parent, so no two siblings compare equal. std::sort,
    // which is not stable, therefore gives one fixed order, and lower_bound can land on an exact
    // node.
    return a->zOrder() != b->zOrder() ? a->zOrder() < b->zOrder() : a->arrivalOrder() < b->arrivalOrder();
}
}  // namespace

Node::Node() = default;

Node::~Node() {
    // Normally cleanup() already ran when the node was removed; a node destroyed directly
    // (a scene dropped by a test, a helper node replaced) still must leave no entry behind.
    dropOwnWork();
    // All parent links are cut before the first delete, so a child's destructor cannot reach this
    // half-destroyed node through parent_.
    for (Node* child : children_) child->parent_ = nullptr;
    for (Node* child : children_) delete child;
}

// ---- hierarchy -------------------------------------------------------------------------------

void Node::adoptChild(std::unique_ptr<Node> child, int zOrder) {
    if (!child) {
        nodeServices().log().write("scene", "addChild was given no child; nothing added to " + typeName());
        return;
    }
    Node* raw = child.get();
    raw->parent_ = this;
    if (zOrder != kOwnZOrder) raw->zOrder_ = zOrder;
    raw->arrival_ = nextArrival_++;
    children_.push_back(raw);
    (void)child.release();  // owned by children_ from here
    // The newcomer goes last among its equals; in a list that is in order already it is put
    // in place at once (a stream of sprites added at one z-order need not sort the list).
    if (orderDirty_)
        ordered_.push_back(raw);
    else
        ordered_.insert(std::upper_bound(ordered_.begin(), ordered_.end(), raw->zOrder_,
                                         [](int z, const Node* n) { return z < n->zOrder_; }),
                        raw);
    if (running_) raw->onEnter();
}

// A node asking to leave is alive and ours: it is looked for by its arrival number, as the
// children stand in arrival order unless one's z-order changed since it came (it then took a
// new, later number where it stands), and by address only if that misses. A shower's drops
// leave from among a few hundred siblings.
std::vector<Node*>::iterator Node::findOwnChild(const Node* child) {
    size_t low = 0, high = children_.size();
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (children_[mid]->arrival_ < child->arrival_)
            low = mid + 1;
        else
            high = mid;
    }
    if (low < children_.size() && children_[low] == child) return children_.begin() + std::ptrdiff_t(low);
    return std::find(children_.begin(), children_.end(), child);
}

void Node::removeChildAt(std::vector<Node*>::iterator it) {
    if (it == children_.end()) return;
    std::unique_ptr<Node> owned(*it);
    children_.erase(it);
    Node* child = owned.get();
    auto at =
        orderDirty_ ? ordered_.end() : std::lower_bound(ordered_.begin(), ordered_.end(), child, drawsBefore);
    if (at == ordered_.end() || *at != child) at = std::find(ordered_.begin(), ordered_.end(), child);
    if (at != ordered_.end()) ordered_.erase(at);
    owned->parent_ = nullptr;
    // Its work is dropped right after it exits, so it is not paused on the way.
    owned->leaving_ = true;
    if (owned->running_) owned->onExit();
    owned->cleanup();
    // Destroyed at the end of the frame: the caller may be one of its callbacks.
    if (hasNodeServices()) nodeServices().retire(std::move(owned));
}

// Any pointer may be handed in, one to a node long gone too: it is only compared.
void Node::removeChild(Node* child) { removeChildAt(std::find(children_.begin(), children_.end(), child)); }

void Node::removeFromParent() {
    if (parent_) parent_->removeChildAt(parent_->findOwnChild(this));
}

void Node::removeAllChildren() {
    // Detach first so callbacks run by onExit see a consistent tree.
    std::vector<std::unique_ptr<Node>> removed(children_.begin(), children_.end());
    // Emptied before the callbacks run, so a child that an onExit adds to this node is not among
    // the removed ones and stays.
    children_.clear();
    ordered_.clear();
    orderDirty_ = false;
    for (auto& c : removed) {
        c->parent_ = nullptr;
        if (c->running_) c->onExit();
        c->cleanup();
    }
    if (hasNodeServices())
        for (auto& c : removed) nodeServices().retire(std::move(c));
}

void Node::sortChildrenIfNeeded() const {
    if (!orderDirty_) return;
    std::sort(ordered_.begin(), ordered_.end(), drawsBefore);
    orderDirty_ = false;
}

// Returns the live list, which adding, removing or sorting changes. Code that runs callbacks while
// looping should copy it first, as onEnter does.
const std::vector<Node*>& Node::children() const {
    sortChildrenIfNeeded();
    return ordered_;
}

// Looks at direct children only; among equal tags the one added first wins, whatever its z-order.
Node* Node::childByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

// Climbs to the root and returns null if that is not a Scene, as in a detached subtree. A scene
// returns itself.
Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setZOrder(int z) {
    if (z == zOrder_) return;
    zOrder_ = z;
    // A node whose z-order changes goes last among its new equals, as if just added.
    if (parent_) {
        arrival_ = parent_->nextArrival_++;
        parent_->orderDirty_ = true;
    }
}

// ---- actions ---------------------------------------------------------------------------------

Action* Node::runAction(std::unique_ptr<Action>&& action) {
    if (!action) {
        nodeServices().log().write("scene", "runAction was given no action; nothing runs on " + typeName());
        return nullptr;
    }
    ranActions_ = ownWork_ = true;
    return nodeServices().runAction(std::move(action), this, !running_ || paused_);
}

void Node::stopAllActions() { nodeServices().stopAllActions(this); }

void Node::stopAction(Action* action) {
    if (action) nodeServices().stopAction(action, this);
}

void Node::stopActionByTag(int tag) { nodeServices().stopActionByTag(tag, this); }

Action* Node::actionByTag(int tag) const {
    return ranActions_ ? nodeServices().actionByTag(tag, this) : nullptr;
}

size_t Node::numberOfRunningActions() const {
    return ranActions_ && hasNodeServices() ? nodeServices().runningActionCount(this) : 0;
}

// ---- timers ----------------------------------------------------------------------------------

void Node::scheduleOnce(TimerCallback cb, float delay, std::string key) {
    ownWork_ = true;
    nodeServices().schedule(this, std::move(key), std::move(cb), 0.f, 0, delay, !running_ || paused_);
}

void Node::schedule(TimerCallback cb, float interval, unsigned repeat, float delay, std::string key) {
    ownWork_ = true;
    nodeServices().schedule(this, std::move(key), std::move(cb), interval, repeat, delay,
                            !running_ || paused_);
}

void Node::unschedule(const std::string& key) { nodeServices().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const { return nodeServices().isScheduled(this, key); }

void Node::unscheduleAllTimers() { nodeServices().unscheduleAllTimers(this); }

void Node::scheduleUpdate() {
    ownWork_ = true;
    nodeServices().scheduleUpdate(
        this, [this](float dt) { update(dt); }, !running_ || paused_);
}

void Node::unscheduleUpdate() { nodeServices().unscheduleUpdate(this); }

// ---- life cycle ------------------------------------------------------------------------------

void Node::pause() {
    paused_ = true;
    pauseOwnWork();
}

void Node::resume() {
    paused_ = false;
    // Outside the running scene only the flag changes, and onEnter resumes the work later.
    if (running_) resumeOwnWork();
}

// A node that never ran an action or a timer since its work was last dropped (most drops,
// stamps and buttons as they enter) has none to pause, resume or drop.
void Node::pauseOwnWork() {
    if (ownWork_ && hasNodeServices()) nodeServices().pauseWork(this);
}

void Node::resumeOwnWork() {
    if (ownWork_ && hasNodeServices()) nodeServices().resumeWork(this);
}

void Node::dropOwnWork() {
    // Once the engine is gone there is nothing to leave behind.
    if (!hasNodeServices() || !(ownWork_ || listened_)) return;
    nodeServices().dropWork(this, ownWork_, listened_);
    ownWork_ = listened_ = false;
}

void Node::onEnter() {
    // Set before the children are visited: a child added from now on is entered by adoptChild, and
    // the !running_ test below keeps it from entering twice.
    running_ = true;
    if (!paused_) resumeOwnWork();
    // A copy: an overridden onEnter may add or remove children.
    const std::vector<Node*> kids = children();
    for (Node* c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    running_ = false;
    if (!leaving_) pauseOwnWork();
    const std::vector<Node*> kids = children();
    for (Node* c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
}

void Node::cleanup() {
    dropOwnWork();
    for (Node* c : children_) c->cleanup();
}

// ---- geometry --------------------------------------------------------------------------------

AffineTransform Node::nodeToParentTransform() const {
    if (!transformStale_) return transform_;
    const Vec2 anchorPx{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    Vec2 origin = position_;
    // Cancels the anchor shift at scale 1 and rotation 0. With size 100x50, anchor (0.5, 0.5) and
    // position (10, 20), origin is (60, 45) and the corner lands on (10, 20). At scale 2 the
    // corner moves to (-40, -5) while the centre stays at (60, 45).
    if (ignoreAnchorForPosition_) origin += anchorPx;
    // T(origin) * R * S * T(-anchor), written out.
    AffineTransform rs = AffineTransform::rotationClockwise(rotation_);
    // a and b are the image of the x axis, c and d that of the y axis, so scaling acts along the
    // node's own axes before rotation.
    rs.a *= scaleX_;
    rs.b *= scaleX_;
    rs.c *= scaleY_;
    rs.d *= scaleY_;
    rs.tx = origin.x - (rs.a * anchorPx.x + rs.c * anchorPx.y);
    rs.ty = origin.y - (rs.b * anchorPx.x + rs.d * anchorPx.y);
    transform_ = rs;
    transformStale_ = false;
    return rs;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor goes on the left, up to and including the root's own transform. The product is
    // not cached, so the cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({0.f, 0.f, contentSize_.width, contentSize_.height});
}

// ---- drawing ---------------------------------------------------------------------------------

void Node::visit(DrawContext& ctx, const AffineTransform& parentWorld, uint8_t parentOpacity) {
    if (!visible_) return;
    const AffineTransform world = parentWorld * nodeToParentTransform();
    // Adding 127 rounds to nearest: 200 under 200 gives 40127 / 255 = 157, where plain division
    // would give 156.
    const auto displayed =
        static_cast<uint8_t>((static_cast<unsigned>(opacity_) * parentOpacity + 127) / 255);
    // Without cascading, children restart at 255, which also shuts out the opacity of ancestors
    // further up.
    visitChildren(ctx, world, displayed, cascadeOpacity_ ? displayed : uint8_t{255});
}

void Node::draw(DrawContext& ctx, const AffineTransform& world, uint8_t displayedOpacity) {
    (void)ctx;
    (void)world;
    (void)displayedOpacity;
}

void Node::visitChildren(DrawContext& ctx, const AffineTransform& world, uint8_t displayedOpacity,
                         uint8_t childOpacity) {
    // The loops below hold an iterator into ordered_, so draw and the children's visits must not
    // add or remove children of this node.
    sortChildrenIfNeeded();
    auto child = ordered_.begin();
    for (; child != ordered_.end() && (*child)->zOrder_ < 0; ++child)
        (*child)->visit(ctx, world, childOpacity);
    draw(ctx, world, displayedOpacity);
    for (; child != ordered_.end(); ++child) (*child)->visit(ctx, world, childOpacity);
}

std::string Node::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // If demangling fails, the mangled name is used instead.
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates with malloc, hence free, which also accepts null.
    std::free(demangled);
    // Drop namespaces (outside template arguments).
    int depth = 0;
    // Start of the last name component: "petal::Box<petal::Sprite>" becomes "Box<petal::Sprite>",
    // as separators at depth above 0 are passed over.
    size_t cut = 0;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>')
            --depth;
        else if (depth == 0 && name[i] == ':' && name[i + 1] == ':')
            cut = i + 2;
    }
    return name.substr(cut);
}

// ---- scene -----------------------------------------------------------------------------------

std::string Scene::screenName() const {
    return children().empty() ? typeName() : children().front()->typeName();
}

Scene::Scene() {
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    if (hasNodeServices()) setContentSize(nodeServices().designSize());
}

}  // namespace petal
