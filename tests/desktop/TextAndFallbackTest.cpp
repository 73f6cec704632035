// Label layout through SDL_ttf (wrapping, alignment, shrink-to-fit, shadow) and the software
// renderer's fallback when custom blends are refused.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/desktop/TextRasterizer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "tests/desktop/DesktopFixture.h"

namespace petal::desktoptest {
namespace {

// The columns and rows that hold any ink.
struct Ink {
    // The minimums start above and the maximums below any pixel position, so the first inked pixel
    // sets all four. With no ink maxX stays -1, and any() must be asked before the box is used.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool any() const { return maxX >= 0; }
};
// Only alpha counts, whatever the colour, and the cut at 60 leaves out the faintest antialiased
// edge pixels. Rows count downwards from the top of the image.
Ink inkOf(const Image& img, uint8_t minAlpha = 60) {
    Ink ink;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (pixel(img, x, y).a >= minAlpha) {
                ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
            }
    return ink;
}

// Gives each test a fresh 20-point style and rasterizer. Tests change style_ step by step, so a
// later render in the same test keeps the settings of the earlier ones.
class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        font_ = testFont();
        // A skip in SetUp also keeps the test body from running, so no test here meets an empty
        // font path.
        if (font_.empty()) GTEST_SKIP() << "no TrueType font on this machine";
        style_.fontFile = font_;
        style_.fontSize = 20;
    }
    // Density is 1, so box sizes can be compared directly with pixel columns and rows.
    Image render(const std::string& text, Size box) { return text_.render(text, style_, box, 1.f); }

    std::string font_;
    LabelStyle style_;
    // Declared before text_, whose log callback writes here: members are built in order and
    // destroyed in reverse, so the list outlives the rasterizer.
    std::vector<std::string> logged_;
    TextRasterizer text_{nullptr, [this](const std::string& l) { logged_.push_back(l); }};
};

TEST_F(TextLayoutTest, WrapsWordsInsideTheBox) {
    style_.dimensions = Size(100, 200);
    TextMetrics one, wrapped;
    ASSERT_TRUE(text_.measure("word", style_, one));
    ASSERT_TRUE(text_.measure("word word word word word word", style_, wrapped));
    EXPECT_LE(wrapped.width, 100.f);
    // Six words in a 100-wide box must take at least three lines; the 1 allows for rounding in the
    // line height.
    EXPECT_GE(wrapped.height, 3 * one.height - 1);
    style_.wrap = false;
    ASSERT_TRUE(text_.measure("word word word word word word", style_, wrapped));
    // The box is still 100 wide, but with wrapping off the measure reports the full single line
    // instead of cutting it to the box.
    EXPECT_NEAR(wrapped.height, one.height, 0.5f);
    EXPECT_GT(wrapped.width, 100.f);
}

TEST_F(TextLayoutTest, AlignsHorizontallyAndVertically) {
    style_.dimensions = Size(200, 100);
    struct Case {
        TextHAlign h;
        TextVAlign v;
        int expectLeft, expectTop;
    };  // -1 near start, 0 middle, 1 end
    for (const Case c :
         {Case{TextHAlign::Left, TextVAlign::Top, -1, -1}, Case{TextHAlign::Center, TextVAlign::Center, 0, 0},
          Case{TextHAlign::Right, TextVAlign::Bottom, 1, 1}}) {
        style_.hAlign = c.h;
        style_.vAlign = c.v;
        const Ink ink = inkOf(render("Hi", style_.dimensions));
        ASSERT_TRUE(ink.any());
        const int midX = (ink.minX + ink.maxX) / 2, midY = (ink.minY + ink.maxY) / 2;
        // The box is 200 by 100, so its centre is (100, 50). Ink centred within 30 columns or 15
        // rows of that counts as the middle: a midX of 100 gives 0, one of 20 gives -1. The wide
        // bands keep the test independent of the font's exact metrics.
        const int col = midX < 70 ? -1 : midX > 130 ? 1 : 0;
        const int row = midY < 35 ? -1 : midY > 65 ? 1 : 0;
        EXPECT_EQ(col, c.expectLeft) << midX;
        EXPECT_EQ(row, c.expectTop) << midY;
    }
}

