#include "game/app/Helpers.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"

// The sprite belongs to the parent; the returned pointer is for further setup and must not be
// deleted or outlive it.
petal::Sprite* createSprite(petal::Node* parent, const std::string& file, petal::Vec2 position,
                            unsigned int zOrder, float scaleX, float scaleY) {
    petal::Sprite* sprite = parent->addChild(petal::Sprite::create(file), static_cast<int>(zOrder));
    sprite->setPosition(position);
    sprite->setScale(scaleX, scaleY);
    return sprite;
}

void playSound(const std::string& file) { petal::engine().audio().playEffect(file, false, 1.f, 0.f, 1.f); }

void playVoice(const std::string& file) { petal::engine().audio().playSpeech(file); }

void TapItem() { playSound("TapItem.mp3"); }
void TapButton() { playSound("TapButton.mp3"); }

void playSFX(const std::string& file) {
    petal::Audio& audio = petal::engine().audio();
    // The old effect is stopped first, because the next line overwrites the only record of its id.
    audio.stopEffect(SFX);
    SFX = audio.playEffect(file, false, 1.f, 0.f, 1.f);
}

petal::ParticleSystem* setParticle(petal::Node* parent, petal::Vec2 position, bool fullScreen) {
    playSound(fullScreen ? "Sparkle1.mp3" : "Sparkle2.mp3");
    auto burst =
        petal::ParticleSystem::create(fullScreen ? "fullScreenParticle.plist" : "ToolCompletion.plist");
    // The move empties burst, so the emitter is reached through the returned pointer from here on.
    petal::ParticleSystem* particles = parent->addChild(std::move(burst), 1000);
    particles->setPosition(position);
    return particles;
}

// The format must take exactly one int; a result longer than 63 characters is cut.
std::string numbered(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

std::string numbered(const char* format, int first, int second) {
    char name[64];
    std::snprintf(name, sizeof name, format, first, second);
    return name;
}
