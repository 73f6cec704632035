#pragma once
// The character levels' particle bursts.
#include "engine/base/Geometry.h"

namespace petal {
class Node;
}

// setParticle, with the burst taken away once it has emitted everything and its last particle
// has faded: a spent burst draws nothing, and a player tapping on and on would otherwise leave
// one more emitter in the layer with every tap.
void spentBurst(petal::Node* parent, petal::Vec2 position, bool fullScreen);
