#include "game/app/Layout.h"

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "game/app/Globals.h"

namespace {
bool windowIsLandscape() {
    petal::Size window = petal::engine().director().windowSize();
    return window.width > window.height;
}
}  // namespace

float designWidth() { return windowIsLandscape() ? 1024.f : 768.f; }
float designHeight() { return windowIsLandscape() ? 768.f : 1024.f; }

float applyTallLayoutScale(petal::Node* layer) {
    if (!isIphone5) return 0.f;
    if (designHeight() < designWidth())
        layer->setScaleX(kTallSqueeze);
    else
        layer->setScaleY(kTallSqueeze);
    return kTallOffset;
}
