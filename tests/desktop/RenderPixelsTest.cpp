// Pixels read back from the offscreen SDL renderer: placement, rotation, mirroring, opacity and
// tint, the erase brush, clipping, labels, render-texture export and the canvas stretched or
// shown whole between bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "tests/desktop/DesktopFixture.h"

namespace petal::desktoptest {
namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255}, kClear{0, 0, 0, 0};

TEST_F(DesktopRenderTest, OffscreenRendererHasTargetsAndCustomBlends) {
    EXPECT_TRUE(renderer_->drawsPixels());
    EXPECT_TRUE(renderer_->customBlends()) << "renderer " << renderer_->rendererName();
    const Image img = frame();
    ASSERT_EQ(img.width, kSize);
    ASSERT_EQ(img.height, kSize);
    EXPECT_TRUE(near(at(img, 10, 10), kBlack));  // an empty scene shows the black clear
}

// A 40x20 image, red on its left half and green on its right; its top row is blue, so
// vertical mirroring shows too.
Image halves() {
    return makeImage(40, 20, [](int x, int y) { return y < 2 ? kBlue : (x < 20 ? kRed : kGreen); });
}

struct Placement {
    const char* name;
    float rotation;
    bool flipX, flipY;
    // Canvas points (relative to the sprite's centre at 64,64) and the colour expected there.
    std::vector<std::pair<Vec2, Color4B>> expect;
};

