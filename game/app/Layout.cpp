#include "game/app/Layout.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "game/app/Globals.h"

namespace {
// Deep plum, the darkest shade of the pictures: the bars beside a canvas shown whole.
constexpr petal::Color4B kBarColour{46, 26, 40, 255};
}  // namespace

bool canvasIsWide() {
    const petal::Size canvas = petal::engine().director().designSize();
    return canvas.width > canvas.height;
}

void fixDesignCanvas() {
    petal::Engine& engine = petal::engine();
    petal::Director& director = engine.director();
    const petal::Size window = director.windowSize();
    const bool wide = window.width > window.height;
    director.setDesignResolution(wide ? petal::Size{1024, 768} : petal::Size{768, 1024},
                                 petal::ResolutionPolicy::ShowAll);
    // Each screen squeezes its layer along the long axis; shown stretched back by as much, what
    // the pictures draw round is round on the screen.
    const float stretch = isIphone5 ? 1.f / kTallSqueeze : 1.f;
    director.setCanvasStretch(wide ? petal::Vec2{stretch, 1} : petal::Vec2{1, stretch});
    director.setBackgroundColor(kBarColour);
    engine.files().setVariant(wide ? kWideArt : "");
}

float designWidth() { return canvasIsWide() ? 1024.f : 768.f; }
float designHeight() { return canvasIsWide() ? 768.f : 1024.f; }

float edgeOffset(float tallOffset) { return canvasIsWide() ? 0.f : tallOffset; }

float applyTallLayoutScale(petal::Node* layer) {
    if (!isIphone5) return 0.f;
    // Only the long axis is squeezed: at 0.8 a height of 1024 takes up 819.2, while the width
    // stays 768.
    if (designHeight() < designWidth())
        layer->setScaleX(kTallSqueeze);
    else
        layer->setScaleY(kTallSqueeze);
    return kTallOffset;
}

void applyWideZoom(petal::Node* layer, WideZoom zoom) {
    if (!canvasIsWide() || zoom.scale == 1.f) return;
    layer->setScale(layer->scaleX() * zoom.scale, layer->scaleY() * zoom.scale);
    // The layer scales about its own middle: it is lowered by the height it lost and by its
    // foot, and moved across by how far its chosen middle lies from its own.
    const petal::Vec2 own{designWidth() / 2, designHeight() / 2};
    layer->setPosition(layer->scaleX() * (own.x - zoom.middle),
                       -own.y * (1.f - zoom.scale) - zoom.scale * zoom.foot);
}

petal::Vec2 unzoomed(petal::Vec2 p, WideZoom zoom) {
    if (!canvasIsWide() || zoom.scale == 1.f) return p;
    return {zoom.middle + (p.x - designWidth() / 2) / zoom.scale, zoom.foot + p.y / zoom.scale};
}

petal::Rect shownArea(const petal::Node* layer) {
    const petal::Vec2 low = layer->convertToNodeSpace({0, 0});
    const petal::Vec2 high = layer->convertToNodeSpace({designWidth(), designHeight()});
    return {low, {high.x - low.x, high.y - low.y}};
}

void coverShownArea(petal::Node* background, const petal::Node* layer) {
    const petal::Rect shown = shownArea(layer);
    coverShownArea(background, layer, {shown.midX(), shown.midY()});
}

void coverShownArea(petal::Node* background, const petal::Node* layer, petal::Vec2 about) {
    const petal::Rect shown = shownArea(layer);
    background->setPosition(about);
    const petal::Size picture = background->contentSize();
    if (picture.width <= 0 || picture.height <= 0) return;
    // Twice the furthest the shown edges lie from the picture's middle, on each axis.
    const float width = 2 * std::max(about.x - shown.minX(), shown.maxX() - about.x);
    const float height = 2 * std::max(about.y - shown.minY(), shown.maxY() - about.y);
    background->setScale(std::max({1.f, width / picture.width, height / picture.height}));
}
