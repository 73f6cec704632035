// Ownership, drawing order and removal of nodes, including removal from inside callbacks.
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/render/DrawList.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "tests/engine/scene/EngineFixture.h"

using namespace petal;
using enginetest::EngineFixture;
using enginetest::Tracked;

namespace {

// Checks the order in which a parent keeps its children, how long a removed node lives, what
// becomes of its actions and timers, and which draw commands a visit gives. Removal detaches a
// node and stops its work at once, but destruction waits for the end of the frame, so a callback
// can remove the node it runs on and still use its pointer until it returns. Tracked nodes add to
// a counter owned by the test, which shows the frame they go in, while the engine's action and
// timer counts show whether anything stayed registered.
class NodeTree : public EngineFixture {};

std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* c : parent->children()) tags.push_back(c->tag());
    return tags;
}

TEST_F(NodeTree, ZOrderThenArrivalForTies) {
    Node* root = add();
    root->addChild(std::make_unique<Node>(), 0, 1);
    root->addChild(std::make_unique<Node>(), 0, 2);
    root->addChild(std::make_unique<Node>(), -1, 3);
    Node* four = root->addChild(std::make_unique<Node>(), 1, 4);
    root->addChild(std::make_unique<Node>(), 0, 5);
    // addChild takes the z-order, then the tag: 3 lies at -1, 4 at 1, and 1, 2 and 5 share 0 in
    // the order they came.
    EXPECT_EQ(tagsOf(root), (std::vector<int>{3, 1, 2, 5, 4}));
    // Changing the z-order places the node last among its new equals.
    four->setZOrder(0);
    // Tag 4 drops from 1 to 0 and lands behind 1, 2 and 5, which is where it already stood.
    EXPECT_EQ(tagsOf(root), (std::vector<int>{3, 1, 2, 5, 4}));
    // Coming back to 0 counts as a new arrival, so tag 1 ends up behind 2, 5 and 4 and does not
    // regain its old place.
    root->childByTag(1)->setZOrder(2);
    root->childByTag(1)->setZOrder(0);
    EXPECT_EQ(tagsOf(root), (std::vector<int>{3, 2, 5, 4, 1}));
    // Added without a z-order, a child keeps the one it already has.
    auto early = std::make_unique<Node>();
    early->setZOrder(-5);
    // The tag is set through the pointer addChild returns, since `early` is empty after the move.
    root->addChild(std::move(early))->setTag(6);
    EXPECT_EQ(tagsOf(root).front(), 6);
    // Removing one of several equals, then adding another equal and one in front of them all.
    root->removeChild(root->childByTag(5));
    root->addChild(std::make_unique<Node>(), 0, 7);
    root->addChild(std::make_unique<Node>(), -3, 8);
    // The z-orders are -5, -3 and -1 for 6, 8 and 3, then 0 for 2, 4, 1 and 7. Taking out 5 must
    // not disturb the arrival order of those that stay, nor let 7 slip in ahead of them.
    EXPECT_EQ(tagsOf(root), (std::vector<int>{6, 8, 3, 2, 4, 1, 7}));
}

TEST_F(NodeTree, ChildrenLeaveAfterTheirZOrderChanged) {
    // A child whose z-order changed took a later arrival number than where it stands among
    // its parent's children; each must still leave, and only itself.
    Node* root = add();
    std::vector<Node*> kids;
    for (int tag = 1; tag <= 6; ++tag) kids.push_back(root->addChild(std::make_unique<Node>(), 0, tag));
    kids[1]->setZOrder(3);
    kids[4]->setZOrder(-1);
    kids[1]->setZOrder(0);
    for (int tag : {2, 1, 6, 5}) {
        root->childByTag(tag)->removeFromParent();
        EXPECT_EQ(root->childByTag(tag), nullptr);
    }
    EXPECT_EQ(tagsOf(root), (std::vector<int>{3, 4}));
}

