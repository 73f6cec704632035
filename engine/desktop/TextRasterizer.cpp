#include "engine/desktop/TextRasterizer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace petal {

namespace {

constexpr size_t kMaxOpenFonts = 48;  // shrink-to-fit walks through sizes; keep the cache bounded

int textWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Splits a word too wide for a line into pieces that fit (at least one code point each).
void breakWord(TTF_Font* font, const std::string& word, int maxWidth, std::vector<std::string>& pieces) {
    std::string piece;
    for (size_t i = 0; i < word.size();) {
        size_t len = 1;
        while (i + len < word.size() && (static_cast<unsigned char>(word[i + len]) & 0xC0) == 0x80) ++len;
        std::string next = piece + word.substr(i, len);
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
    if (maxWidth <= 0 || textWidth(font, para) <= maxWidth) {
        lines.push_back(para);
        return;
    }
    std::string current;
    size_t start = 0;
    while (start <= para.size()) {
        size_t space = para.find(' ', start);
        if (space == std::string::npos) space = para.size();
        std::string word = para.substr(start, space - start);
        start = space + 1;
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
        for (size_t i = 0; i + 1 < pieces.size(); ++i) lines.push_back(pieces[i]);
        if (!pieces.empty()) current = pieces.back();
    }
    lines.push_back(current);
}

// Composites a white-on-transparent glyph surface, tinted by `c`, over premultiplied RGBA, on
// the rows from `fromRow` down.
void blitTinted(Image& dst, SDL_Surface* glyphs, int x0, int y0, Color4B c, int fromRow) {
    if (!glyphs || c.a == 0) return;
    SDL_Surface* argb = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? glyphs
                            : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const int dy = y0 + y;
        if (dy < std::max(0, fromRow) || dy >= dst.height) continue;
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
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

TextRasterizer::TextRasterizer(Resolver resolveFont, LogFn log)
    : resolve_(std::move(resolveFont)), log_(std::move(log)) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_ && log_) log_(std::string("text rendering unavailable: ") + TTF_GetError());
}

TextRasterizer::~TextRasterizer() {
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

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
        if (reported_.insert(path).second && log_)
            log_("font unreadable: " + path + " (" + TTF_GetError() + ")");
        return nullptr;
    }
    TTF_SetFontOutline(f, outline);
    fonts_[key] = f;
    return f;
}

