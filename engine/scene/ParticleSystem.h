#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Random.h"
#include "engine/render/Blend.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace petal {

class Texture;

enum class EmitterMode { Gravity = 0, Radius = 1 };

// Everything that describes an emitter: what a property list holds, or what code configures.
struct EmitterConfig {
    EmitterMode mode = EmitterMode::Gravity;
    int maxParticles = 100;
    float duration = -1.f;  // seconds; -1 emits forever
    float emissionRate =
        10.f;  // particles a second; 0 or less: maxParticles / life (as a property list does)
    float life = 1.f, lifeVar = 0.f;
    float angle = 90.f, angleVar = 0.f;  // degrees, counter-clockwise from +x
    float startSize = 16.f, startSizeVar = 0.f, endSize = -1.f,
          endSizeVar = 0.f;  // endSize -1: same as start
    float startSpin = 0.f, startSpinVar = 0.f, endSpin = 0.f, endSpinVar = 0.f;
    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0}, endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    Vec2 posVar;  // source position variance
    // Gravity mode
    Vec2 gravity;
    float speed = 100.f, speedVar = 0.f;
    float radialAccel = 0.f, radialAccelVar = 0.f, tangentialAccel = 0.f, tangentialAccelVar = 0.f;
    // Radius mode
    float startRadius = 0.f, startRadiusVar = 0.f, endRadius = 0.f, endRadiusVar = 0.f;
    float rotatePerSecond = 0.f, rotatePerSecondVar = 0.f;
    BlendFunc blend = BlendFunc::additive();
    std::string textureFile;
    std::string textureImageData;  // gzip+base64 PNG embedded in a property list, if any
    std::string source;            // the property list read, for log lines
};

// Reads a Particle Designer property list. False (one log line naming the file) if it is
// missing or malformed; config is then left as the empty emitter.
bool loadEmitterConfig(const std::string& path, EmitterConfig& config, std::string* error = nullptr);
// The same from the list's text in memory, without a log line.
bool parseEmitterConfig(const char* data, size_t size, EmitterConfig& config, std::string* error = nullptr);

// The PNG a property list embeds (base64 of a gzip'd PNG); empty on failure.
Image decodeParticleImageData(const std::string& data, std::string* error = nullptr);
// Its size from its header alone, without decoding a pixel; false (with why) when it is no PNG or too large.
bool readParticleImageSize(const std::string& data, int& width, int& height, std::string* error = nullptr);

// A flower-style burst configured in code: a ready-made emitter config.
EmitterConfig flowerEmitterConfig();

enum class PositionType { Free, Relative, Grouped };

class ParticleSystem : public Node {
public:
    explicit ParticleSystem(EmitterConfig config);
    // From a property-list file (asset name). A bad file gives an empty emitter.
    static std::unique_ptr<ParticleSystem> create(const std::string& plistFile);
    static std::unique_ptr<ParticleSystem> createFlower();

    struct Particle {
        Vec2 pos, startPos, dir;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0, rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };

    const EmitterConfig& config() const { return config_; }
    EmitterConfig& mutableConfig() { return config_; }
    // The live particles, in order (a copy: they are kept field by field).
    std::vector<Particle> particles() const;
    size_t particleCount() const { return count_; }
    bool isActive() const { return active_; }
    void stopSystem();
    void resetSystem();
    bool autoRemoveOnFinish() const { return autoRemove_; }
    void setAutoRemoveOnFinish(bool v) { autoRemove_ = v; }
    PositionType positionType() const { return positionType_; }
    void setPositionType(PositionType t) { positionType_ = t; }
    Texture* texture() const { return texture_; }
    // Overrides the texture the config names (null: the config's texture again).
    void setTexture(Texture* texture);

    // Advances the simulation; called by the engine every frame while the node runs.
    void update(float dt) override;
    void onEnter() override;
    void draw(DrawContext& ctx, const AffineTransform& world, uint8_t displayedOpacity) override;

private:
    void emitOne();
    void resolveTexture();
    Random& random();
    static float minus1To1(Random& random);
    Vec2 emitterOrigin() const;
    // Four particles a block, each field's four side by side, so a frame's update runs as
    // vector arithmetic over plain data; particle i is lane i % 4 of block i / 4.
    struct Block {
        float posX[4], posY[4], startX[4], startY[4], dirX[4], dirY[4];
        float radialAccel[4], tangentialAccel[4];
        float angle[4], degreesPerSecond[4], radius[4], deltaRadius[4];
        float r[4], g[4], b[4], a[4], dr[4], dg[4], db[4], da[4];
        float size[4], deltaSize[4], rotation[4], deltaRotation[4];
        float timeToLive[4];
    };
    template <class B, class P, class Copy>
    static void eachField(B& block, size_t lane, P& particle, Copy copy);
    Particle particle(size_t i) const;
    void setParticle(size_t i, const Particle& p);
    void moveParticle(size_t from, size_t to);
    void moveAll(float dt);
    EmitterConfig config_;
    std::vector<Block> blocks_;
    size_t count_ = 0;
    float emitCounter_ = 0.f, elapsed_ = 0.f;
    bool active_ = true, autoRemove_ = false;
    PositionType positionType_ = PositionType::Free;
    Texture* texture_ = nullptr;
    bool textureOverridden_ = false;
    std::string resolvedFor_;  // the config texture texture_ was looked up for
    bool removing_ = false;
    Random fallbackRandom_;  // only when no engine context exists
};

}  // namespace petal
