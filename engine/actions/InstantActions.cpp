/*
 * Actions that do their whole work in a single perform() call: run a callback, or place, show,
 * hide or remove the target node. They keep only their constructor arguments, so a clone is simply
 * built from the same values.
 */
#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

namespace petal {

namespace {

class CallFunc final : public InstantAction {
public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    void perform() override {
        // Calling an empty std::function would throw, so an action made without a callback does
        // nothing.
        if (fn_) fn_();
    }
    // Copies the callable with its captures; pointers captured in it still refer to the same
    // objects.
    std::unique_ptr<Action> clone() const override { return std::make_unique<CallFunc>(fn_); }

private:
    std::function<void()> fn_;
};

class Place final : public InstantAction {
public:
    explicit Place(Vec2 p) : p_(p) {}
    void perform() override { target_->setPosition(p_); }
    std::unique_ptr<Action> clone() const override { return std::make_unique<Place>(p_); }

private:
    Vec2 p_;
};

class SetVisible final : public InstantAction {
public:
    explicit SetVisible(bool v) : v_(v) {}
    void perform() override { target_->setVisible(v_); }
    std::unique_ptr<Action> clone() const override { return std::make_unique<SetVisible>(v_); }

private:
    bool v_;
};

class RemoveSelf final : public InstantAction {
public:
    // Removing the node may stop the action that is running this step, so nothing is touched after
    // the call.
    void perform() override { target_->removeFromParent(); }
    std::unique_ptr<Action> clone() const override { return std::make_unique<RemoveSelf>(); }
};

}  // namespace

ActionPtr callFunc(std::function<void()> fn) { return std::make_unique<CallFunc>(std::move(fn)); }
ActionPtr place(Vec2 position) { return std::make_unique<Place>(position); }
ActionPtr show() { return std::make_unique<SetVisible>(true); }
ActionPtr hide() { return std::make_unique<SetVisible>(false); }
ActionPtr removeSelf() { return std::make_unique<RemoveSelf>(); }

}  // namespace petal
