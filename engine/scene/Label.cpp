#include "engine/scene/Label.h"

#include <atomic>

#include "engine/base/Utf8.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/NodeServices.h"

namespace petal {

namespace {
// Ids count up over the whole process, so no two labels share one, in one engine or across engines.
std::atomic<uint64_t> g_nextLabelId{1};
}  // namespace

// The atomic increment keeps ids distinct even for labels made on different threads.
Label::Label() : id_(g_nextLabelId.fetch_add(1)) { setAnchorPoint({0.5f, 0.5f}); }

Label::Label(const std::string& text, const std::string& fontFile, float fontSize) : Label() {
    style_.fontFile = fontFile;
    style_.fontSize = fontSize;
    bytes_ = text;
    if (isValidUtf8(text)) displayed_ = text;
    changed();
}

void Label::setString(const std::string& bytes) {
    // Stored before the check, so bytes_ can run ahead of displayed_ while a character is
    // incomplete.
    bytes_ = bytes;
    // A text ending in half a character keeps showing what it showed before.
    if (!isValidUtf8(bytes) || bytes == displayed_) return;
    displayed_ = bytes;
    changed();
}

void Label::setFont(const std::string& file, float size) {
    if (style_.fontFile == file && style_.fontSize == size) return;
    style_.fontFile = file;
    style_.fontSize = size;
    changed();
}

void Label::setTextColor(Color4B c) {
    if (style_.textColor == c) return;
    style_.textColor = c;
    changed();
}

void Label::enableOutline(Color4B c, int width) {
    // The flag is tested along with the values, because disableOutline() leaves colour and width
    // in place: enabling again with the same ones must still count as a change.
    if (style_.outline && style_.outlineColor == c && style_.outlineWidth == width) return;
    style_.outline = true;
    style_.outlineColor = c;
    style_.outlineWidth = width;
    changed();
}

void Label::disableOutline() {
    if (!style_.outline) return;
    style_.outline = false;
    changed();
}

void Label::enableShadow(Color4B c, Vec2 offset, int blur) {
    if (style_.shadow && style_.shadowColor == c && style_.shadowOffset == offset &&
        style_.shadowBlur == blur)
        return;
    style_.shadow = true;
    style_.shadowColor = c;
    style_.shadowOffset = offset;
    style_.shadowBlur = blur;
    changed();
}

void Label::disableShadow() {
    if (!style_.shadow) return;
    style_.shadow = false;
    changed();
}

void Label::setDimensions(Size s) {
    if (style_.dimensions == s) return;
    style_.dimensions = s;
    changed();
}

void Label::setAlignment(TextHAlign h, TextVAlign v) {
    if (style_.hAlign == h && style_.vAlign == v) return;
    style_.hAlign = h;
    style_.vAlign = v;
    changed();
}

void Label::setOverflow(TextOverflow o) {
    if (style_.overflow == o) return;
    style_.overflow = o;
    changed();
}

void Label::setWrap(bool wrap) {
    if (style_.wrap == wrap) return;
    style_.wrap = wrap;
    changed();
}

void Label::changed() {
    ++revision_;
    const Size dims = style_.dimensions;
    // Both sides must be positive to fix the size. With 200 by 0 the measurement below sets width
    // and height alike.
    if (dims.width > 0.f && dims.height > 0.f) {
        setContentSize(dims);
        return;
    }
    // A label can exist before the node services do; its size then comes from the estimate.
    const TextMetrics m = hasNodeServices() ? nodeServices().renderer().measureText(displayed_, style_)
                                            : estimateTextMetrics(displayed_, style_);
    setContentSize({m.width, m.height});
}

void Label::draw(DrawContext& ctx, const AffineTransform& world, uint8_t displayedOpacity) {
    const Size size = contentSize();
    if (displayed_.empty() || size.width <= 0.f || size.height <= 0.f) return;
    DrawCommand cmd;
    cmd.op = DrawOp::Text;
    // The box is compared as well, since the revision counts only text and style changes. A stale
    // snapshot is replaced rather than edited, because an earlier draw list may still share it.
    if (!drawn_ || drawn_->revision != revision_ || drawn_->box != size)
        drawn_ = std::make_shared<const LabelText>(LabelText{id_, revision_, displayed_, style_, size});

    // The node's colour and opacity travel in the vertices and the text colour in the style, so a
    // fade or tint needs no new snapshot.
    const Color3B c = color();
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    // Positions run upwards and texture rows downwards, so the bottom corners take v = 1.
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i)
        cmd.v[i] = Vertex{world.apply(corners[i]), uvs[i], Color4B{c.r, c.g, c.b, displayedOpacity}};
    ctx.list().pushText(cmd, drawn_);
}

}  // namespace petal
