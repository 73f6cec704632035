// A square that spins and pulses, in a window or headless: the smallest petal program.
//   ./spinning_square                       opens a window
//   ./spinning_square --headless --script S  plays an input script (try `wait 1` then `shot a.png`)
#include <memory>

#include "engine/actions/Actions.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/desktop/Launcher.h"
#include "engine/scene/Layer.h"

namespace {

class SpinningSquare : public petal::Application {
public:
    bool launch() override {
        auto scene = petal::Scene::create();
        scene->addChild(petal::LayerColor::create({30, 40, 90, 255}));  // fills the canvas
        auto* square = scene->addChild(
            std::make_unique<petal::LayerColor>(petal::Color4B{250, 180, 60, 255}, petal::Size{200, 200}));
        square->setIgnoreAnchorForPosition(false);
        square->setAnchorPoint({0.5f, 0.5f});
        square->setPosition(384, 512);
        square->runAction(petal::repeatForever(petal::rotateBy(2.f, 360.f)));
        square->runAction(
            petal::repeatForever(petal::sequence(petal::scaleTo(0.5f, 1.2f), petal::scaleTo(0.5f, 1.f))));
        petal::engine().director().runWithScene(std::move(scene));
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const petal::AppInfo info{"petal spinning square", "1", "", {768.f, 1024.f}, {}, {}};
    return petal::runMain(argc, argv, info, [] { return std::make_unique<SpinningSquare>(); });
}
