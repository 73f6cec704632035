// Bounding boxes and node/world conversions, as hit tests use them.
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "tests/engine/scene/EngineFixture.h"

using namespace petal;
using enginetest::EngineFixture;

namespace {

// Checks the box a node reports in its parent's space, and the conversions between node and world
// space, against rectangles and points worked out by hand. The tests build small trees on the
// fixture's running scene, then set size, anchor, position, scale and rotation and read the result
// without running a frame, so a transform has to be current as soon as a setter returns. Hit
// checks convert a world point into the parent's space first, because a bounding box is given in
// the parent's coordinates and not in the node's own.
class NodeGeometry : public EngineFixture {};

void expectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.minX(), want.minX(), 1e-3f) << what;
    EXPECT_NEAR(got.minY(), want.minY(), 1e-3f) << what;
    EXPECT_NEAR(got.size.width, want.size.width, 1e-3f) << what;
    EXPECT_NEAR(got.size.height, want.size.height, 1e-3f) << what;
}

// The position says where the anchor goes, and scale and rotation work about that point. In the
// row scaled by 2 and 0.5 the size becomes 200 x 25, so the box starts at 200 - 100 = 100 and 300
// - 12.5 = 287.5. In the quarter turn about the corner the 100 long edge swings from pointing
// right to pointing down, so the box covers x 200 to 250 and y 200 to 300.
TEST_F(NodeGeometry, BoundingBoxTable) {
    struct Case {
        const char* what;
        Vec2 anchor;
        float sx, sy, rotation;
        Rect box;
    };
    // A 100 x 50 node at (200, 300).
    const Case cases[] = {
        {"anchor bottom-left", {0, 0}, 1, 1, 0, {200, 300, 100, 50}},
        {"centred", {0.5f, 0.5f}, 1, 1, 0, {150, 275, 100, 50}},
        {"scaled about the anchor", {0.5f, 0.5f}, 2, 0.5f, 0, {100, 287.5f, 200, 25}},
        {"mirrored: same box", {0.5f, 0.5f}, -1, 1, 0, {150, 275, 100, 50}},
        {"mirrored with a corner anchor", {0, 0}, -1, 1, 0, {100, 300, 100, 50}},
        {"quarter turn clockwise", {0.5f, 0.5f}, 1, 1, 90, {175, 250, 50, 100}},
        {"quarter turn about the corner", {0, 0}, 1, 1, 90, {200, 200, 50, 100}},
        {"half turn", {0.5f, 0.5f}, 1, 1, 180, {150, 275, 100, 50}},
    };
    Node* n = add();
    n->setContentSize({100, 50});
    n->setPosition(200, 300);
    // One node serves all rows, so each row has to set anchor, scale and rotation again; size and
    // position carry over.
    for (const Case& c : cases) {
        n->setAnchorPoint(c.anchor);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        expectRect(n->boundingBox(), c.box, c.what);
    }
}

TEST_F(NodeGeometry, ScaleZeroContainsNothingAndVisibilityDoesNotMatter) {
    Node* n = add();
    n->setContentSize({100, 100});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(50, 50);
    n->setVisible(false);
    // boundingBox ignores visibility, so a hit test that wants to pass over hidden nodes has to
    // check for that itself.
    EXPECT_TRUE(n->boundingBox().containsPoint({50, 50}));
    n->setScale(0.f);
    // The collapsed box is the single point (50, 50), the very point asked for, so a box without
    // area must refuse even its own origin.
    EXPECT_FALSE(n->boundingBox().containsPoint({50, 50}));
    EXPECT_FALSE(n->boundingBox().containsPoint(n->position()));
    // One flat axis is enough: this box is 0 wide and still 100 high.
    n->setScale(0.f, 1.f);
    EXPECT_FALSE(n->boundingBox().containsPoint({50, 50}));
}

TEST_F(NodeGeometry, NodeInsideAScaledLayer) {
    auto* layer = add(std::make_unique<Layer>());
    const Size design = layer->contentSize();
    layer->setScale(0.5f);  // about the canvas centre
    Node* button = layer->addChild(std::make_unique<Node>());
    button->setContentSize({40, 40});
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(100, 100);

    const Vec2 centre{design.width / 2, design.height / 2};
    const Vec2 world = button->convertToWorldSpace({20, 20});
    // (20, 20) is the button's anchor, which lies at (100, 100) in the layer, and the layer's
    // scale halves its distance to the centre. Were the centre at x = 384, the result would be 384
    // - 284 * 0.5 = 242.
    EXPECT_NEAR(world.x, centre.x + (100 - centre.x) * 0.5f, 1e-3f);
    EXPECT_NEAR(world.y, centre.y + (100 - centre.y) * 0.5f, 1e-3f);

    // A touch on the button's drawn centre, converted into the layer, hits its box; a touch
    // where the unscaled button would be does not.
    EXPECT_TRUE(button->boundingBox().containsPoint(layer->convertToNodeSpace(world)));
    // Undoing the half scale doubles the distance to the centre: with a centre at x = 384, 100
    // becomes 384 - 568 = -184, outside the box's 80 to 120.
    EXPECT_FALSE(button->boundingBox().containsPoint(layer->convertToNodeSpace({100, 100})));
}

TEST_F(NodeGeometry, ConversionsAreInversesThroughAChain) {
    Node* a = add();
    a->setPosition(30, 40);
    a->setRotation(25);
    a->setScale(1.5f, 0.75f);
    Node* b = a->addChild(std::make_unique<Node>());
    b->setContentSize({60, 20});
    b->setAnchorPoint({0.3f, 0.8f});
    b->setPosition(-10, 70);
    b->setRotation(-140);
    b->setScale(-2.f, 1.f);
    Node* c = b->addChild(std::make_unique<Node>());
    c->setIgnoreAnchorForPosition(true);
    c->setContentSize({10, 10});
    c->setAnchorPoint({0.5f, 0.5f});
    c->setPosition(5, 5);
    c->setRotation(77);
    for (Vec2 p : {Vec2{0, 0}, Vec2{384, 512}, Vec2{-50, 900}, Vec2{767, 1}}) {
        const Vec2 back = c->convertToWorldSpace(c->convertToNodeSpace(p));
        EXPECT_NEAR(back.x, p.x, 2e-3f);
        EXPECT_NEAR(back.y, p.y, 2e-3f);
    }
    const Vec2 local{3, 4};
    // The innermost transform goes first: c into b, b into a, a into the scene. The result can
    // equal the world point only because the scene adds no transform of its own.
    const Vec2 viaParents = a->nodeToParentTransform().apply(
        b->nodeToParentTransform().apply(c->nodeToParentTransform().apply(local)));
    const Vec2 world = c->convertToWorldSpace(local);
    EXPECT_NEAR(world.x, viaParents.x, 1e-3f);
    EXPECT_NEAR(world.y, viaParents.y, 1e-3f);
}

TEST_F(NodeGeometry, ConvertingIntoACollapsedNodeHitsNothing) {
    auto* popup = add(std::make_unique<Layer>());
    popup->setScale(0.f);
    Node* button = popup->addChild(std::make_unique<Node>());
    button->setContentSize({2000, 2000});
    button->setPosition(-1000, -1000);
    // A zero scale has no inverse, so the converted point has to be one that even a 2000 x 2000
    // box does not contain.
    EXPECT_FALSE(button->boundingBox().containsPoint(popup->convertToNodeSpace({384, 512})));
}

}  // namespace
