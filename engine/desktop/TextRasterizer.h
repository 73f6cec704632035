#pragma once
// Lays out and rasterises label text with SDL_ttf: colour, outline, shadow, box dimensions,
// wrapping, horizontal and vertical alignment, shrink-to-fit. Produces premultiplied RGBA.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/LabelText.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace petal {

class TextRasterizer {
    struct Layout {
        std::vector<std::string> lines;
        std::vector<int> widths;
        int lineSkip = 0, width = 0, height = 0;  // text block in pixels, outline and shadow included
        int pad = 0;                              // outline width in pixels
    };

public:
    // A label's last rendering, kept so that text typed onto its end rasterises only the lines
    // it changes.
    struct Block {
        std::string text;
        LabelStyle style;
        Size box;
        float density = 0.f;
        int pixelSize = 0;
        Layout layout;
        Image image;
    };

    // resolveFont maps a label's font file name to a readable path ("" when there is none);
    // log receives one line per font that cannot be opened.
    using Resolver = std::function<std::string(const std::string& fontFile)>;
    using LogFn = std::function<void(const std::string& line)>;
    TextRasterizer(Resolver resolveFont, LogFn log);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // The natural size of the text block in points (the box's width bounds wrapping when the
    // style has dimensions). False when the font is unavailable.
    bool measure(const std::string& text, const LabelStyle& style, TextMetrics& out);
    // Renders the text into a box of boxSize points at `density` pixels per point.
    // An empty image when there is nothing to draw or the font is unavailable.
    Image render(const std::string& text, const LabelStyle& style, Size boxSize, float density);
    // The same pixels as render, into block.image. When the text extends the block's last text
    // in the same style and box, only the rows from the first changed line down are redrawn;
    // `firstRow` tells the caller where the change starts (0: everything). False when there is
    // nothing to draw.
    bool renderInto(Block& block, const std::string& text, const LabelStyle& style, Size boxSize,
                    float density, int& firstRow);

private:
    struct Metrics {  // a style at a density, in pixels
        int width = 0, height = 0, pad = 0, sx = 0, sy = 0, maxWidth = 0;
        bool shrink = false;
    };
    TTF_Font* font(const std::string& path, int pixelSize, int outline);
    bool layout(const std::string& text, const LabelStyle& style, int pixelSize, int pad, int shadowX,
                int shadowY, int maxWidth, Layout& out);
    // Lays out `text` at `pixelSize`, shrinking from there while it must and does not fit.
    bool fit(const std::string& text, const LabelStyle& style, const Metrics& m, int& pixelSize, Layout& out);
    // The layout of `text` reusing `prev` (the layout of a prefix of it): only its last line is wrapped
    // again.
    bool extend(const Layout& prev, const std::string& added, const LabelStyle& style, const Metrics& m,
                int pixelSize, Layout& out);
    // Draws the lines onto img from row `fromRow` down (rows above are left as they are).
    void paint(Image& img, const Layout& l, const LabelStyle& style, const Metrics& m, int pixelSize,
               int fromRow);
    std::string fontPath(const std::string& file);

    Resolver resolve_;
    LogFn log_;
    bool ttfReady_ = false;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
    std::set<std::string> reported_;
};

}  // namespace petal
