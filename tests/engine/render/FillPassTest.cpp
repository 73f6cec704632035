// The fill pass without a GPU: what it measures of an image's pixels, and the list it sends for
// a list in (opaque quads unblended, transparent margins cut off, what cannot show left out).
#include "engine/render/FillPass.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/Images.h"

namespace petal::test {
namespace {

using testsupport::makeImage;

constexpr Color4B kOpaque{200, 100, 50, 255}, kHalf{100, 50, 25, 128}, kNone{0, 0, 0, 0};

// A 10 x 8 image: opaque on columns 2..5 and rows 1..4, transparent around.
Image margined() {
    return makeImage(10, 8,
                     [](int x, int y) { return x >= 2 && x <= 5 && y >= 1 && y <= 4 ? kOpaque : kNone; });
}

TEST(FillPass, CoverageIsTheBoxOfVisibleTexelsGrownByOne) {
    struct Case {
        const char* name;
        Image image;
        bool opaque, empty;
        float u0, v0, u1, v1;
    };
    const std::vector<Case> cases = {
        {"opaque", makeImage(4, 4, [](int, int) { return kOpaque; }), true, false, 0, 0, 1, 1},
        {"translucent", makeImage(4, 4, [](int, int) { return kHalf; }), false, false, 0, 0, 1, 1},
        {"margins", margined(), false, false, 1 / 10.f, 0, 7 / 10.f, 6 / 8.f},
        {"nothing", makeImage(4, 4, [](int, int) { return kNone; }), false, true, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        const ImageCoverage cov = measureCoverage(c.image);
        EXPECT_TRUE(cov.known) << c.name;
        EXPECT_EQ(cov.opaque, c.opaque) << c.name;
        EXPECT_EQ(cov.empty, c.empty) << c.name;
        if (c.empty) continue;
        EXPECT_FLOAT_EQ(cov.u0, c.u0) << c.name;
        EXPECT_FLOAT_EQ(cov.v0, c.v0) << c.name;
        EXPECT_FLOAT_EQ(cov.u1, c.u1) << c.name;
        EXPECT_FLOAT_EQ(cov.v1, c.v1) << c.name;
    }
    EXPECT_FALSE(measureCoverage(Image{}).known);
}

class FillPassList : public ::testing::Test {
protected:
    FillPassList() {
        opaque_.setImage(makeImage(4, 4, [](int, int) { return kOpaque; }));
        margins_.setImage(margined());
        nothing_.setImage(makeImage(4, 4, [](int, int) { return kNone; }));
        target_.setRenderTarget(true);
        // A 100 x 100 canvas on 200 x 200 pixels.
        window_.sx = window_.sy = 2.f;
        window_.originY = 200.f;
        window_.viewX1 = window_.viewY1 = 200.f;
    }
    // A quad over the canvas rectangle, its image whole, as a sprite draws it.
    DrawCommand quad(const Texture* t, Rect r, Color4B colour = {255, 255, 255, 255},
                     BlendFunc blend = BlendFunc::alphaPremultiplied()) {
        DrawList list;
        list.quad(t, AffineTransform(), r, Rect(0, 0, 1, 1), colour, blend);
        return list.commands().front();
    }
    static DrawCommand op(DrawOp o) {
        DrawCommand c;
        c.op = o;
        return c;
    }
    std::vector<DrawCommand> sent(const std::vector<DrawCommand>& in, bool onWindow = true) {
        std::vector<DrawCommand> out;
        counts_ = planFill(in, cache_, onWindow ? &window_ : nullptr, out);
        return out;
    }

    Texture opaque_{1, "opaque.png", 4, 4}, margins_{2, "margins.png", 10, 8},
        nothing_{3, "nothing.png", 4, 4};
    Texture target_{4, "", 50, 50};
    CoverageCache cache_;
    WindowPixels window_;
    FillCounts counts_;
};

TEST_F(FillPassList, OnlyWhollyOpaqueQuadsUnderOverBlendsAreSentUnblended) {
    struct Case {
        const char* name;
        DrawCommand quad;
        bool replaced;
    };
    const Rect r(10, 10, 20, 20);
    const std::vector<Case> cases = {
        {"opaque image", quad(&opaque_, r), true},
        {"opaque colour", quad(nullptr, r, kOpaque), true},
        {"straight-alpha blend", quad(&opaque_, r, {255, 255, 255, 255}, BlendFunc::alphaNonPremultiplied()),
         true},
        {"faded", quad(&opaque_, r, {255, 255, 255, 254}), false},
        {"additive", quad(&opaque_, r, {255, 255, 255, 255}, BlendFunc::additive()), false},
        {"image with margins", quad(&margins_, r), false},
        {"render target", quad(&target_, r), false},
    };
    for (const Case& c : cases) {
        const std::vector<DrawCommand> out = sent({c.quad}, false);
        ASSERT_EQ(out.size(), 1u) << c.name;
        EXPECT_EQ(out[0].blend == kReplaceBlend, c.replaced) << c.name;
        EXPECT_EQ(out[0].blend == c.quad.blend, !c.replaced) << c.name;
    }
}

TEST_F(FillPassList, AQuadIsCutToItsImagesVisibleBoxWithItsTextureCoordinates) {
    // 100 x 80 points for the 10 x 8 image: ten points a texel. The box (texels 1..6 x 0..5)
    // spans x 10..70 and, y up, 40..100.
    const std::vector<DrawCommand> out = sent({quad(&margins_, Rect(0, 20, 100, 80), kHalf)}, false);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(counts_.trimmed, 1);
    const Vec2 pos[4] = {{10, 40}, {70, 40}, {70, 100}, {10, 100}};
    const Vec2 uv[4] = {{.1f, .75f}, {.7f, .75f}, {.7f, 0}, {.1f, 0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(out[0].v[k].pos.x, pos[k].x, 1e-3) << k;
        EXPECT_NEAR(out[0].v[k].pos.y, pos[k].y, 1e-3) << k;
        EXPECT_NEAR(out[0].v[k].uv.x, uv[k].x, 1e-6) << k;
        EXPECT_NEAR(out[0].v[k].uv.y, uv[k].y, 1e-6) << k;
        EXPECT_EQ(out[0].v[k].color, kHalf);
    }

    // Mirrored (texture coordinates run right to left) and turned a quarter: the same texels
    // are kept, each corner still on its texture coordinate.
    DrawList turned;
    turned.quad(&margins_, AffineTransform::rotationClockwise(90.f), Rect(0, 0, 100, 80), Rect(1, 0, -1, 1),
                kOpaque, BlendFunc::alphaPremultiplied());
    const DrawCommand& in = turned.commands().front();
    const std::vector<DrawCommand> cut = sent({in}, false);
    ASSERT_EQ(cut.size(), 1u);
    for (int k = 0; k < 4; ++k) {
        // Where the cut corner's texture coordinate lies on the listed quad.
        const float s = (cut[0].v[k].uv.x - in.v[0].uv.x) / (in.v[1].uv.x - in.v[0].uv.x);
        const float t = (cut[0].v[k].uv.y - in.v[0].uv.y) / (in.v[3].uv.y - in.v[0].uv.y);
        const Vec2 expected = in.v[0].pos + (in.v[1].pos - in.v[0].pos) * s + (in.v[3].pos - in.v[0].pos) * t;
        EXPECT_NEAR(cut[0].v[k].pos.x, expected.x, 1e-3) << k;
        EXPECT_NEAR(cut[0].v[k].pos.y, expected.y, 1e-3) << k;
        EXPECT_GE(cut[0].v[k].uv.x, .1f - 1e-6f);
        EXPECT_LE(cut[0].v[k].uv.x, .7f + 1e-6f);
    }
}

TEST_F(FillPassList, WhatDrawsNothingIsLeftOutUnlessItsBlendStillChangesPixels) {
    const Rect r(10, 10, 20, 20);
    const BlendFunc multiply{BlendFactor::DstColor, BlendFactor::Zero};
    // A texture window wholly in the transparent margin.
    DrawList corner;
    corner.quad(&margins_, AffineTransform(), r, Rect(.8f, .8f, .2f, .2f), kOpaque,
                BlendFunc::alphaPremultiplied());
    const std::vector<DrawCommand> out =
        sent({quad(&nothing_, r), quad(&opaque_, r, kNone), quad(nullptr, r, kNone, BlendFunc::additive()),
              corner.commands().front(), quad(&nothing_, r, kOpaque, multiply)},
             false);
    EXPECT_EQ(counts_.emptied, 4);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].blend, multiply);
}

TEST_F(FillPassList, StencilsAreSentAsListed) {
    DrawCommand content = op(DrawOp::ClipContent);
    content.alphaThreshold = 1.f;  // the stencil's shape counts, margins and all
    const std::vector<DrawCommand> in = {op(DrawOp::ClipBegin),
                                         quad(&margins_, Rect(0, 0, 50, 50)),
                                         quad(&nothing_, Rect(0, 0, 50, 50)),
                                         content,
                                         quad(&margins_, Rect(0, 0, 50, 50)),
                                         op(DrawOp::ClipEnd)};
    const std::vector<DrawCommand> out = sent(in);
    ASSERT_EQ(out.size(), in.size());
    for (int k = 0; k < 4; ++k) EXPECT_EQ(out[1].v[k].pos.x, in[1].v[k].pos.x);
    EXPECT_EQ(out[2].texture, &nothing_);
    EXPECT_EQ(counts_.trimmed, 1);  // the content is cut
}

TEST_F(FillPassList, OnTheWindowWhatALaterOpaqueQuadCoversOrTheViewMissesIsLeftOut) {
    const DrawCommand cover = quad(&opaque_, Rect(10, 10, 50, 50));
    const DrawCommand under = quad(&margins_, Rect(10.25f, 10.25f, 49.5f, 49.5f));
    const DrawCommand peeking = quad(nullptr, Rect(9.f, 20, 10, 10), kHalf);  // two pixels out
    const DrawCommand off = quad(&opaque_, Rect(-40, 20, 30, 30));
    const std::vector<DrawCommand> out = sent({under, peeking, off, cover});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].texture, nullptr);
    EXPECT_EQ(out[1].texture, &opaque_);
    EXPECT_EQ(counts_.hidden, 2);

