#pragma once
#include <memory>

#include "engine/scene/Layer.h"

// The first scene of every run; it gives way to the main menu after 2 s, without a fade.
class SplashScreen : public petal::Layer {
public:
    static std::unique_ptr<petal::Scene> createScene();
    bool init() override;
    // Replaces the running scene with the main menu at once.
    void Replace();
};
