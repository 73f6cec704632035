#pragma once
// A fresh engine on a virtual clock with an empty running scene, for scene-graph, timer and
// action tests. Frames are 1/60 s, as on the headless backend.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "tests/support/TempDir.h"

namespace enginetest {

inline constexpr double kFrame = 1.0 / 60.0;

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() : engine_(makeConfig(dir_)) {
        auto s = petal::Scene::create();
        scene_ = s.get();
        engine_.director().runWithScene(std::move(s));
    }

    petal::Engine& engine() { return engine_; }
    petal::Scene* scene() { return scene_; }

    // Adds a plain node to the running scene.
    template <class T = petal::Node>
    T* add(std::unique_ptr<T> n = nullptr, petal::Node* parent = nullptr) {
        if constexpr (std::is_default_constructible_v<T>)
            if (!n) n = std::make_unique<T>();
        return (parent ? parent : scene_)->addChild(std::move(n));
    }
    void frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) engine_.frame(dt);
    }
    // Frames needed to reach the clock `seconds` from now at 60 frames a second.
    static int framesFor(double seconds) { return static_cast<int>(std::lround(seconds / kFrame)); }
    // Runs frames until pred holds (at most `limit`); returns how many frames that took, or -1.
    template <class Pred>
    int framesUntil(Pred pred, int limit = 100000) {
        for (int i = 1; i <= limit; ++i) {
            engine_.frame(kFrame);
            if (pred()) return i;
        }
        return -1;
    }

private:
    static petal::EngineConfig makeConfig(const testsupport::TempDir& dir) {
        petal::EngineConfig c;
        c.writableDir = dir.path();
        return c;
    }
    testsupport::TempDir dir_;
    petal::Engine engine_;
    petal::Scene* scene_ = nullptr;
};

// Counts destructions so tests can see when a removed node is really gone.
struct Tracked : petal::Node {
    explicit Tracked(int* destroyed) : destroyed_(destroyed) {}
    ~Tracked() override { ++*destroyed_; }
    int* destroyed_;
};

}  // namespace enginetest