TEST_F(TextLayoutTest, ShrinksToFitOnlyWhenAsked) {
    style_.dimensions = Size(120, 30);
    style_.wrap = false;
    const std::string longText = "A rather long line of words";
    // Overflow is still at its default here, so this render is the baseline that the shrunk one is
    // measured against.
    const Ink clipped = inkOf(render(longText, style_.dimensions));
    style_.overflow = TextOverflow::Shrink;
    const Ink shrunk = inkOf(render(longText, style_.dimensions));
    ASSERT_TRUE(clipped.any() && shrunk.any());
    EXPECT_GE(clipped.maxX, 118);  // runs off the box's right edge
    EXPECT_LT(shrunk.maxX, 119);   // the whole line fits
    // Less ink height shows that the glyphs themselves got smaller; a line merely cut to the width
    // would keep its height.
    EXPECT_LT(shrunk.maxY - shrunk.minY, clipped.maxY - clipped.minY);
}

TEST_F(TextLayoutTest, ShadowFallsBelowAndRightOfTheText) {
    style_.textColor = {255, 255, 255, 255};
    const Ink plain = inkOf(render("I", Size(40, 40)));
    style_.shadow = true;
    style_.shadowColor = {0, 0, 255, 255};
    style_.shadowOffset = Vec2(4, -4);  // canvas y up: down on the image
    const Image img = render("I", Size(40, 40));
    Ink blue;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Color4B p = pixel(img, x, y);
            // Picks solid shadow pixels only: the white text has full red, and blends of white and
            // blue along the glyph's edge mostly carry too much red to pass.
            if (p.a > 200 && p.b > 200 && p.r < 60) {
                blue.minX = std::min(blue.minX, x), blue.maxX = std::max(blue.maxX, x);
                blue.minY = std::min(blue.minY, y), blue.maxY = std::max(blue.maxY, y);
            }
        }
    ASSERT_TRUE(plain.any() && blue.any());
    // Only the far edges are compared, since the near ones can lie under the white glyph. The
    // tolerance of 1 covers the different alpha cuts, 60 for the plain ink and 200 for the shadow.
    EXPECT_NEAR(blue.maxX, plain.maxX + 4, 1);  // the shadow's edge shows beyond the text's
    EXPECT_NEAR(blue.maxY, plain.maxY + 4, 1);
}

// Typing a message one byte at a time redraws only the changed rows of the label's last image;
// after every byte the pixels must be those of a fresh rendering of the whole text.
TEST_F(TextLayoutTest, TypedTextRendersAsTheWholeTextWould) {
    // Holds a double space, a newline and a long unbroken word, and ends up long enough to press
    // on the 160 by 90 box, so typing passes through changes of wrapping and size as well as plain
    // appends.
    const std::string message =
        "Hello there!  Shall we\nplay a game of hide and seek in the garden? "
        "Abracadabrawordthatistoolongforone line, then shrinking.";
    struct Case {
        const char* name;
        TextHAlign h;
        TextVAlign v;
        float density;
    };
    for (const Case& c : std::vector<Case>{{"left top", TextHAlign::Left, TextVAlign::Top, 1.f},
                                           {"centred", TextHAlign::Center, TextVAlign::Center, 1.5f}}) {
        SCOPED_TRACE(c.name);
        style_.dimensions = Size(160, 90);
        style_.outline = true;
        style_.outlineWidth = 2;
        style_.shadow = true;
        style_.overflow = TextOverflow::Shrink;
        style_.hAlign = c.h;
        style_.vAlign = c.v;
        // Lives through all the bytes of one case, because renderInto works from the image left by
        // the previous byte. A new case has another alignment and density, so it starts with a new
        // block.
        TextRasterizer::Block block;
        int partial = 0;
        for (size_t n = 1; n <= message.size(); ++n) {
            const std::string text = message.substr(0, n);
            int firstRow = 0;
            ASSERT_TRUE(text_.renderInto(block, text, style_, style_.dimensions, c.density, firstRow));
            // A firstRow above 0 means the rows before it were kept from the last image; 0 means
            // the redraw began at the top.
            partial += firstRow > 0;
            const Image whole = text_.render(text, style_, style_.dimensions, c.density);
            // Compares every byte of the image and stops at the first difference, since later
            // images build on this one.
            ASSERT_EQ(block.image.pixels, whole.pixels) << n << " bytes: " << text;
        }
        // Redrawing everything each time would also pass the pixel check, so this asks for partial
        // redraws on more than 61 of the 123 bytes.
        EXPECT_GT(partial, int(message.size()) / 2);  // most bytes redrew only part of the label
    }
}

