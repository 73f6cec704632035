#pragma once
// Every screen is a layer alone in a new scene. Screens do their construction in init() and
// declare no constructor of their own, so `new L()` value-initialises them: every member that
// has no initialiser starts zeroed (null pointers, 0 numbers, false flags).
#include <memory>

#include "engine/scene/Node.h"

template <class L>
std::unique_ptr<petal::Scene> makeSceneWith() {
    auto scene = petal::Scene::create();
    auto layer = std::make_unique<L>();
    // A layer whose initialisation fails is not shown: the scene stays empty.
    if (layer->init()) scene->addChild(std::move(layer));
    return scene;
}