TEST_F(NodeTree, WorkGivenToARemovedNodeDiesWithIt) {
    // Removed, then given an action and a timer before the frame ends: both go with the node.
    int destroyed = 0, fired = 0;
    auto* n = add(std::make_unique<Tracked>(&destroyed));
    n->runAction(sequence(delayTime(0.05f), callFunc([&, n] {
                              n->removeFromParent();
                              n->runAction(repeatForever(callFunc([&] { ++fired; })));
                              n->scheduleOnce([&](float) { ++fired; }, 0.f, "late");
                          })));
    frames(4);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(engine().actions().totalCount(), 0u);
    EXPECT_EQ(engine().scheduler().timerCount(), 0u);
    frames(3);
    EXPECT_EQ(fired, 0);
}

TEST_F(NodeTree, RemovedNodeStopsAtOnceAndIsDestroyedAtFrameEnd) {
    int destroyed = 0;
    auto* n = add(std::make_unique<Tracked>(&destroyed));
    n->addChild(std::make_unique<Tracked>(&destroyed));
    Node* child = n->children().front();
    int fired = 0;
    n->runAction(moveBy(1.f, {10, 0}));
    child->runAction(delayTime(1.f));
    child->scheduleOnce([&](float) { ++fired; }, 0.5f, "t");

    // A clipping node's stencil is not a child, but it stops with its node too.
    auto* clip = n->addChild(std::make_unique<ClippingNode>(std::make_unique<Node>()));
    clip->stencil()->runAction(repeatForever(rotateBy(1.f, 90.f)));

    // From here on n and child are detached, and reading them is valid only because destruction
    // waits for the end of the next frame.
    n->removeFromParent();
    // The count covers the node's move, the child's delay and the stencil's endless rotation, so
    // the stop has to reach the whole subtree and the stencil too.
    EXPECT_EQ(engine().actions().totalCount(), 0u);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("t"));
    EXPECT_FALSE(n->isRunning());
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(scene()->childCount(), 0u);
    frames(1);
    // Two, because only n and its first child are Tracked; the clipping node and its stencil are
    // not counted.
    EXPECT_EQ(destroyed, 2);
    // Sixty frames go well past the timer's 0.5 s, so a timer left behind would have fired by the
    // next check.
    frames(60);
    EXPECT_EQ(fired, 0);
}

TEST_F(NodeTree, NodeRemovesItselfInsideItsOwnActionCallback) {
    int destroyed = 0;
    auto* n = add(std::make_unique<Tracked>(&destroyed));
    int after = 0;
    // The closing moveBy lasts 1 s, so the sequence cannot have run out by itself when the action
    // count is read as 0.
    n->runAction(sequence(delayTime(0.1f), callFunc([n] { n->removeFromParent(); }),
                          callFunc([&] { ++after; }), moveBy(1.f, {1, 1})));
    // 0.1 s is 6 frames: the delay ends in the sixth, the callback removes the node there, and the
    // node is destroyed as that same frame ends.
    frames(enginetest::EngineFixture::framesFor(0.1));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(after, 0) << "steps after the removal must not run";
    EXPECT_EQ(engine().actions().totalCount(), 0u);

    // A clipping stencil replaced from its own callback lives to the end of the frame too.
    auto* clip = add(std::make_unique<ClippingNode>(std::make_unique<Tracked>(&destroyed)));
    Node* old = clip->stencil();
    // setStencil takes the old stencil away while that stencil's own action is still running, so
    // the call on `old` after it relies on the delayed destruction.
    old->runAction(sequence(delayTime(0.1f), callFunc([clip, old] {
                                clip->setStencil(std::make_unique<Node>());
                                old->setVisible(false);  // still there until the frame ends
                            }),
                            callFunc([&] { ++after; })));
    frames(enginetest::EngineFixture::framesFor(0.1));
    // The counter goes from 1 to 2 for the replaced stencil; the new one is a plain node.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(after, 0);
    // The new stencil was set on a running node, so it must be running as well, though no addChild
    // was called for it.
    EXPECT_TRUE(clip->stencil()->isRunning());
}

