#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

namespace petal::test {
namespace {

using RenderTextureTest = RenderTest;

std::vector<DrawOp> opsOf(const std::vector<DrawCommand>& cmds) {
    std::vector<DrawOp> ops;
    for (const DrawCommand& c : cmds) ops.push_back(c.op);
    return ops;
}

// Every stroke of a frame into one surface reaches the renderer as one pass before the frame
// is drawn (one switch of target, however many strokes), each stamp where the brush stood when
// it was drawn.
TEST_F(RenderTextureTest, AFramesStrokesGoAsOnePassInTheirOrder) {
    writePng("brush.png", 8, 8);
    auto surface = RenderTexture::create(64, 32);
    ASSERT_NE(surface->texture(), nullptr);
    EXPECT_TRUE(surface->texture()->isRenderTarget());
    EXPECT_EQ(surface->contentSize(), Size(64, 32));

    auto brush = Sprite::create("brush.png");
    brush->setBlendFunc(BlendFunc::erase());
    surface->beginWithClear(0, 0, 0, 0);
    brush->setPosition(10, 12);
    surface->drawNode(brush.get());
    surface->end();
    surface->begin();  // a second stroke in the same frame
    brush->setPosition(20, 12);
    surface->drawNode(brush.get());
    surface->end();
    EXPECT_TRUE(backend_->flushes.empty()) << "nothing goes before the frame";
    engine().frame(1.0 / 60);

    ASSERT_EQ(backend_->flushes.size(), 1u);
    const auto& rec = backend_->flushes[0];
    EXPECT_EQ(opsOf(rec), (std::vector<DrawOp>{DrawOp::TargetBegin, DrawOp::TargetClear, DrawOp::Quad,
                                               DrawOp::Quad, DrawOp::TargetEnd}));
    EXPECT_EQ(rec[0].texture, surface->texture());
    EXPECT_EQ(rec[1].clearColor, (Color4F{0, 0, 0, 0}));
    EXPECT_EQ(rec[2].v[0].pos, Vec2(6, 8));
    EXPECT_EQ(rec[3].v[0].pos, Vec2(16, 8));
    EXPECT_EQ(rec[2].blend, BlendFunc::erase());

    // A clear drops what waited before it.
    surface->begin();
    surface->drawNode(brush.get());
    surface->end();
    surface->clear(0, 0, 0, 0);
    engine().frame(1.0 / 60);
    ASSERT_EQ(backend_->flushes.size(), 2u);
    EXPECT_EQ(opsOf(backend_->flushes[1]),
              (std::vector<DrawOp>{DrawOp::TargetBegin, DrawOp::TargetClear, DrawOp::TargetEnd}));

    // Drawing outside begin/end records nothing, and a frame without drawing sends nothing.
    surface->drawNode(brush.get());
    engine().frame(1.0 / 60);
    EXPECT_EQ(backend_->flushes.size(), 2u);
    surface->begin();
    surface->end();
    engine().frame(1.0 / 60);
    ASSERT_EQ(backend_->flushes.size(), 3u);
    EXPECT_EQ(opsOf(backend_->flushes[2]), (std::vector<DrawOp>{DrawOp::TargetBegin, DrawOp::TargetEnd}));
}

// A surface drawn into another goes to the renderer first, so the other shows it as it was then;
// reading a surface back sees every stroke; a surface destroyed takes its waiting strokes along.
TEST_F(RenderTextureTest, SurfacesDrawnIntoEachOtherKeepTheirOrder) {
    writePng("brush.png", 4, 4);
    auto brush = Sprite::create("brush.png");
    auto a = RenderTexture::create(16, 16);
    auto b = RenderTexture::create(16, 16);
    a->begin();
    a->drawNode(brush.get());
    a->end();
    b->begin();
    b->drawNode(a.get());
    b->end();
    ASSERT_EQ(backend_->flushes.size(), 1u);
    EXPECT_EQ(backend_->flushes[0][0].texture, a->texture());
    a->begin();
    a->drawNode(brush.get());
    a->end();
    ASSERT_EQ(backend_->flushes.size(), 2u);
    EXPECT_EQ(backend_->flushes[1][0].texture, b->texture());
    EXPECT_EQ(backend_->flushes[1][1].texture, a->texture()) << "b drew a's picture";

    backend_->targetPixels = makeImage(16, 16, [](int, int) { return Color4B{1, 2, 3, 255}; });
    ASSERT_TRUE(a->saveToFile(session_->writableDir() + "a.png"));
    ASSERT_EQ(backend_->flushes.size(), 3u) << "a's stroke goes before it is read";
    EXPECT_EQ(backend_->flushes[2][0].texture, a->texture());

    b->begin();
    b->drawNode(brush.get());
    b->end();
    b.reset();
    engine().frame(1.0 / 60);
    EXPECT_EQ(backend_->flushes.size(), 3u);
}

TEST_F(RenderTextureTest, ShowsItsSurfaceUprightWhereItStandsThenItsChildren) {
    writePng("dot.png", 2, 2);
    auto surface = RenderTexture::create(64, 32);
    surface->setPosition(100, 100);  // centred there
    surface->addChild(Sprite::create("dot.png"));
    const auto cmds = drawCommands(*surface);
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].texture, surface->texture());
    EXPECT_EQ(cmds[0].v[0].pos, Vec2(68, 84));
    EXPECT_EQ(cmds[0].v[2].pos, Vec2(132, 116));
    EXPECT_EQ(cmds[0].v[0].uv, Vec2(0, 1));  // bottom-left shows the bottom row
    EXPECT_EQ(cmds[1].texture, engine().textures().get("dot.png"));
}

TEST_F(RenderTextureTest, SavesTheSurfaceAsAnUprightPngWithAlpha) {
    // Upright: the top row red and opaque, the bottom row half-transparent green (premultiplied).
    backend_->targetPixels = makeImage(4, 2, [](int, int y) {
        return y == 0 ? Color4B{255, 0, 0, 255} : Color4B{0, 64, 0, 128};
    });
    auto surface = RenderTexture::create(4, 2);
    const std::string path = session_->writableDir() + "shot.png";
    ASSERT_TRUE(surface->saveToFile(path));
    EXPECT_EQ(backend_->reads, 1);
    const Image back = decodePng(path);
    ASSERT_EQ(back.width, 4);
    ASSERT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels[0], 255);
    EXPECT_EQ(back.pixels[3], 255);
    const uint8_t* bottom = &back.pixels[4 * 4];
    EXPECT_NEAR(bottom[1], 64, 1);
    EXPECT_EQ(bottom[3], 128);

    EXPECT_FALSE(surface->saveToFile(session_->writableDir() + "no/such/dir/shot.png"));
    EXPECT_EQ(log_->count("no/such/dir/shot.png"), 1u);
}

}  // namespace
}  // namespace petal::test
