#include "engine/platform/desktop/TextRasterizer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/scene/Label.h"

namespace petal {

namespace {

constexpr size_t kMaxOpenFonts = 48;  // shrink-to-fit walks through sizes; keep the cache bounded

int textWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    // A string that cannot be measured counts as 0 wide, so the wrapping code treats it as
    // fitting.
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Splits a word too wide for a line into pieces that fit (at least one code point each).
void breakWord(TTF_Font* font, const std::string& word, int maxWidth, std::vector<std::string>& pieces) {
    std::string piece;
    for (size_t i = 0; i < word.size();) {
        // Steps over UTF-8 continuation bytes (10xxxxxx) so a cut never lands inside a character:
        // for the bytes C3 A9, len becomes 2.
        size_t len = 1;
        while (i + len < word.size() && (static_cast<unsigned char>(word[i + len]) & 0xC0) == 0x80) ++len;
        std::string next = piece + word.substr(i, len);
        // The test for an empty piece lets a first code point through even when it alone is wider
        // than maxWidth; otherwise an empty piece would be pushed. The whole piece is measured
        // each time, as kerning makes a string's width differ from the sum of its characters.
        if (!piece.empty() && textWidth(font, next) > maxWidth) {
            pieces.push_back(piece);
            piece = word.substr(i, len);
        } else {
            piece = std::move(next);
        }
        i += len;
    }
    if (!piece.empty()) pieces.push_back(piece);
}

// Greedy word wrap of one paragraph (no '\n' inside).
void wrapParagraph(TTF_Font* font, const std::string& para, int maxWidth, std::vector<std::string>& lines) {
    // A maxWidth of 0 means no wrapping. An empty paragraph also leaves here as one empty line,
    // which is how blank lines keep their height.
    if (maxWidth <= 0 || textWidth(font, para) <= maxWidth) {
        lines.push_back(para);
        return;
    }
    std::string current;
    size_t start = 0;
    // Running while start equals the size gives a trailing space its own empty last word. For "a
    // b" (size 3) start goes 0, 2, 4 and the loop ends.
    while (start <= para.size()) {
        size_t space = para.find(' ', start);
        if (space == std::string::npos) space = para.size();
        std::string word = para.substr(start, space - start);
        start = space + 1;
        // Repeated spaces inside a line survive, since an empty word still adds its separator, but
        // spaces at the start of a line vanish because current is empty then.
        std::string candidate = current.empty() ? word : current + " " + word;
        if (textWidth(font, candidate) <= maxWidth) {
            current = std::move(candidate);
            continue;
        }
        if (!current.empty()) lines.push_back(current);
        current.clear();
        if (textWidth(font, word) <= maxWidth) {
            current = word;
            continue;
        }
        std::vector<std::string> pieces;
        breakWord(font, word, maxWidth, pieces);
        // All pieces but the last are finished lines; the last stays open so that following words
        // can join it.
        for (size_t i = 0; i + 1 < pieces.size(); ++i) lines.push_back(pieces[i]);
        if (!pieces.empty()) current = pieces.back();
    }
    lines.push_back(current);
}

// Composites a white-on-transparent glyph surface, tinted by `c`, over premultiplied RGBA.
void blitTinted(Image& dst, SDL_Surface* glyphs, int x0, int y0, Color4B c) {
    if (!glyphs || c.a == 0) return;
    SDL_Surface* argb = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? glyphs
                            : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const int dy = y0 + y;
        if (dy < 0 || dy >= dst.height) continue;
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            const int dx = x0 + x;
            if (dx < 0 || dx >= dst.width) continue;
            // Coverage is the glyph alpha scaled by the colour's alpha.
            const unsigned a = ((row[x] >> 24) * c.a + 127) / 255;
            if (a == 0) continue;
            uint8_t* p = &dst.pixels[(size_t(dy) * dst.width + dx) * 4];
            const unsigned inv = 255 - a;
            p[0] = uint8_t((c.r * a + 127) / 255 + (p[0] * inv + 127) / 255);
            p[1] = uint8_t((c.g * a + 127) / 255 + (p[1] * inv + 127) / 255);
            p[2] = uint8_t((c.b * a + 127) / 255 + (p[2] * inv + 127) / 255);
            p[3] = uint8_t(a + (p[3] * inv + 127) / 255);
        }
    }
    SDL_UnlockSurface(argb);
    if (argb != glyphs) SDL_FreeSurface(argb);
}

bool fileReadable(const std::string& path) { return !path.empty() && std::ifstream(path).good(); }

}  // namespace

TextRasterizer::TextRasterizer(Resolver resolveFont, LogFn log) : resolve_(std::move(resolveFont)), log_(std::move(log)) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_ && log_) log_(std::string("text rendering unavailable: ") + TTF_GetError());
}

