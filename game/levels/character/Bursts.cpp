/*
 * Starts a particle burst whose emitter removes itself, so callers need no pointer.
 */
#include "game/levels/character/Bursts.h"

#include "engine/scene/ParticleSystem.h"
#include "game/app/Helpers.h"

void spentBurst(petal::Node* parent, petal::Vec2 position, bool fullScreen) {
    setParticle(parent, position, fullScreen)->setAutoRemoveOnFinish(true);
}