TEST_F(NodeTree, NodeRemovesItsParentInsideItsOwnCallbacks) {
    int destroyed = 0;
    auto* parent = add(std::make_unique<Tracked>(&destroyed));
    auto* kid = parent->addChild(std::make_unique<Tracked>(&destroyed));
    auto* sibling = parent->addChild(std::make_unique<Tracked>(&destroyed));
    int siblingSteps = 0;
    sibling->runAction(repeatForever(callFunc([&] { ++siblingSteps; })));
    kid->runAction(sequence(delayTime(0.05f), callFunc([parent] { parent->removeFromParent(); })));
    // The kid's delay of 0.05 s ends in the third frame, and parent, kid and sibling are destroyed
    // together when it closes.
    frames(3);
    EXPECT_EQ(destroyed, 3);
    // The sibling steps once a frame. Whether it still gets its turn in the third frame depends on
    // the stepping order, so the count has an upper bound and no exact value. An action that
    // outlived the removal would bring it to 5 or 6 after three more frames.
    EXPECT_LE(siblingSteps, 3);
    frames(3);
    EXPECT_LE(siblingSteps, 3);

    // The same from a timer, with the timer's owner removing its grandparent.
    auto* top = add(std::make_unique<Tracked>(&destroyed));
    auto* mid = top->addChild(std::make_unique<Tracked>(&destroyed));
    auto* leaf = mid->addChild(std::make_unique<Tracked>(&destroyed));
    int ticks = 0;
    leaf->schedule(
        [&, top](float) {
            ++ticks;
            top->removeFromParent();
        },
        0.1f, "tick");
    // Due in the same frame as "tick" but scheduled after it, so its turn comes when leaf has
    // already been removed along with top.
    leaf->scheduleOnce([&](float) { ++ticks; }, 0.1f, "same-frame");
    frames(enginetest::EngineFixture::framesFor(0.1));
    EXPECT_EQ(destroyed, 6);
    EXPECT_EQ(ticks, 1) << "a later timer of a removed node must not fire in the same frame";
    EXPECT_EQ(engine().scheduler().timerCount(), 0u);
}

TEST_F(NodeTree, RemoveAllChildrenInsideAChildsCallback) {
    int destroyed = 0;
    Node* holder = add();
    for (int i = 0; i < 3; ++i) {
        auto* c = holder->addChild(std::make_unique<Tracked>(&destroyed));
        // The three callbacks are due in the same frame, and the first to run removes the nodes of
        // the others while their actions are still waiting for a turn.
        c->runAction(sequence(delayTime(0.f), callFunc([holder] { holder->removeAllChildren(); })));
    }
    frames(2);
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(holder->childCount(), 0u);
}

TEST_F(NodeTree, SceneDestroyedAfterItsEngineIsHarmless) {
    // Declared outside the block so that it outlives the inner engine: locals are destroyed in
    // reverse order, and the scene is left holding an action and a timer whose engine is gone.
    std::unique_ptr<Scene> orphan;
    {
        testsupport::TempDir dir;
        EngineConfig c;
        c.writableDir = dir.path();
        Engine inner(std::move(c));
        orphan = Scene::create();
        Node* n = orphan->addChild(std::make_unique<Node>());
        n->runAction(moveBy(1.f, {1, 0}));
        n->scheduleOnce([](float) {}, 1.f, "k");
    }
    orphan.reset();  // the inner engine is gone; this engine's managers know nothing of it
    EXPECT_EQ(engine().actions().totalCount(), 0u);
}

TEST_F(NodeTree, WorkAddedBeforeEnteringWaitsAndPauseHolds) {
    auto holder = std::make_unique<Node>();
    int fired = 0;
    holder->scheduleOnce([&](float) { ++fired; }, 0.5f, "t");
    holder->runAction(moveBy(0.5f, {30, 0}));
    // Sixty frames are twice the 0.5 s of the timer and the move, yet neither may advance while
    // the node is outside a running scene.
    frames(60);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(holder->position().x, 0.f);
    Node* n = scene()->addChild(std::move(holder));
    EXPECT_TRUE(n->isRunning());
    // Time counts from the moment of entering, so both need their full 30 frames and finish in the
    // last of them.
    frames(framesFor(0.5));
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(n->position().x, 30.f);

    // A paused node stays paused when it (re-)enters.
    auto other = std::make_unique<Node>();
    other->pause();
    other->runAction(moveBy(0.5f, {30, 0}));
    Node* o = scene()->addChild(std::move(other));
    frames(60);
    EXPECT_EQ(o->position().x, 0.f);
    // The second spent paused inside the scene does not count: the move starts from x = 0 here and
    // takes its whole 0.5 s.
    o->resume();
    frames(framesFor(0.5));
    EXPECT_FLOAT_EQ(o->position().x, 30.f);
}

