#pragma once
// Small helpers every screen uses to place sprites, play sounds and burst particles.
#include <string>

#include "engine/base/Geometry.h"

namespace petal {
class Node;
class ParticleSystem;
class Sprite;
}  // namespace petal

// Creates a sprite from the image, adds it to the parent with the z-order, places it (in the
// parent's space) and then scales it, in that order. A missing image gives an empty sprite.
petal::Sprite* createSprite(petal::Node* parent, const std::string& file, petal::Vec2 position,
                            unsigned int zOrder, float scaleX = 1.f, float scaleY = 1.f);

// An asset name with numbers put in, e.g. numbered("LS_level_%d.png", 3) is "LS_level_3.png".
std::string numbered(const char* format, int n);
std::string numbered(const char* format, int first, int second);

// Plays the file once as an effect (no loop, pitch 1, pan 0, gain 1). Never stops anything.
void playSound(const std::string& file);
// The same for a recorded voice line: the music is lowered while it speaks.
void playVoice(const std::string& file);
void TapItem();    // an item or tool is touched
void TapButton();  // a button is pressed

// Stops the effect whose id is in SFX, plays the file once and keeps its id in SFX, so two
// effects started through it never overlap.
void playSFX(const std::string& file);

// Sparkle sound, then a particle burst at z 1000 under the parent: the small tool burst, or
// the screen-wide one. The emitter stays a child of the parent until the scene goes; it is
// returned for callers that want to tune it.
petal::ParticleSystem* setParticle(petal::Node* parent, petal::Vec2 position, bool fullScreen);
