#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/ClippingNode.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

namespace petal::test {
namespace {

using SpriteDrawTest = RenderTest;

void expectVec(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

TEST_F(SpriteDrawTest, RotatedMirroredSpriteEmitsOneQuadWithMovedCornersAndSwappedUvs) {
    writePng("box.png", 40, 20);
    auto sprite = Sprite::create("box.png");
    sprite->setPosition(100, 100);
    sprite->setRotation(90);  // clockwise
    sprite->setFlippedX(true);
    sprite->setColor({255, 128, 0});
    sprite->setBlendFunc(BlendFunc::erase());

    const auto cmds = drawCommands(*sprite);
    ASSERT_EQ(cmds.size(), 1u);
    const DrawCommand& q = cmds[0];
    EXPECT_EQ(q.op, DrawOp::Quad);
    EXPECT_EQ(q.texture, sprite->texture());
    EXPECT_EQ(q.blend, BlendFunc::erase());
    // Corners bl, br, tr, tl of the 40x20 image about its centre, turned a quarter clockwise.
    const Vec2 pos[4] = {{90, 120}, {90, 80}, {110, 80}, {110, 120}};
    // Mirrored: the left edge of the quad shows the right edge of the image.
    const Vec2 uv[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        expectVec(q.v[i].pos, pos[i], "corner");
        expectVec(q.v[i].uv, uv[i], "uv");
        EXPECT_EQ(q.v[i].color, (Color4B{255, 128, 0, 255}));
    }
    // Mirroring changes the texture coordinates only, never the box.
    EXPECT_EQ(sprite->contentSize(), Size(40, 20));
}

TEST_F(SpriteDrawTest, OpacityCascadesFromParentToSprite) {
    writePng("dot.png", 4, 4);
    Node parent;
    parent.setOpacity(128);
    Sprite* child = parent.addChild(Sprite::create("dot.png"));
    child->setOpacity(128);
    const auto cmds = drawCommands(parent);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_NEAR(cmds[0].v[0].color.a, 64, 1);

    parent.setCascadeOpacity(false);
    EXPECT_EQ(drawCommands(parent)[0].v[0].color.a, 128);
}

TEST_F(SpriteDrawTest, ClippingNodeWrapsStencilAndContentInClipCommands) {
    writePng("mask.png", 10, 10);
    writePng("content.png", 30, 30);
    auto clip = ClippingNode::create(Sprite::create("mask.png"));
    clip->setPosition(50, 60);
    clip->setAlphaThreshold(0.5f);
    clip->addChild(Sprite::create("content.png"));
    Node* stencil = clip->stencil();
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(clip->childCount(), 1u);  // the stencil is not a child

    const auto cmds = drawCommands(*clip);
    ASSERT_EQ(cmds.size(), 5u);
    EXPECT_EQ(cmds[0].op, DrawOp::ClipBegin);
    EXPECT_EQ(cmds[1].op, DrawOp::Quad);
    EXPECT_EQ(cmds[1].texture, static_cast<Sprite*>(stencil)->texture());
    expectVec(cmds[1].v[0].pos, {45, 55}, "stencil in the clipping node's space");
    EXPECT_EQ(cmds[2].op, DrawOp::ClipContent);
    EXPECT_FLOAT_EQ(cmds[2].alphaThreshold, 0.5f);
    EXPECT_FALSE(cmds[2].inverted);
    EXPECT_EQ(cmds[3].op, DrawOp::Quad);
    expectVec(cmds[3].v[0].pos, {35, 45}, "content");
    EXPECT_EQ(cmds[4].op, DrawOp::ClipEnd);

    clip->setVisible(false);
    EXPECT_TRUE(drawCommands(*clip).empty());
}

TEST_F(SpriteDrawTest, BarShowsTheFilledPartOfTheSpriteWithMatchingUvs) {
    writePng("bar.png", 100, 20);
    struct Case {
        Vec2 midpoint, rate;
        float percent;
        float x0, x1, y0, y1;  // shown part, in points of the 100x20 sprite
    };
    const Case cases[] = {
        {{0, 1}, {1, 0}, 50, 0, 50, 0, 20},         // fills from the left
        {{0.5f, 0.5f}, {1, 0}, 50, 25, 75, 0, 20},  // grows from the middle
        {{1, 0}, {1, 0}, 25, 75, 100, 0, 20},       // fills from the right
        {{0, 0}, {0, 1}, 50, 0, 100, 0, 10},        // fills upwards
    };
    for (const Case& c : cases) {
        auto bar = ProgressTimer::create(Sprite::create("bar.png"));
        bar->setType(ProgressType::Bar);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percent);
        bar->setPosition(50, 10);  // content rectangle on (0,0)-(100,20)
        const auto cmds = drawCommands(*bar);
        ASSERT_EQ(cmds.size(), 1u);
        const DrawCommand& q = cmds[0];
        expectVec(q.v[0].pos, {c.x0, c.y0}, "bl");
        expectVec(q.v[2].pos, {c.x1, c.y1}, "tr");
        expectVec(q.v[0].uv, {c.x0 / 100, 1 - c.y0 / 20}, "bl uv");
        expectVec(q.v[2].uv, {c.x1 / 100, 1 - c.y1 / 20}, "tr uv");
    }
    auto empty = ProgressTimer::create(Sprite::create("bar.png"));
    empty->setType(ProgressType::Bar);
    EXPECT_TRUE(drawCommands(*empty).empty());
}

TEST_F(SpriteDrawTest, RadialSweepCoversItsShareOfASquare) {
    writePng("dial.png", 64, 64);
    auto dial = ProgressTimer::create(Sprite::create("dial.png"));
    dial->setPosition(32, 32);
    for (float percent : {12.5f, 25.f, 60.f, 100.f}) {
        dial->setPercentage(percent);
        double area = 0;
        for (const DrawCommand& q : drawCommands(*dial)) {
            // The two triangles (v0, v1, v2) and (v0, v2, v3).
            auto tri = [](Vec2 a, Vec2 b, Vec2 c) {
                return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
            };
            area += tri(q.v[0].pos, q.v[1].pos, q.v[2].pos) + tri(q.v[0].pos, q.v[2].pos, q.v[3].pos);
        }
        // About the centre of a square, the area is linear in the angle only at multiples of
        // 45 degrees; 60 % lies between 50 % and 62.5 %.
        const double share = area / (64.0 * 64.0);
        if (percent == 25.f) {
            // A quarter sweep clockwise from straight up is the top-right quadrant.
            for (const DrawCommand& q : drawCommands(*dial))
                for (const Vertex& v : q.v) {
                    EXPECT_GE(v.pos.x, 32 - 1e-3);
                    EXPECT_GE(v.pos.y, 32 - 1e-3);
                }
        }
        if (percent == 60.f) {
            EXPECT_GT(share, 0.5);
            EXPECT_LT(share, 0.625);
        } else {
            EXPECT_NEAR(share, percent / 100.0, 1e-4) << percent;
        }
    }
}

}  // namespace
}  // namespace petal::test