TEST_F(NodeTree, VisitSkipsInvisibleAndCascadesOpacity) {
    auto* back = add(std::make_unique<LayerColor>(Color4B{255, 0, 0, 255}));
    back->setOpacity(128);
    auto* inner = back->addChild(std::make_unique<LayerColor>(Color4B{0, 255, 0, 128}, Size{10, 10}));
    auto* hidden = back->addChild(std::make_unique<LayerColor>(Color4B{0, 0, 255, 255}, Size{10, 10}));
    hidden->setVisible(false);
    hidden->addChild(std::make_unique<LayerColor>(Color4B{1, 1, 1, 255}, Size{10, 10}));
    // A negative z-order puts a child behind its parent's own image.
    back->addChild(std::make_unique<LayerColor>(Color4B{0, 0, 9, 255}, Size{10, 10}), -1);
    frames(1);
    const auto& cmds = engine().lastFrame().commands();
    // Of the five colour layers three are drawn: `hidden` is skipped together with its child,
    // although the child itself is visible.
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].v[0].color, (Color4B{0, 0, 9, 128}));
    EXPECT_EQ(cmds[1].v[0].color, (Color4B{255, 0, 0, 128}));
    // Opacity multiplies down the tree: 128 * 128 / 255 is 64. The other child has an alpha of 255
    // and so takes over its parent's 128.
    EXPECT_EQ(cmds[2].v[0].color, (Color4B{0, 255, 0, 64}));
    EXPECT_EQ(cmds[1].texture, nullptr);
    // Corners of the full-canvas layer, lower-left first.
    const Size design = engine().director().designSize();
    EXPECT_EQ(cmds[1].v[0].pos, (Vec2{0, 0}));
    EXPECT_EQ(cmds[1].v[2].pos, (Vec2{design.width, design.height}));

    back->setCascadeOpacity(false);
    inner->setOpacity(200);
    frames(1);
    // setOpacity replaced the alpha of 128 that came with the colour, and with cascading off the
    // parent's 128 no longer counts; with it on, the result would be about 100.
    EXPECT_EQ(engine().lastFrame().commands()[2].v[0].color.a, 200);
}

namespace game_like {
// Adds nothing of its own, so typeName has to work from the object's dynamic type and strip more
// than one level of namespace.
struct MenuLayer : Layer {};
}  // namespace game_like

TEST_F(NodeTree, TypeNameIsTheClassWithoutNamespace) {
    EXPECT_EQ(Node().typeName(), "Node");
    EXPECT_EQ(LayerColor().typeName(), "LayerColor");
    EXPECT_EQ(game_like::MenuLayer().typeName(), "MenuLayer");
    EXPECT_EQ(scene()->typeName(), "Scene");
}

TEST_F(NodeTree, LayerCoversTheCanvasAndScalesAboutItsCentre) {
    auto* layer = add(std::make_unique<Layer>());
    EXPECT_TRUE(layer->init());
    const Size design = engine().director().designSize();
    EXPECT_EQ(layer->contentSize(), design);
    EXPECT_EQ(layer->boundingBox(), Rect(0, 0, design.width, design.height));
    layer->setPosition(10, 20);
    // The position moves the lower-left corner, even though scaling works about the centre.
    EXPECT_EQ(layer->boundingBox().origin, (Vec2{10, 20}));
    layer->setPosition(0, 0);
    layer->setScale(0.5f);
    const Rect box = layer->boundingBox();
    // At half scale the layer keeps its midpoint and leaves a quarter of the canvas free on either
    // side.
    EXPECT_FLOAT_EQ(box.midX(), design.width / 2);
    EXPECT_FLOAT_EQ(box.midY(), design.height / 2);
    EXPECT_FLOAT_EQ(box.size.width, design.width / 2);
}

}  // namespace
