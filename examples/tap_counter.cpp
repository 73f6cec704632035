// A touch listener: each tap on the square counts, logs "tap N" and hops the square along.
// Taps beside it log nothing. Try it headless:
//   ./tap_counter --headless --script S --journal j.jsonl   with S holding `tap 384 512`
#include <memory>

#include "engine/actions/Actions.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/desktop/Launcher.h"
#include "engine/scene/Layer.h"

namespace {

class TapCounter : public petal::Application {
public:
    bool launch() override {
        auto scene = petal::Scene::create();
        auto* square = scene->addChild(
            std::make_unique<petal::LayerColor>(petal::Color4B{90, 200, 120, 255}, petal::Size{160, 160}));
        square->setIgnoreAnchorForPosition(false);
        square->setAnchorPoint({0.5f, 0.5f});
        square->setPosition(384, 512);

        auto listener = std::make_unique<petal::TouchListener>();
        listener->onBegan = [square](const petal::Touch& t) {
            // The box is in the parent's space, which is the canvas here.
            return square->boundingBox().containsPoint(t.location);
        };
        listener->onEnded = [this, square](const petal::Touch&) {
            petal::engine().log().printf("tap %d", ++taps_);
            square->runAction(petal::sequence(petal::moveBy(0.1f, {0, 40}), petal::moveBy(0.1f, {0, -40})));
        };
        petal::engine().events().addTouchListener(std::move(listener), square);
        petal::engine().director().runWithScene(std::move(scene));
        return true;
    }

private:
    int taps_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const petal::AppInfo info{"petal tap counter", "1", "", {768.f, 1024.f}, {}, {}};
    return petal::runMain(argc, argv, info, [] { return std::make_unique<TapCounter>(); });
}