TEST_F(TextLayoutTest, AMissingFontIsReportedOnce) {
    style_.fontFile = "no-such-font.ttf";
    TextMetrics m;
    EXPECT_FALSE(text_.measure("x", style_, m));
    EXPECT_TRUE(render("x", Size(20, 20)).empty());
    // Both the measure and the render failed on the same font, yet one line is logged. The size is
    // asserted first because the next check indexes the list.
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_NE(logged_[0].find("no-such-font.ttf"), std::string::npos);
}

// With SDL's software renderer (asked for by name) custom blends are refused: one log line says
// so, ordinary sprites still draw, the erase brush draws nothing and clipping shows everything.
TEST(SoftwareFallback, DrawsWithoutCustomBlendsAndSaysSoOnce) {
    // SDL reads this variable when the renderer is created, so it must be set before
    // createOffscreen. It is unset straight after so that later tests in the process get their
    // usual driver.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    std::string error;
    auto backend = SdlRenderBackend::createOffscreen(Size(64, 64), &error);
    unsetenv("SDL_RENDER_DRIVER");
    ASSERT_TRUE(backend) << error;
    ASSERT_EQ(backend->rendererName(), "software");
    EXPECT_FALSE(backend->customBlends());
    // Taken before the backend is moved into the options; the plain pointer is needed later to
    // read the frame back.
    SdlRenderBackend* renderer = backend.get();

    testsupport::TempDir assets;
    ASSERT_TRUE(encodePng(makeImage(64, 64,
                                    [](int, int) {
                                        return Color4B{255, 0, 0, 255};
                                    }),
                          assets.file("red.png")));
    ASSERT_TRUE(encodePng(makeImage(8, 8,
                                    [](int, int) {
                                        return Color4B{255, 255, 255, 255};
                                    }),
                          assets.file("dot.png")));
    SessionOptions options;
    options.assetDirs = {assets.path()};
    options.windowSize = Size(64, 64);
    options.renderer = std::move(backend);
    HeadlessSession session(std::move(options));
    // Attached before the scene is drawn, so messages from the very first frame are counted.
    LogCapture log(session.engine().log());
    session.engine().director().setDesignResolution(Size(64, 64), ResolutionPolicy::ExactFit);
    auto scene = Scene::create();
    auto stencil = Sprite::create("dot.png");
    // Working clipping would keep the red picture to the small area around (8, 8); red at (40, 40)
    // therefore shows that the stencil was ignored.
    stencil->setPosition(8, 8);
    ClippingNode* clip = scene->addChild(ClippingNode::create(std::move(stencil)));
    clip->setAlphaThreshold(0.f);
    clip->addChild(Sprite::create("red.png"))->setPosition(32, 32);
    // Added after the clipped content, so it draws over the red. A working erase would clear (40,
    // 40) and a plain draw would turn it white; only a skipped draw leaves it red.
    Sprite* eraser = scene->addChild(Sprite::create("dot.png"));
    eraser->setBlendFunc(BlendFunc::erase());
    eraser->setPosition(40, 40);
    session.startScene(std::move(scene));
    session.frames(2);
    const Image img = renderer->readFrame();
    EXPECT_TRUE(near(at(img, 40, 40), {255, 0, 0, 255}))
        << str(at(img, 40, 40));  // content, unclipped, not erased
    EXPECT_TRUE(near(at(img, 8, 8), {255, 0, 0, 255}));
    // Two frames and two users of special blending still give a single line.
    EXPECT_EQ(log.count("no custom blend modes"), 1u);
}

}  // namespace
}  // namespace petal::desktoptest
