#pragma once
// Lays out and rasterises label text with SDL_ttf: colour, outline, shadow, box dimensions,
// wrapping, horizontal and vertical alignment, shrink-to-fit. Produces premultiplied RGBA.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace petal {

struct LabelStyle;

class TextRasterizer {
public:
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

private:
    struct Layout {
        std::vector<std::string> lines;
        std::vector<int> widths;
        int lineSkip = 0, width = 0, height = 0;  // text block in pixels, outline and shadow included
        int pad = 0;                              // outline width in pixels
    };
    TTF_Font* font(const std::string& path, int pixelSize, int outline);
    bool layout(const std::string& text, const LabelStyle& style, int pixelSize, int pad, int shadowX, int shadowY,
                int maxWidth, Layout& out);
    std::string fontPath(const std::string& file);

    Resolver resolve_;
    LogFn log_;
    bool ttfReady_ = false;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
    std::set<std::string> reported_;
};

}  // namespace petal