TextRasterizer::~TextRasterizer() {
    // Fonts have to be closed before TTF_Quit, which in turn is called only to balance a TTF_Init
    // that succeeded.
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

// Asks the resolver first, then tries the name itself as a path. Returns an empty string when both
// fail, and logs that once per file, as labels may ask again every time they are laid out.
std::string TextRasterizer::fontPath(const std::string& file) {
    std::string path = resolve_ ? resolve_(file) : std::string();
    if (path.empty() && fileReadable(file)) path = file;
    if (path.empty() && reported_.insert(file).second && log_) log_("font not found: " + file);
    return path;
}

TTF_Font* TextRasterizer::font(const std::string& path, int pixelSize, int outline) {
    if (!ttfReady_ || path.empty()) return nullptr;
    auto key = std::make_tuple(path, pixelSize, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (fonts_.size() >= kMaxOpenFonts) {
        for (auto& [k, f] : fonts_) TTF_CloseFont(f);
        fonts_.clear();
    }
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) {
        if (reported_.insert(path).second && log_) log_("font unreadable: " + path + " (" + TTF_GetError() + ")");
        return nullptr;
    }
    TTF_SetFontOutline(f, outline);
    fonts_[key] = f;
    return f;
}

bool TextRasterizer::layout(const std::string& text, const LabelStyle& style, int pixelSize, int pad, int shadowX,
                            int shadowY, int maxWidth, Layout& out) {
    TTF_Font* f = font(fontPath(style.fontFile), pixelSize, 0);
    if (!f) return false;
    out = Layout{};
    out.pad = pad;
    out.lineSkip = TTF_FontLineSkip(f);
    const int extraW = 2 * pad + std::abs(shadowX);
    const int textMax = maxWidth > 0 ? std::max(1, maxWidth - extraW) : 0;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        wrapParagraph(f, para, textMax, out.lines);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    int widest = 0;
    for (const auto& line : out.lines) {
        out.widths.push_back(textWidth(f, line));
        widest = std::max(widest, out.widths.back());
    }
    out.width = widest + extraW;
    out.height = int(out.lines.size()) * out.lineSkip + 2 * pad + std::abs(shadowY);
    return true;
}

bool TextRasterizer::measure(const std::string& text, const LabelStyle& style, TextMetrics& out) {
    out = {};
    // Empty text has zero size, and the result then only tells whether the font can be found.
    if (text.empty()) return fontPath(style.fontFile).size() > 0;
    // Measures in canvas points, as if the density were 1; renderInto scales by the real density,
    // so its glyph widths can differ by a few pixels.
    const int px = std::max(1, int(std::lround(style.fontSize)));
    const int pad = style.outline ? std::max(0, style.outlineWidth) : 0;
    const int sx = style.shadow ? int(std::lround(style.shadowOffset.x)) : 0;
    const int sy = style.shadow ? int(std::lround(style.shadowOffset.y)) : 0;
    const bool box = style.dimensions.width > 0.f && style.dimensions.height > 0.f;
    const int maxWidth = box && style.wrap ? int(style.dimensions.width) : 0;
    Layout l;
    if (!layout(text, style, px, pad, sx, sy, maxWidth, l)) return false;
    out.width = float(l.width);
    out.height = float(l.height);
    return true;
}

Image TextRasterizer::render(const std::string& text, const LabelStyle& style, Size boxSize, float density) {
    const int W = int(std::ceil(boxSize.width * density - 0.01f));
    const int H = int(std::ceil(boxSize.height * density - 0.01f));
    if (text.empty() || W <= 0 || H <= 0) return {};
    const int pad = style.outline ? std::max(0, int(std::lround(style.outlineWidth * density))) : 0;
    const int sx = style.shadow ? int(std::lround(style.shadowOffset.x * density)) : 0;
    const int sy = style.shadow ? int(std::lround(-style.shadowOffset.y * density)) : 0;  // rows run down
    const bool box = style.dimensions.width > 0.f && style.dimensions.height > 0.f;
    const int maxWidth = box && style.wrap ? W : 0;

    int px = std::max(1, int(std::lround(style.fontSize * density)));
    Layout l;
    if (!layout(text, style, px, pad, sx, sy, maxWidth, l)) return {};
    // A boxed label shrinks when asked to; a self-sized one shrinks only by the few pixels that
    // hinting at this density may add, so it never loses its edges.
    const bool shrink = box ? style.overflow == TextOverflow::Shrink : true;
    while (shrink && px > 1 && (l.width > W || l.height > H)) {
        px = std::max(1, px - std::max(1, px / 24));
        if (!layout(text, style, px, pad, sx, sy, maxWidth, l)) return {};
    }

    const std::string path = fontPath(style.fontFile);
    TTF_Font* plain = font(path, px, 0);
    TTF_Font* outlined = pad > 0 ? font(path, px, pad) : nullptr;
    if (!plain) return {};

    Image img;
    img.width = W;
    img.height = H;
    img.pixels.assign(size_t(W) * H * 4, 0);
    int y0 = 0;
    if (style.vAlign == TextVAlign::Center) y0 = (H - l.height) / 2;
    if (style.vAlign == TextVAlign::Bottom) y0 = H - l.height;
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < l.lines.size(); ++i) {
        if (l.lines[i].empty()) continue;
        const int lineW = l.widths[i] + 2 * pad + std::abs(sx);
        int x = 0;
        if (style.hAlign == TextHAlign::Center) x = (W - lineW) / 2;
        if (style.hAlign == TextHAlign::Right) x = W - lineW;
        // Where the plain glyphs go; outline glyphs are rendered `pad` larger on every side.
        const int tx = x + pad + std::max(0, -sx);
        const int ty = y0 + int(i) * l.lineSkip + pad + std::max(0, -sy);
        SDL_Surface* body = TTF_RenderUTF8_Blended(plain, l.lines[i].c_str(), white);
        SDL_Surface* ring = outlined ? TTF_RenderUTF8_Blended(outlined, l.lines[i].c_str(), white) : nullptr;
        if (style.shadow) {
            if (ring) blitTinted(img, ring, tx - pad + sx, ty - pad + sy, style.shadowColor);
            else blitTinted(img, body, tx + sx, ty + sy, style.shadowColor);
        }
        if (ring) blitTinted(img, ring, tx - pad, ty - pad, style.outlineColor);
        blitTinted(img, body, tx, ty, style.textColor);
        if (ring) SDL_FreeSurface(ring);
        if (body) SDL_FreeSurface(body);
    }
    return img;
}

}  // namespace petal