TEST_F(DesktopRenderTest, SpriteIsPlacedRotatedAndMirrored) {
    addImage("halves.png", halves());
    const std::vector<Placement> cases = {
        {"plain",
         0,
         false,
         false,
         {{{-10, 0}, kRed}, {{10, 0}, kGreen}, {{0, 9}, kBlue}, {{-30, 0}, kBlack}}},
        {"flipX", 0, true, false, {{{-10, 0}, kGreen}, {{10, 0}, kRed}, {{0, 9}, kBlue}}},
        {"flipY", 0, false, true, {{{-10, 0}, kRed}, {{0, -9}, kBlue}, {{-5, 8}, kRed}}},
        // Clockwise: the left half turns to the top, the top row to the right.
        {"rot90",
         90,
         false,
         false,
         {{{0, 10}, kRed}, {{0, -10}, kGreen}, {{9, 0}, kBlue}, {{-15, 0}, kBlack}}},
        {"rot90flipX", 90, true, false, {{{0, 10}, kGreen}, {{0, -10}, kRed}}},
        {"rot180", 180, false, false, {{{-10, 0}, kGreen}, {{10, 0}, kRed}, {{0, -9}, kBlue}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = show();
        Sprite* s = scene->addChild(Sprite::create("halves.png"));
        s->setPosition(64, 64);
        s->setRotation(c.rotation);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        const Image img = frame();
        for (const auto& [p, colour] : c.expect) {
            const Color4B got = at(img, int(64 + p.x), int(64 + p.y));
            EXPECT_TRUE(near(got, colour)) << "at " << p.x << "," << p.y << " got " << str(got);
        }
    }
}

TEST_F(DesktopRenderTest, OpacityAndTintModulateTheImage) {
    addSolid("white.png", 20, 20, kWhite);
    Scene* scene = show();
    struct Case {
        Vec2 pos;
        Color3B tint;
        uint8_t opacity;
        Color4B expect;
    };
    const std::vector<Case> cases = {
        {{20, 20}, {255, 255, 255}, 255, kWhite},
        {{50, 20}, {255, 0, 0}, 255, kRed},
        {{80, 20}, {255, 255, 255}, 128, {128, 128, 128, 255}},  // half over black
        {{110, 20}, {0, 0, 255}, 64, {0, 0, 64, 255}},
    };
    for (const auto& c : cases) {
        Sprite* s = scene->addChild(Sprite::create("white.png"));
        s->setPosition(c.pos);
        s->setColor(c.tint);
        s->setOpacity(c.opacity);
    }
    // Opacity cascades: a half-transparent parent halves its child.
    Node* parent = scene->addChild(std::make_unique<Node>());
    parent->setOpacity(128);
    Sprite* child = parent->addChild(Sprite::create("white.png"));
    child->setPosition(20, 80);
    const Image img = frame();
    for (const auto& c : cases) {
        const Color4B got = at(img, int(c.pos.x), int(c.pos.y));
        EXPECT_TRUE(near(got, c.expect)) << c.pos.x << ": " << str(got);
    }
    EXPECT_TRUE(near(at(img, 20, 80), {128, 128, 128, 255})) << str(at(img, 20, 80));
}

TEST_F(DesktopRenderTest, EraseBrushErasesPartOfARenderTexture) {
    // The brush: fully opaque on its left half, half transparent on its right.
    addImage("brush.png", makeImage(20, 20, [](int x, int) {
                 return x < 10 ? kWhite : Color4B{128, 128, 128, 128};
             }));
    show();
    auto surface = RenderTexture::create(64, 64);
    surface->clear(0, 0, 1, 1);  // opaque blue
    auto brush = Sprite::create("brush.png");
    brush->setBlendFunc(BlendFunc::erase());
    brush->setPosition(32, 32);
    surface->begin();
    surface->drawNode(brush.get());
    surface->end();
    surface->flushPending();  // the renderer read below does not wait for the frame
    const Image img = engine().renderer().readTarget(*surface->texture());
    ASSERT_EQ(img.width, 64);
    ASSERT_EQ(img.height, 64);
    EXPECT_TRUE(near(at(img, 26, 32), kClear)) << str(at(img, 26, 32));               // erased
    EXPECT_TRUE(near(at(img, 37, 32), {0, 0, 127, 127}, 4)) << str(at(img, 37, 32));  // half erased
    EXPECT_TRUE(near(at(img, 5, 5), kBlue)) << str(at(img, 5, 5));                    // untouched
    EXPECT_TRUE(near(at(img, 32, 50), kBlue)) << str(at(img, 32, 50));
}

TEST_F(DesktopRenderTest, ClippingShowsContentOnlyInsideTheStencil) {
    // The stencil: opaque on its left half, faint (alpha 40) on its right, transparent in
    // its top quarter.
    addImage("stencil.png", makeImage(40, 40, [](int x, int y) {
                 if (y < 10) return kClear;
                 return x < 20 ? kWhite : Color4B{40, 40, 40, 40};
             }));
    addSolid("red.png", 128, 128, kRed);
    struct Case {
        const char* name;
        float threshold;
        bool inverted;
        bool left, right, top, outside;  // where red shows
    };
    const std::vector<Case> cases = {
        {"any alpha", 0.f, false, true, true, false, false},
        {"over 0.5", 0.5f, false, true, false, false, false},
        {"inverted", 0.5f, true, false, true, true, true},
        {"whole shape", 1.f, false, true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = show();
        auto stencil = Sprite::create("stencil.png");
        stencil->setPosition(64, 64);
        ClippingNode* clip = scene->addChild(ClippingNode::create(std::move(stencil)));
        clip->setAlphaThreshold(c.threshold);
        clip->setInverted(c.inverted);
        Sprite* content = clip->addChild(Sprite::create("red.png"));
        content->setPosition(64, 64);
        // The third frame draws from the mask kept once the stencil came back a second time.
        for (int pass = 0; pass < 3; ++pass) {
            const Image img = frame();
            auto shows = [&](int x, int y) { return near(at(img, x, y), kRed); };
            EXPECT_EQ(shows(54, 60), c.left) << pass << str(at(img, 54, 60));
            EXPECT_EQ(shows(74, 60), c.right) << pass << str(at(img, 74, 60));
            EXPECT_EQ(shows(64, 80), c.top) << pass << str(at(img, 64, 80));
            EXPECT_EQ(shows(10, 10), c.outside) << pass << str(at(img, 10, 10));
            if (!c.outside) {
                EXPECT_TRUE(near(at(img, 10, 10), kBlack));
            }
        }
    }
}

// Clipped pixels against the rule itself, pixel for pixel: the stencil drawn on its own into a
// transparent surface, thresholded on the CPU, selects between the content drawn on its own and
// the black background. A rotated stencil with soft edges puts every alpha on the boundary.
TEST_F(DesktopRenderTest, ClippedPixelsAreTheContentWhereTheStencilPassesTheThreshold) {
    addImage("disc.png", makeImage(70, 50, [](int x, int y) {
                 const float d = std::hypot(float(x) - 35.f, (float(y) - 25.f) * 1.4f) / 35.f;
                 const uint8_t a = uint8_t(std::clamp(1.f - d, 0.f, 1.f) * 255.f);
                 return Color4B{a, a, a, a};
             }));
    addImage("pattern.png", makeImage(128, 128, [](int x, int y) {
                 return Color4B{uint8_t(x * 2), uint8_t(y * 2), uint8_t((x ^ y) & 0xff), 255};
             }));
    auto placeStencil = [](Sprite* s) {
        s->setPosition(60, 70);
        s->setRotation(30);
        s->setScale(1.3f);
    };
    Scene* scene = show();
    scene->addChild(Sprite::create("pattern.png"))->setPosition(64, 64);
    const Image content = frame();
    auto surface = RenderTexture::create(kSize, kSize);
    auto alone = Sprite::create("disc.png");
    placeStencil(alone.get());
    surface->beginWithClear(0, 0, 0, 0);
    surface->drawNode(alone.get());
    surface->end();
    surface->flushPending();  // the renderer read below does not wait for the frame
    const Image stencil = engine().renderer().readTarget(*surface->texture());
    ASSERT_EQ(stencil.width, kSize);

    struct Case {
        const char* name;
        float threshold;
        bool inverted;
    };
    for (const Case& c : std::vector<Case>{{"over 0.5", 0.5f, false},
                                           {"any alpha", 0.f, false},
                                           {"inverted over 0.3", 0.3f, true},
                                           {"over 0.9", 0.9f, false}}) {
        SCOPED_TRACE(c.name);
        scene = show();
        auto s = Sprite::create("disc.png");
        placeStencil(s.get());
        ClippingNode* clip = scene->addChild(ClippingNode::create(std::move(s)));
        clip->setAlphaThreshold(c.threshold);
        clip->setInverted(c.inverted);
        clip->addChild(Sprite::create("pattern.png"))->setPosition(64, 64);
        for (int pass = 0; pass < 3; ++pass) {  // the third frame uses the cached mask
            const Image img = frame();
            int wrong = 0, shown = 0;
            for (int row = 0; row < kSize; ++row) {
                for (int col = 0; col < kSize; ++col) {
                    const bool in = (float(pixel(stencil, col, row).a) > c.threshold * 255.f) != c.inverted;
                    shown += in;
                    wrong += !near(pixel(img, col, row), in ? pixel(content, col, row) : kBlack, 1);
                }
            }
            EXPECT_EQ(wrong, 0) << "pass " << pass;
            EXPECT_GT(shown, 20);
        }
    }
}

// Scenes no longer shown give their textures back; what the running scene holds stays, shown
// or not, and a released image draws again when a later scene uses it.
TEST_F(DesktopRenderTest, TexturesOfScenesNoLongerShownAreReleased) {
    addSolid("old.png", 16, 16, kGreen);
    addSolid("hidden.png", 16, 16, kBlue);
    renderer_->setRecentTextureBudget(0);
    Scene* first = show();
    first->addChild(Sprite::create("old.png"))->setPosition(20, 20);
    frame();
    Texture* old = engine().textures().get("old.png");
    ASSERT_TRUE(old && renderer_->holdsTexture(*old));

    Scene* second = show();
    Sprite* hidden = second->addChild(Sprite::create("hidden.png"));
    hidden->setPosition(100, 100);
    frame();  // drawn once, then hidden
    EXPECT_FALSE(renderer_->holdsTexture(*old)) << "gone as soon as the next scene is drawn";
    hidden->setVisible(false);
    session_->frames(130);
    EXPECT_FALSE(renderer_->holdsTexture(*old));
    EXPECT_TRUE(renderer_->holdsTexture(*engine().textures().get("hidden.png")));

    show()->addChild(Sprite::create("old.png"))->setPosition(20, 20);
    EXPECT_TRUE(near(at(frame(), 20, 20), kGreen));
}

// Where the window shows the canvas magnified, a picture's denser file is uploaded in its place
// (the sprite keeps its size in points), and it goes back to its own pixels when the
// magnification falls again; the images held are counted as uploaded.
TEST_F(DesktopRenderTest, AMagnifiedCanvasDrawsThePicturesDenserFileAndGoesBackWhenItShrinks) {
    addSolid("pic.png", 16, 16, kRed);
    std::filesystem::create_directories(assets_.file("2x"));
    addSolid("2x/pic.png", 32, 32, kGreen);
    addSolid("flat.png", 8, 8, kBlue);  // no denser file: drawn from its own pixels at any size
    Scene* scene = show();
    Sprite* pic = scene->addChild(Sprite::create("pic.png"));
    pic->setPosition(32, 32);
    scene->addChild(Sprite::create("flat.png"))->setPosition(8, 8);
    struct Step {
        float canvas;  // points across the 128-pixel window
        int density;
        Color4B colour;
        size_t bytes;
    } steps[] = {{128, 1, kRed, 16 * 16 * 4 + 8 * 8 * 4},
                 {64, 2, kGreen, 32 * 32 * 4 + 8 * 8 * 4},
                 {128, 1, kRed, 16 * 16 * 4 + 8 * 8 * 4}};
    for (const Step& s : steps) {
        engine().director().setDesignResolution(Size(s.canvas, s.canvas), ResolutionPolicy::ExactFit);
        const Image img = frame();
        const int scale = int(128 / s.canvas);
        EXPECT_EQ(renderer_->pictureDensity(), s.density) << s.canvas;
        EXPECT_TRUE(near(at(img, 32 * scale, 32 * scale), s.colour))
            << s.canvas << ": " << str(at(img, 32 * scale, 32 * scale));
        EXPECT_TRUE(near(at(img, 8 * scale, 8 * scale), kBlue)) << s.canvas;
        EXPECT_EQ(renderer_->textureBytes(), s.bytes) << s.canvas;
        EXPECT_EQ(pic->contentSize(), Size(16, 16));
    }
}

TEST_F(DesktopRenderTest, MovingStencilMovesTheWindow) {
    addSolid("square.png", 20, 20, kWhite);
    addSolid("red.png", 128, 128, kRed);
    Scene* scene = show();
    auto stencil = Sprite::create("square.png");
    Sprite* stencilRaw = stencil.get();
    stencil->setPosition(30, 30);
    ClippingNode* clip = scene->addChild(ClippingNode::create(std::move(stencil)));
    clip->setAlphaThreshold(0.f);
    clip->addChild(Sprite::create("red.png"))->setPosition(64, 64);
    Image img = frame();
    EXPECT_TRUE(near(at(img, 30, 30), kRed));
    EXPECT_TRUE(near(at(img, 90, 90), kBlack));
    stencilRaw->setPosition(90, 90);
    img = frame();
    EXPECT_TRUE(near(at(img, 30, 30), kBlack));
    EXPECT_TRUE(near(at(img, 90, 90), kRed));
    // A stencil moving every frame keeps no mask per position: the surfaces stay few.
    for (int step = 0; step < 40; ++step) {
        stencilRaw->setPosition(30.f + float(step), 60.f);
        img = frame();
        ASSERT_TRUE(near(at(img, 30 + step, 60), kRed)) << step;
        ASSERT_TRUE(near(at(img, 30 + step, 90), kBlack)) << step;
    }
    EXPECT_LE(renderer_->clipSurfaces(), 3u);
    show();  // a scene without clipping gives them all back
    session_->frames(40);
    EXPECT_EQ(renderer_->clipSurfaces(), 0u);
}

// A clip whose stencil and content come back unchanged is kept whole and laid over as it is; a
// change to either (the content moving, its colour, the stencil) is drawn anew, never the old
// picture.
TEST_F(DesktopRenderTest, AnUnchangedClipIsKeptWholeAndAnyChangeRedrawsIt) {
    addSolid("square.png", 40, 40, kWhite);
    addSolid("white.png", 20, 20, kWhite);
    Scene* scene = show();
    auto stencil = Sprite::create("square.png");
    Sprite* stencilRaw = stencil.get();
    stencil->setPosition(40, 40);
    ClippingNode* clip = scene->addChild(ClippingNode::create(std::move(stencil)));
    clip->setAlphaThreshold(0.5f);
    Sprite* content = clip->addChild(Sprite::create("white.png"));
    content->setPosition(30, 30);
    for (int i = 0; i < 3; ++i) {
        const Image img = frame();
        ASSERT_TRUE(near(at(img, 30, 30), kWhite)) << i;
        ASSERT_TRUE(near(at(img, 50, 50), kBlack)) << i;
    }
    EXPECT_EQ(renderer_->keptComposites(), 1u);
    content->setPosition(50, 50);  // still inside the stencil
    Image img = frame();
    EXPECT_TRUE(near(at(img, 30, 30), kBlack)) << "the old content is not laid over again";
    EXPECT_TRUE(near(at(img, 50, 50), kWhite));
    content->setColor({0, 255, 0});
    img = frame();
    EXPECT_TRUE(near(at(img, 50, 50), kGreen)) << str(at(img, 50, 50));
    stencilRaw->setPosition(90, 90);  // the stencil moves off the content
    img = frame();
    EXPECT_TRUE(near(at(img, 50, 50), kBlack)) << str(at(img, 50, 50));
    show();  // a scene without the clip lets the kept pictures go
    session_->frames(40);
    EXPECT_EQ(renderer_->keptComposites(), 0u);
}

TEST_F(DesktopRenderTest, NestedClipsIntersectAndAnEmptyStencilShowsNothing) {
    addSolid("square.png", 40, 40, kWhite);
    addSolid("clear.png", 40, 40, kClear);
    addSolid("red.png", 128, 128, kRed);
    for (const bool outerEmpty : {false, true}) {
        SCOPED_TRACE(outerEmpty ? "empty outer stencil" : "overlapping stencils");
        Scene* scene = show();
        auto outerStencil = Sprite::create(outerEmpty ? "clear.png" : "square.png");
        outerStencil->setPosition(50, 50);
        ClippingNode* outer = scene->addChild(ClippingNode::create(std::move(outerStencil)));
        outer->setAlphaThreshold(0.f);
        auto innerStencil = Sprite::create("square.png");
        innerStencil->setPosition(70, 70);
        ClippingNode* inner = outer->addChild(ClippingNode::create(std::move(innerStencil)));
        inner->setAlphaThreshold(0.f);
        inner->addChild(Sprite::create("red.png"))->setPosition(64, 64);
        const Image img = frame();
        EXPECT_EQ(near(at(img, 60, 60), kRed), !outerEmpty) << str(at(img, 60, 60));  // in both squares
        EXPECT_TRUE(near(at(img, 40, 40), kBlack)) << str(at(img, 40, 40));           // outer square only
        EXPECT_TRUE(near(at(img, 80, 80), kBlack)) << str(at(img, 80, 80));           // inner square only
    }
}

// Counts pixels of the frame near a colour inside a canvas rectangle.
int countNear(const Image& img, Rect r, Color4B c, int tolerance = 40) {
    int n = 0;
    for (int y = int(r.minY()); y < int(r.maxY()); ++y)
        for (int x = int(r.minX()); x < int(r.maxX()); ++x)
            if (near(at(img, x, y), c, tolerance)) ++n;
    return n;
}

TEST_F(DesktopRenderTest, LabelDrawsItsTextWithAnOutline) {
    addFont("font.ttf");
    Scene* scene = show();
    Label* plain = scene->addChild(Label::create("HH", "font.ttf", 40));
    plain->setPosition(64, 96);
    Label* outlined = scene->addChild(Label::create("HH", "font.ttf", 40));
    outlined->enableOutline(kRed, 3);
    outlined->setPosition(64, 32);
    const Image img = frame();
    const Rect top(0, 64, 128, 64), bottom(0, 0, 128, 64);
    EXPECT_GT(countNear(img, top, kWhite), 40);
    EXPECT_EQ(countNear(img, top, kRed), 0);
    EXPECT_GT(countNear(img, bottom, kWhite), 40);
    EXPECT_GT(countNear(img, bottom, kRed), 40);
    // The outline makes the label larger by its width on each side.
    EXPECT_NEAR(outlined->contentSize().width, plain->contentSize().width + 6, 1.f);
    // Text colour and node tint both apply.
    plain->setTextColor({0, 255, 0, 255});
    const Image green = frame();
    EXPECT_GT(countNear(green, top, kGreen), 40);
    EXPECT_EQ(countNear(green, top, kWhite), 0);
}

// A boxed label typed into a byte a frame (its texture updated a few rows at a time) shows
// what a label made with the whole text shows.
TEST_F(DesktopRenderTest, ATypedLabelShowsWhatTheWholeTextShows) {
    addFont("font.ttf");
    const std::string message = "Tea for two, and a cake for you";
    auto boxed = [](Label* l) {
        l->setDimensions({120.f, 110.f});
        l->enableOutline(kRed, 2);
        l->setOverflow(TextOverflow::Shrink);
        l->setPosition(64, 64);
    };
    Scene* scene = show();
    Label* typed = scene->addChild(Label::create("", "font.ttf", 20));
    boxed(typed);
    for (size_t n = 1; n <= message.size(); ++n) {
        typed->setString(message.substr(0, n));
        frame();
    }
    const Image typedImg = frame();
    scene = show();
    boxed(scene->addChild(Label::create(message, "font.ttf", 20)));
    const Image whole = frame();
    EXPECT_GT(countNear(whole, Rect(0, 0, 128, 128), kRed), 40);
    EXPECT_EQ(typedImg.pixels, whole.pixels);
}

TEST_F(DesktopRenderTest, LabelMeasuresWithTheFont) {
    addFont("font.ttf");
    show();
    auto a = Label::create("ii", "font.ttf", 30);
    auto b = Label::create("WW", "font.ttf", 30);
    auto two = Label::create("WW\nWW", "font.ttf", 30);
    EXPECT_GT(b->contentSize().width, a->contentSize().width);  // real glyph widths, not a count
    EXPECT_NEAR(two->contentSize().height, 2 * b->contentSize().height, 2.f);
    EXPECT_NEAR(two->contentSize().width, b->contentSize().width, 1.f);
}

TEST_F(DesktopRenderTest, RenderTextureExportsAnUprightPngWithAlpha) {
    addSolid("red.png", 32, 8, kRed);
    show();
    auto surface = RenderTexture::create(32, 16);
    auto sprite = Sprite::create("red.png");
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(0, 8);  // the upper half of the surface
    surface->beginWithClear(0, 0, 0, 0);
    surface->drawNode(sprite.get());
    surface->end();
    testsupport::TempDir out;
    ASSERT_TRUE(surface->saveToFile(out.file("surface.png")));
    std::string error;
    const Image png = decodePng(out.file("surface.png"), &error);
    ASSERT_EQ(png.width, 32) << error;
    ASSERT_EQ(png.height, 16);
    EXPECT_TRUE(near(pixel(png, 5, 2), kRed)) << str(pixel(png, 5, 2));      // top rows: the sprite
    EXPECT_TRUE(near(pixel(png, 5, 13), kClear)) << str(pixel(png, 5, 13));  // bottom rows: transparent
}

TEST_F(DesktopRenderTest, RenderTextureShowsAsASpriteAndKeepsWhatWasDrawn) {
    addSolid("green.png", 10, 10, kGreen);
    Scene* scene = show();
    RenderTexture* surface = scene->addChild(RenderTexture::create(40, 40));
    surface->setPosition(64, 64);
    auto stamp = Sprite::create("green.png");
    stamp->setPosition(10, 30);  // the surface's upper-left area
    surface->begin();
    surface->drawNode(stamp.get());
    surface->end();
    stamp->setPosition(30, 10);  // moved after drawing: the old image stays, none appears here
    const Image img = frame();
    EXPECT_TRUE(near(at(img, 64 - 20 + 10, 64 - 20 + 30), kGreen)) << str(at(img, 54, 74));
    EXPECT_TRUE(near(at(img, 64 - 20 + 30, 64 - 20 + 10), kBlack));
}

TEST(DesktopCanvas, TheCanvasIsStretchedToTheWindowByExactFit) {
    testsupport::TempDir assets;
    ASSERT_TRUE(encodePng(makeImage(50, 100, [](int, int) { return kRed; }), assets.file("left.png")));
    std::string error;
    WindowSession window = openWindowSession(Size(200, 100), assets.path(), &error);
    ASSERT_TRUE(window.session) << error;
    SdlRenderBackend* renderer = window.renderer;
    HeadlessSession& session = *window.session;
    session.engine().director().setDesignResolution(Size(100, 100), ResolutionPolicy::ExactFit);
    auto scene = Scene::create();
    Sprite* s = scene->addChild(Sprite::create("left.png"));
    s->setAnchorPoint({0, 0});  // the canvas's left half
    session.startScene(std::move(scene));
    session.frames(1);
    const Image img = renderer->readFrame();
    ASSERT_EQ(img.width, 200);
    ASSERT_EQ(img.height, 100);
    EXPECT_TRUE(near(pixel(img, 5, 50), kRed));
    EXPECT_TRUE(near(pixel(img, 95, 50), kRed));  // stretched to twice its width
    EXPECT_TRUE(near(pixel(img, 105, 50), kBlack));
}

// Shown whole, the square canvas sits in the middle of the wide window between bars of the
// background colour; a clipped picture still clips there, and nothing the scene places beyond
// the canvas's edge draws on a bar.
TEST(DesktopCanvas, ShownWholeTheCanvasSitsCentredBetweenBarsThatNothingDrawsOn) {
    testsupport::TempDir assets;
    ASSERT_TRUE(encodePng(makeImage(100, 100, [](int, int) { return kRed; }), assets.file("red.png")));
    ASSERT_TRUE(encodePng(makeImage(40, 40, [](int, int) { return kGreen; }), assets.file("green.png")));
    std::string error;
    WindowSession window = openWindowSession(Size(200, 100), assets.path(), &error);
    ASSERT_TRUE(window.session) << error;
    SdlRenderBackend* renderer = window.renderer;
    HeadlessSession& session = *window.session;
    Director& director = session.engine().director();
    director.setDesignResolution(Size(100, 100), ResolutionPolicy::ShowAll);
    const Color4B bars{46, 26, 40, 255};
    director.setBackgroundColor(bars);
    auto scene = Scene::create();
    // Twice the canvas's width, centred on it: half of it lies over the bars.
    Sprite* wide = scene->addChild(Sprite::create("red.png"));
    wide->setPosition(50, 50);
    wide->setScale(2.f, 0.5f);
    // A green square seen through a stencil covering the canvas's upper half.
    auto stencil = Sprite::create("red.png");
    stencil->setPosition(50, 75);
    stencil->setScale(1.f, 0.5f);
    auto clip = ClippingNode::create(std::move(stencil));
    ClippingNode* clipping = scene->addChild(std::move(clip));
    Sprite* green = clipping->addChild(Sprite::create("green.png"));
    green->setPosition(50, 50);
    session.startScene(std::move(scene));
    session.frames(1);
    const Image img = renderer->readFrame();
    ASSERT_EQ(img.width, 200);
    for (int x : {5, 45, 155, 195})
        EXPECT_TRUE(near(pixel(img, x, 50), bars)) << x << ": " << str(pixel(img, x, 50));
    EXPECT_TRUE(near(pixel(img, 55, 50), kRed)) << str(pixel(img, 55, 50));
    EXPECT_TRUE(near(pixel(img, 145, 50), kRed)) << str(pixel(img, 145, 50));
    EXPECT_TRUE(near(pixel(img, 100, 40), kGreen)) << "inside the stencil: " << str(pixel(img, 100, 40));
    EXPECT_TRUE(near(pixel(img, 100, 60), kRed)) << "below it: " << str(pixel(img, 100, 60));
    EXPECT_TRUE(near(pixel(img, 100, 5), kBlack) || near(pixel(img, 100, 5), bars))
        << str(pixel(img, 100, 5));
}

}  // namespace
}  // namespace petal::desktoptest

namespace petal::desktoptest {
namespace {

// A label under a layer squeezed to 0.8 in y, on a canvas shown stretched back by 1.25, keeps its
// font's own shape on screen: its ink has the box of the same label drawn plainly at the same
// pixels per point, also where twice the pixels show a point (the text is rasterised there).
TEST(DesktopCanvas, ASqueezedLabelOnAStretchedCanvasKeepsItsFontsShape) {
    const std::string font = testFont();
    if (font.empty()) GTEST_SKIP() << "no TrueType font on this machine";
    struct Case {
        const char* what;
        Size output;
        Vec2 stretch;
        float squeeze, pixelsPerPoint;
    };
    const Case cases[] = {
        {"plain", {400, 400}, {1, 1}, 1.f, 1.f},
        {"squeezed and stretched back", {400, 500}, {1, 1.25f}, 0.8f, 1.f},
        {"the same at twice the pixels", {800, 1000}, {1, 1.25f}, 0.8f, 2.f},
    };
    float plainW = 0, plainH = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir assets;
        std::filesystem::copy_file(font, assets.file("font.ttf"));
        std::string error;
        auto backend = SdlRenderBackend::createOffscreen(c.output, &error);
        ASSERT_TRUE(backend) << error;
        SdlRenderBackend* renderer = backend.get();
        SessionOptions options;
        options.assetDirs = {assets.path()};
        options.windowSize = c.output;
        options.renderer = std::move(backend);
        HeadlessSession session(std::move(options));
        Director& director = session.engine().director();
        director.setDesignResolution(Size(400, 400), ResolutionPolicy::ShowAll);
        director.setCanvasStretch(c.stretch);
        auto scene = Scene::create();
        Layer* layer = scene->addChild(std::make_unique<Layer>());
        layer->setScaleY(c.squeeze);
        Label* label = layer->addChild(Label::create("Level 1", "font.ttf", 48));
        label->setPosition(200, 200);
        session.startScene(std::move(scene));
        session.frames(1);
        const Image img = renderer->readFrame();
        int left = img.width, top = img.height, right = 0, bottom = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                if (pixel(img, x, y).r < 128) continue;  // white text on black
                left = std::min(left, x), right = std::max(right, x + 1);
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
            }
        ASSERT_GT(right - left, 50);
        const float w = float(right - left) / c.pixelsPerPoint, h = float(bottom - top) / c.pixelsPerPoint;
        if (plainW == 0) plainW = w, plainH = h;
        EXPECT_NEAR(w / h, plainW / plainH, 0.02f * plainW / plainH) << w << "x" << h;
        // A self-sized label's box is measured at one pixel a point; text rasterised denser may
        // shrink a few percent to fit it, evenly.
        EXPECT_NEAR(h, plainH, 0.07f * plainH) << w << "x" << h << " against " << plainW << "x" << plainH;
    }
}

}  // namespace
}  // namespace petal::desktoptest
