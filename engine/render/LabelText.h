#pragma once
// A label's text as the renderer sees it: plain data, so drawing and measuring need nothing of
// the scene graph.
#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace petal {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };
enum class TextOverflow { None, Clamp, Shrink };

struct LabelStyle {
    std::string fontFile;
    float fontSize = 24.f;
    Color4B textColor{255, 255, 255, 255};
    bool outline = false;
    Color4B outlineColor{0, 0, 0, 255};
    int outlineWidth = 0;
    bool shadow = false;
    Color4B shadowColor{0, 0, 0, 128};
    Vec2 shadowOffset{2.f, -2.f};
    int shadowBlur = 0;
    Size dimensions;  // 0 by 0: the label sizes itself to its text
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    TextOverflow overflow = TextOverflow::None;
    bool wrap = true;
    bool operator==(const LabelStyle&) const = default;
};

// One label's text at one revision. A label makes a new one when anything here changes, so a
// draw list may hold it past the label's own life.
struct LabelText {
    uint64_t id = 0;        // the label's; never reused, so renderers key their caches by it
    uint64_t revision = 0;  // bumped whenever the text or the style changes
    std::string text;       // what is drawn (whole UTF-8 only)
    LabelStyle style;
    Size box;  // the label's content size, points
};

}  // namespace petal
