// Frame cost of the engine core: stepping many running actions, a shower of short-lived
// sprites, and visiting a sprite scene into draw commands.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Sprite.h"

using namespace petal;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Context {
    Context() : engine(config()) {
        auto s = Scene::create();
        scene = s.get();
        engine.director().runWithScene(std::move(s));
        engine.frame(kFrame);
    }
    static EngineConfig config() {
        EngineConfig c;
        c.writableDir = (std::filesystem::temp_directory_path() / "petal-bench-engine-core").string();
        return c;
    }
    // A white square picture of `side` pixels, cached under `key`.
    Texture* whiteSquare(const std::string& key, int side) {
        Image img;
        img.width = img.height = side;
        img.pixels.assign(size_t(side) * side * 4, 255);
        return engine.textures().addImage(key, img);
    }
    Engine engine;
    Scene* scene = nullptr;
};

// 10,000 running actions: 2,500 nodes each running a pulse (repeat forever of a two-step
// sequence), a move, a fade-and-callback sequence and an eased rotation; that is what a busy
// game scene looks like, only much larger.
void BM_StepTenThousandActions(benchmark::State& state) {
    Context ctx;
    const int nodes = 2500;
    for (int i = 0; i < nodes; ++i) {
        Node* n = ctx.scene->addChild(std::make_unique<Node>());
        n->runAction(repeatForever(sequence(scaleTo(0.2f, 1.1f), scaleTo(0.2f, 1.f))));
        n->runAction(repeatForever(sequence(moveBy(1.f, {10, 0}), moveBy(1.f, {-10, 0}))));
        n->runAction(repeatForever(sequence(fadeTo(0.5f, 100), fadeTo(0.5f, 255), callFunc([] {}))));
        n->runAction(repeatForever(easeInOut(rotateBy(2.f, 360.f), 2.f)));
    }
    ActionManager& actions = ctx.engine.actions();
    uint64_t frame = ctx.engine.frameCount() + 1;
    for (auto _ : state) {
        actions.update(kFrame, frame++);
    }
    state.counters["actions"] = static_cast<double>(actions.totalCount());
}
BENCHMARK(BM_StepTenThousandActions)->Unit(benchmark::kMicrosecond);

// A shower of short-lived sprites, as the spa's: eight drops a frame, each arcing, turning,
// growing and fading, then bursting, calling back and removing itself (some 300 in the air).
// A frame here is the engine's whole frame headless: the drops added, every action stepped,
// the finished drops removed and destroyed.
void BM_SprayOfShortLivedSprites(benchmark::State& state) {
    Context ctx;
    Texture* tex = ctx.whiteSquare("bench-drop", 8);
    Node* layer = ctx.scene->addChild(std::make_unique<Node>());
    for (int i = 0; i < 40; ++i) layer->addChild(std::make_unique<Sprite>(), i % 4)->setTexture(tex);
    Random& random = ctx.engine.random();
    auto uniform = [&random] { return static_cast<float>(random.next() % 1000) / 1000.f; };
    int splashes = 0;
    auto spray = [&] {
        for (int n = 0; n < 8; ++n) {
            auto* drop = layer->addChild(std::make_unique<Sprite>(), 2);
            drop->setTexture(tex);
            drop->setAnchorPoint({0.5f, 1.f});
            drop->setPosition(400.f + 50.f * uniform(), 600.f);
            drop->setScale(0.1f);
            drop->setRotation(50.f);
            const float d = 0.3f + 0.3f * uniform();
            drop->runAction(
                sequence(spawn(jumpBy(d, {-80.f - 70.f * uniform(), -130.f - 70.f * uniform()},
                                      10.f + 20.f * uniform(), 1),
                               rotateTo(d, 0.f), scaleTo(d, 0.5f + 0.25f * uniform()), fadeTo(d, 100)),
                         spawn(fadeTo(0.1f, 0), scaleTo(0.1f, 1.5f + 0.5f * uniform())),
                         callFunc([&splashes] { ++splashes; }), fadeTo(0.2f, 0), removeSelf()));
        }
    };
    for (int f = 0; f < 60; ++f) {  // into the steady state
        spray();
        ctx.engine.frame(kFrame);
    }
    for (auto _ : state) {
        spray();
        ctx.engine.frame(kFrame);
    }
    state.counters["drops"] = static_cast<double>(layer->childCount() - 40);
    benchmark::DoNotOptimize(splashes);
}
BENCHMARK(BM_SprayOfShortLivedSprites)->Unit(benchmark::kMicrosecond);

// 1,000 textured sprites in a few groups, some rotated, scaled or mirrored.
void BM_VisitThousandSprites(benchmark::State& state) {
    Context ctx;
    Texture* tex = ctx.whiteSquare("bench-sprite", 32);
    for (int g = 0; g < 10; ++g) {
        Node* group = ctx.scene->addChild(std::make_unique<Node>(), g);
        group->setPosition(static_cast<float>(g * 60), 100.f);
        for (int i = 0; i < 100; ++i) {
            auto* s = group->addChild(std::make_unique<Sprite>(), i % 3);
            s->setTexture(tex);
            s->setPosition(static_cast<float>(i % 10) * 40.f, static_cast<float>(i / 10) * 40.f);
            if (i % 4 == 1) s->setRotation(static_cast<float>(i * 7));
            if (i % 4 == 2) s->setScale(0.8f);
            if (i % 4 == 3) s->setFlippedX(true);
        }
    }
    DrawList list;
    list.reserve(1100);
    for (auto _ : state) {
        list.clear();
        ctx.engine.director().drawScene(list);
        benchmark::DoNotOptimize(list.commands().data());
    }
    state.counters["commands"] = static_cast<double>(list.size());
}
BENCHMARK(BM_VisitThousandSprites)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