    // Not on the window (a surface's list), under a quad drawn into a surface, or under one
    // that is not opaque, nothing is hidden.
    EXPECT_EQ(sent({under, off, cover}, false).size(), 3u);
    const std::vector<DrawCommand> intoTarget = {under, op(DrawOp::TargetBegin), cover,
                                                 op(DrawOp::TargetEnd)};
    EXPECT_EQ(sent(intoTarget).size(), 4u);
    EXPECT_EQ(sent({under, quad(&opaque_, Rect(10, 10, 50, 50), kHalf)}).size(), 2u);
    // A turned cover hides nothing (its corners are not on the pixel grid).
    DrawList turned;
    turned.quad(&opaque_, AffineTransform::rotationClockwise(0.5f), Rect(0, 0, 100, 100), Rect(0, 0, 1, 1),
                kOpaque, BlendFunc::alphaPremultiplied());
    EXPECT_EQ(sent({quad(nullptr, Rect(40, 40, 10, 10), kOpaque), turned.commands().front()}).size(), 2u);
}

// A surface is known from a clear to nothing on: what is drawn into it widens its box, and the
// quad that shows it is cut to that box; before such a clear, or once something of unknown
// extent is drawn into it, it is shown whole.
TEST_F(FillPassList, ASurfaceIsCutToWhatWasDrawnIntoItSinceItWasCleared) {
    Texture surface{5, "", 100, 100};
    surface.setRenderTarget(true);
    DrawCommand begin = op(DrawOp::TargetBegin), clear = op(DrawOp::TargetClear);
    begin.texture = &surface;
    clear.clearColor = {0, 0, 0, 0};
    const DrawCommand end = op(DrawOp::TargetEnd);
    const DrawCommand brush = quad(&opaque_, Rect(10, 60, 20, 10));  // rows 30..40 from the top
    const DrawCommand eraser = quad(&opaque_, Rect(0, 0, 100, 100), kOpaque, BlendFunc::erase());
    const DrawCommand shown = quad(&surface, Rect(0, 0, 100, 100));
    const auto uBox = [&] {
        const std::vector<DrawCommand> out = sent({shown}, false);
        EXPECT_EQ(out.size(), 1u);
        return out.empty() ? Rect()
                           : Rect(out[0].v[0].uv.x, out[0].v[2].uv.y, out[0].v[1].uv.x - out[0].v[0].uv.x,
                                  out[0].v[0].uv.y - out[0].v[2].uv.y);
    };

    EXPECT_EQ(uBox().size.width, 1.f) << "never cleared: shown whole";
    sent({begin, clear, end}, false);
    EXPECT_TRUE(sent({shown}, false).empty()) << "cleared to nothing: nothing to show";
    sent({begin, brush, eraser, end}, false);
    const Rect box = uBox();  // the brush's box, a pixel more each side; the eraser adds nothing
    EXPECT_FLOAT_EQ(box.minX(), .09f);
    EXPECT_FLOAT_EQ(box.maxX(), .31f);
    EXPECT_FLOAT_EQ(box.minY(), .29f);
    EXPECT_FLOAT_EQ(box.maxY(), .41f);
    DrawCommand label = op(DrawOp::Text);
    sent({begin, label, end}, false);
    EXPECT_EQ(uBox().size.width, 1.f) << "a label of unknown extent: shown whole again";
    clear.clearColor = {1, 1, 1, 1};
    sent({begin, clear, end}, false);
    EXPECT_EQ(uBox().size.width, 1.f) << "cleared to a colour: all of it shows";
}

}  // namespace
}  // namespace petal::test
