#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/LabelText.h"
#include "engine/scene/Node.h"

namespace petal {

// A TrueType label. Its text is a byte string that may be set one byte at a time; what it
// displays changes only when the whole text is valid UTF-8, so a half-typed multi-byte
// character never shows.
class Label : public Node {
public:
    Label();
    Label(const std::string& text, const std::string& fontFile, float fontSize);
    static std::unique_ptr<Label> create(const std::string& text, const std::string& fontFile,
                                         float fontSize) {
        return std::make_unique<Label>(text, fontFile, fontSize);
    }

    void setString(const std::string& bytes);
    const std::string& string() const { return bytes_; }             // last bytes set
    const std::string& displayedText() const { return displayed_; }  // what is drawn

    const LabelStyle& style() const { return style_; }
    void setFont(const std::string& file, float size);
    void setTextColor(Color4B c);
    void enableOutline(Color4B c, int width);
    void disableOutline();
    void enableShadow(Color4B c, Vec2 offset, int blur = 0);
    void disableShadow();
    void setDimensions(Size s);
    void setAlignment(TextHAlign h, TextVAlign v);
    void setOverflow(TextOverflow o);
    void setWrap(bool wrap);

    // Bumped whenever the displayed text or the style changes; the renderer re-renders only then.
    uint64_t revision() const { return revision_; }
    // This label's alone, never given to another one, even after it is gone.
    uint64_t id() const { return id_; }

    void draw(DrawContext& ctx, const AffineTransform& world, uint8_t displayedOpacity) override;

private:
    void changed();
    std::string bytes_, displayed_;
    LabelStyle style_;
    uint64_t revision_ = 1;
    uint64_t id_;
    // What the last draw handed to the draw list; remade when the revision or the size moved on.
    std::shared_ptr<const LabelText> drawn_;
};

}  // namespace petal
