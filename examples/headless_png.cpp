// petal without a window: a scene on the virtual clock, drawn offscreen and saved as a PNG.
//   ./headless_png out.png
#include <cstdio>
#include <memory>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/desktop/SdlRenderBackend.h"
#include "engine/platform/HeadlessSession.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "headless.png";
    petal::SessionOptions options;
    std::string error;
    options.renderer = petal::SdlRenderBackend::createOffscreen(options.windowSize, &error);
    if (!options.renderer) {
        std::fprintf(stderr, "no offscreen renderer: %s\n", error.c_str());
        return 1;
    }
    petal::HeadlessSession session(std::move(options));

    auto scene = petal::Scene::create();
    scene->addChild(petal::LayerColor::create({20, 20, 40, 255}));
    auto* bar = scene->addChild(
        std::make_unique<petal::LayerColor>(petal::Color4B{240, 90, 120, 255}, petal::Size{100, 100}));
    bar->setPosition(100, 462);
    bar->runAction(petal::moveTo(1.f, {568, 462}));  // slides right for a second
    session.startScene(std::move(scene));
    session.wait(0.5);  // half way: the bar is in the middle of the canvas

    if (!petal::encodePng(session.engine().renderer().readFrame(), out, &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), error.c_str());
        return 1;
    }
    std::printf("wrote %s\n", out.c_str());
    return 0;
}
