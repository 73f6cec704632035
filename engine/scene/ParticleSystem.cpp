#include "engine/scene/ParticleSystem.h"

#include "engine/render/DrawList.h"

namespace petal {

bool loadEmitterConfig(const std::string& path, EmitterConfig& config, std::string* error) {
    config = EmitterConfig{};
    config.maxParticles = 0;
    if (error) *error = "not implemented yet: " + path;
    return false;
}

EmitterConfig flowerEmitterConfig() { return EmitterConfig{}; }

ParticleSystem::ParticleSystem(EmitterConfig config) : config_(std::move(config)) { setAnchorPoint({0.5f, 0.5f}); }

std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    EmitterConfig config;
    loadEmitterConfig(plistFile, config);
    return std::make_unique<ParticleSystem>(std::move(config));
}

std::unique_ptr<ParticleSystem> ParticleSystem::createFlower() {
    return std::make_unique<ParticleSystem>(flowerEmitterConfig());
}

void ParticleSystem::stopSystem() { active_ = false; }

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.f;
    emitCounter_ = 0.f;
    particles_.clear();
}

void ParticleSystem::update(float dt) { (void)dt; }

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::draw(DrawContext& ctx, const AffineTransform& world, uint8_t displayedOpacity) {
    (void)ctx;
    (void)world;
    (void)displayedOpacity;
}

void ParticleSystem::emitOne() {}

}  // namespace petal
