#include "game/app/Layout.h"

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "game/app/Globals.h"

namespace {
// Deep plum, the darkest shade of the pictures: the bars beside a canvas shown whole.
constexpr petal::Color4B kBarColour{46, 26, 40, 255};

bool canvasIsWide() {
    const petal::Size canvas = petal::engine().director().designSize();
    return canvas.width > canvas.height;
}
}  // namespace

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
    if (designHeight() < designWidth())
        layer->setScaleX(kTallSqueeze);
    else
        layer->setScaleY(kTallSqueeze);
    return kTallOffset;
}
