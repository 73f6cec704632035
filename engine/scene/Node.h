#pragma once
// The scene graph's base element. A parent owns its children; game code keeps plain pointers.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace petal {

class Action;
class Scene;
class DrawContext;

class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- hierarchy -------------------------------------------------------------------------
    // Hands the child over and returns the plain pointer that the caller keeps. Without a
    // z-order the child keeps its own (0 unless set before).
    static constexpr int kOwnZOrder = INT32_MIN;
    template <class T>
    T* addChild(std::unique_ptr<T> child, int zOrder = kOwnZOrder) {
        T* raw = child.get();
        adoptChild(std::unique_ptr<Node>(std::move(child)), zOrder);
        return raw;
    }
    template <class T>
    T* addChild(std::unique_ptr<T> child, int zOrder, int tag) {
        T* raw = addChild(std::move(child), zOrder);
        if (raw) raw->setTag(tag);
        return raw;
    }
    // Stops the node's actions, timers and listeners at once (and those of its subtree);
    // the node itself is destroyed at the end of the frame, so it may remove itself from
    // inside its own callback.
    void removeFromParent();
    void removeChild(Node* child);
    void removeAllChildren();
    Node* parent() const { return parent_; }
    // Children in drawing order (z-order, then arrival order for ties).
    const std::vector<Node*>& children() const;
    size_t childCount() const { return children_.size(); }
    Node* childByTag(int tag) const;
    Scene* scene() const;  // the scene this node belongs to, or null

    // ---- placement -------------------------------------------------------------------------
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) {
        position_ = p;
        transformStale_ = true;
    }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) {
        anchor_ = a;
        transformStale_ = true;
    }
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size s) {
        contentSize_ = s;
        transformStale_ = true;
    }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    float scale() const { return scaleX_; }  // the x scale, for uniformly scaled nodes
    void setScale(float s) {
        setScaleX(s);
        setScaleY(s);
    }
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    void setScaleX(float s) {
        scaleX_ = s;
        transformStale_ = true;
    }
    void setScaleY(float s) {
        scaleY_ = s;
        transformStale_ = true;
    }
    float rotation() const { return rotation_; }  // degrees, clockwise positive
    void setRotation(float degrees) {
        rotation_ = degrees;
        transformStale_ = true;
    }
    // Layers and scenes place their lower-left corner at the position but still scale and
    // rotate about their anchor.
    bool ignoresAnchorForPosition() const { return ignoreAnchorForPosition_; }
    void setIgnoreAnchorForPosition(bool v) {
        ignoreAnchorForPosition_ = v;
        transformStale_ = true;
    }

    // ---- appearance ------------------------------------------------------------------------
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    Color3B color() const { return color_; }
    virtual void setColor(Color3B c) { color_ = c; }
    bool cascadesOpacity() const { return cascadeOpacity_; }
    void setCascadeOpacity(bool v) { cascadeOpacity_ = v; }

    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    int zOrder() const { return zOrder_; }
    void setZOrder(int z);
    // Order of arrival among the parent's children; a node whose z-order changes counts as
    // arriving anew, so it goes last among its new equals.
    uint64_t arrivalOrder() const { return arrival_; }

    // ---- actions ---------------------------------------------------------------------------
    Action* runAction(std::unique_ptr<Action>&& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* actionByTag(int tag) const;
    size_t numberOfRunningActions() const;

    // ---- timers ----------------------------------------------------------------------------
    using TimerCallback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    // Fires once, delay seconds from now. A key already in use replaces the old timer.
    void scheduleOnce(TimerCallback cb, float delay, std::string key);
    // Fires after `delay`, then every `interval`, `repeat` more times (kRepeatForever: endless).
    // Each due time is the previous due time plus the interval, so it never drifts.
    void schedule(TimerCallback cb, float interval, unsigned repeat, float delay, std::string key);
    void schedule(TimerCallback cb, float interval, std::string key) {
        schedule(std::move(cb), interval, kRepeatForever, interval, std::move(key));
    }
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllTimers();
    // Per-frame update: calls update(dt) every frame before timers and actions.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }

    // ---- life cycle ------------------------------------------------------------------------
    // Pausing a node pauses its own actions, timers and listeners; resume continues them.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // True while the node is part of the running scene (between onEnter and onExit).
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops actions, timers and listeners of this node and its subtree (nodes that own helpers
    // outside their children, such as a clipping stencil, extend it).
    virtual void cleanup();

    // ---- geometry --------------------------------------------------------------------------
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    // Content rectangle through the node's transform, in the parent's space. Visibility plays no part.
    Rect boundingBox() const;

    // ---- drawing ---------------------------------------------------------------------------
    // Visits this node and its children in drawing order; invisible nodes are skipped. Children
    // with a negative z-order lie behind the node's own image, the others in front of it (lowest
    // z first). Displayed opacity is the node's opacity times its parent's displayed opacity
    // while the parent cascades opacity.
    void visit(DrawContext& ctx, const AffineTransform& parentWorld, uint8_t parentOpacity);
    // Emits this node's own draw commands. `world` maps content space to canvas space.
    virtual void draw(DrawContext& ctx, const AffineTransform& world, uint8_t displayedOpacity);
    // Class name for dumps and journals ("Sprite", "Label", or the game's own layer classes).
    std::string typeName() const;

protected:
    // Draws the node's own image among its children in drawing order (see visit). Subclasses
    // that draw helper nodes kept outside the children (a clipping stencil) override it; they
    // forward onEnter and onExit to those helpers themselves.
    virtual void visitChildren(DrawContext& ctx, const AffineTransform& world, uint8_t displayedOpacity,
                               uint8_t childOpacity);

private:
    void adoptChild(std::unique_ptr<Node> child, int zOrder);
    void sortChildrenIfNeeded() const;
    std::vector<Node*>::iterator findOwnChild(const Node* child);
    void removeChildAt(std::vector<Node*>::iterator it);
    void pauseOwnWork();
    void resumeOwnWork();
    void dropOwnWork();  // this node's actions, timers and listeners (not its children's)

    Node* parent_ = nullptr;
    // Owned, in the order they were added. Plain pointers, so taking one out moves the rest
    // as a block of memory: a shower of drops leaves a few hundred siblings every second.
    std::vector<Node*> children_;
    mutable std::vector<Node*> ordered_;
    mutable bool orderDirty_ = false;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f, rotation_ = 0.f;
    bool ignoreAnchorForPosition_ = false;
    // nodeToParentTransform, kept until one of the values above changes: most nodes stand
    // still while they are drawn and looked at frame after frame.
    mutable AffineTransform transform_;
    mutable bool transformStale_ = true;
    bool visible_ = true;
    bool cascadeOpacity_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    int tag_ = -1;
    int zOrder_ = 0;
    uint64_t arrival_ = 0;      // place among the parent's children, for z-order ties
    uint64_t nextArrival_ = 0;  // next arrival number handed to a child
    bool running_ = false;
    bool paused_ = false;
    bool ranActions_ = false;  // some action was run on this node: only then is there any to ask about
    bool ownWork_ =
        false;  // it may have actions or timers: set by running or scheduling any, cleared by dropping them
    // Some input listener was given this node (most nodes never get one): set by the engine's
    // dispatcher, cleared by dropping the node's work.
    bool listened_ = false;
    bool leaving_ = false;  // removed from its parent for good: exiting, its work is dropped, not paused
    friend class EventDispatcher;
};

// A scene is the root of a tree; the director owns the running one.
class Scene : public Node {
public:
    Scene();
    static std::unique_ptr<Scene> create() { return std::make_unique<Scene>(); }
    // The screen it shows, as the journal, the autoplayer and the frame figures name it: the
    // type of its first child (the screen's own layer), or its own when it has none.
    std::string screenName() const;
};

}  // namespace petal
