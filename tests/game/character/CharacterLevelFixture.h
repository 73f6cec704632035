#pragma once
// Scene tests of the makeup and dress-up levels: start a level, touch its nodes at their places.
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "tests/game/GameFixture.h"

class CharacterLevelFixture : public GameFixture {
protected:
    // A fresh scene of level L, listening (its listeners come 2 s after it is built).
    template <class L>
    L* startListening() {
        const bool first = runningScene() == nullptr;
        startLevel(L::createScene());
        // A scene already running gives way at the next frame, and the new one's clock starts then.
        if (!first) frames(1);
        wait(2.0);
        return layer<L>();
    }
    // Touches a point of the running level's layer.
    void tapLayer(petal::Vec2 p) {
        const petal::Vec2 world = levelLayer()->convertToWorldSpace(p);
        tap(world.x, world.y);
    }
    void pressLayer(petal::Vec2 p) {
        const petal::Vec2 world = levelLayer()->convertToWorldSpace(p);
        press(world.x, world.y);
    }
    void moveLayer(petal::Vec2 p) {
        const petal::Vec2 world = levelLayer()->convertToWorldSpace(p);
        move(world.x, world.y);
    }
    void tapOn(const petal::Node* n) { tapLayer(n->position()); }
    petal::Node* levelLayer() const { return runningScene()->children().front(); }

    std::vector<petal::ParticleSystem*> bursts() const {
        std::vector<petal::ParticleSystem*> found;
        for (petal::Node* n : levelLayer()->children())
            if (auto* p = dynamic_cast<petal::ParticleSystem*>(n)) found.push_back(p);
        return found;
    }
};