bool TextRasterizer::layout(const std::string& text, const LabelStyle& style, int pixelSize, int pad,
                            int shadowX, int shadowY, int maxWidth, Layout& out) {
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
    if (text.empty()) return fontPath(style.fontFile).size() > 0;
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

namespace {

// Rows a line's glyphs can touch below its plain glyphs' top: the outline ring and the shadow.
int lineReach(int fontHeight, int pad, int sy) { return fontHeight + pad + std::abs(sy) + 1; }

}  // namespace

bool TextRasterizer::fit(const std::string& text, const LabelStyle& style, const Metrics& m, int& px,
                         Layout& l) {
    if (!layout(text, style, px, m.pad, m.sx, m.sy, m.maxWidth, l)) return false;
    while (m.shrink && px > 1 && (l.width > m.width || l.height > m.height)) {
        px = std::max(1, px - std::max(1, px / 24));
        if (!layout(text, style, px, m.pad, m.sx, m.sy, m.maxWidth, l)) return false;
    }
    return true;
}

// Greedy wrapping fixes a line for good once the next word does not fit on it, so text added
// at the end can only change the last line and those after it.
bool TextRasterizer::extend(const Layout& prev, const std::string& added, const LabelStyle& style,
                            const Metrics& m, int px, Layout& out) {
    TTF_Font* f = font(fontPath(style.fontFile), px, 0);
    if (!f || prev.lines.empty()) return false;
    out = prev;
    const std::string tail = out.lines.back() + added;
    out.lines.pop_back();
    out.widths.pop_back();
    const int extraW = 2 * m.pad + std::abs(m.sx);
    const int textMax = m.maxWidth > 0 ? std::max(1, m.maxWidth - extraW) : 0;
    const size_t first = out.lines.size();
    for (size_t start = 0;;) {
        const size_t nl = tail.find('\n', start);
        wrapParagraph(f, tail.substr(start, nl == std::string::npos ? std::string::npos : nl - start),
                      textMax, out.lines);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    for (size_t i = first; i < out.lines.size(); ++i) out.widths.push_back(textWidth(f, out.lines[i]));
    out.width = *std::max_element(out.widths.begin(), out.widths.end()) + extraW;
    out.height = int(out.lines.size()) * out.lineSkip + 2 * m.pad + std::abs(m.sy);
    return true;
}

void TextRasterizer::paint(Image& img, const Layout& l, const LabelStyle& style, const Metrics& m, int px,
                           int fromRow) {
    const std::string path = fontPath(style.fontFile);
    TTF_Font* plain = font(path, px, 0);
    TTF_Font* outlined = m.pad > 0 ? font(path, px, m.pad) : nullptr;
    if (!plain) return;
    const int pad = m.pad, sx = m.sx, sy = m.sy, W = m.width, H = m.height;
    const int reach = lineReach(TTF_FontHeight(plain), pad, sy);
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
        if (ty + reach <= fromRow) continue;
        SDL_Surface* body = TTF_RenderUTF8_Blended(plain, l.lines[i].c_str(), white);
        SDL_Surface* ring = outlined ? TTF_RenderUTF8_Blended(outlined, l.lines[i].c_str(), white) : nullptr;
        if (style.shadow) {
            if (ring)
                blitTinted(img, ring, tx - pad + sx, ty - pad + sy, style.shadowColor, fromRow);
            else
                blitTinted(img, body, tx + sx, ty + sy, style.shadowColor, fromRow);
        }
        if (ring) blitTinted(img, ring, tx - pad, ty - pad, style.outlineColor, fromRow);
        blitTinted(img, body, tx, ty, style.textColor, fromRow);
        if (ring) SDL_FreeSurface(ring);
        if (body) SDL_FreeSurface(body);
    }
}

Image TextRasterizer::render(const std::string& text, const LabelStyle& style, Size boxSize, float density) {
    Block block;
    int firstRow = 0;
    if (!renderInto(block, text, style, boxSize, density, firstRow)) return {};
    return std::move(block.image);
}

bool TextRasterizer::renderInto(Block& block, const std::string& text, const LabelStyle& style, Size boxSize,
                                float density, int& firstRow) {
    firstRow = 0;
    Metrics m;
    m.width = int(std::ceil(boxSize.width * density - 0.01f));
    m.height = int(std::ceil(boxSize.height * density - 0.01f));
    if (text.empty() || m.width <= 0 || m.height <= 0) {
        block = Block{};
        return false;
    }
    m.pad = style.outline ? std::max(0, int(std::lround(style.outlineWidth * density))) : 0;
    m.sx = style.shadow ? int(std::lround(style.shadowOffset.x * density)) : 0;
    m.sy = style.shadow ? int(std::lround(-style.shadowOffset.y * density)) : 0;  // rows run down
    const bool box = style.dimensions.width > 0.f && style.dimensions.height > 0.f;
    m.maxWidth = box && style.wrap ? m.width : 0;
    // A boxed label shrinks when asked to; a self-sized one shrinks only by the few pixels that
    // hinting at this density may add, so it never loses its edges.
    m.shrink = box ? style.overflow == TextOverflow::Shrink : true;

    const bool extends = !block.image.empty() && block.style == style && block.box == boxSize &&
                         block.density == density && text.size() > block.text.size() &&
                         text.compare(0, block.text.size(), block.text) == 0;
    Layout l;
    // Shrinking steps through the same sizes whatever the text, and a longer text never fits
    // where its beginning did not, so the size reached for the shorter text is where to go on.
    if (extends && extend(block.layout, text.substr(block.text.size()), style, m, block.pixelSize, l) &&
        !(m.shrink && (l.width > m.width || l.height > m.height)) &&
        (style.vAlign == TextVAlign::Top || l.height == block.layout.height)) {
        const Layout& was = block.layout;
        size_t same = 0;
        while (same < was.lines.size() && same < l.lines.size() && was.lines[same] == l.lines[same] &&
               was.widths[same] == l.widths[same])
            ++same;
        int y0 = 0;
        if (style.vAlign == TextVAlign::Center) y0 = (m.height - l.height) / 2;
        if (style.vAlign == TextVAlign::Bottom) y0 = m.height - l.height;
        // The first changed line's plain glyphs start at `top`; its ring and shadow reach higher.
        const int top = y0 + int(same) * l.lineSkip + m.pad + std::max(0, -m.sy);
        firstRow = std::clamp(top - m.pad - std::abs(m.sy) - 1, 0, m.height);
        std::fill(block.image.pixels.begin() + long(size_t(firstRow) * m.width * 4), block.image.pixels.end(),
                  0);
        paint(block.image, l, style, m, block.pixelSize, firstRow);
    } else {
        int px = extends ? block.pixelSize : std::max(1, int(std::lround(style.fontSize * density)));
        if (!fit(text, style, m, px, l)) {
            block = Block{};
            return false;
        }
        block.image = Image{};
        block.image.width = m.width;
        block.image.height = m.height;
        block.image.pixels.assign(size_t(m.width) * m.height * 4, 0);
        paint(block.image, l, style, m, px, 0);
        block.pixelSize = px;
        block.style = style;
        block.box = boxSize;
        block.density = density;
    }
    block.text = text;
    block.layout = std::move(l);
    return true;
}

}  // namespace petal
