#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NodeServices.h"
#include "engine/scene/ParticleLists.h"
#include "engine/storage/FileUtils.h"

namespace petal {

namespace {

constexpr float kDegToRad = float(M_PI) / 180.f;
const char* const kDotTextureKey = "petal:particle-dot";

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// Clamping comes first because summed colour steps can drift slightly outside 0 to 1, which would
// wrap in a byte. 0.5 gives 128.
uint8_t toByte(float v) { return uint8_t(std::lround(clamp01(v) * 255.f)); }

// A soft round dot for emitters that name no image of their own.
Image softDot() {
    constexpr int n = 32;
    Image img;
    img.width = img.height = n;
    img.pixels.resize(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Samples pixel centres on a -1 to 1 scale, so the dot is symmetric: column 0 is at
            // -0.96875 and column 31 at 0.96875.
            const float dx = (x + 0.5f) / n * 2.f - 1.f, dy = (y + 0.5f) / n * 2.f - 1.f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Falls off with the square of the distance: halfway out alpha is 0.75, or 191.
            // Corners lie beyond distance 1, go negative and clamp to 0.
            const uint8_t a = toByte(1.f - d * d);
            uint8_t* p = &img.pixels[(y * n + x) * 4];
            p[0] = p[1] = p[2] = p[3] = a;  // white, premultiplied
        }
    return img;
}

}  // namespace

ParticleSystem::ParticleSystem(EmitterConfig config) : config_(std::move(config)) {
    setAnchorPoint({0.5f, 0.5f});
    // Does nothing while no engine exists; onEnter or draw resolves the texture later.
    resolveTexture();
}

// The load result is not tested, so an emitter is returned even when the list cannot be read.
std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    EmitterConfig config;
    std::string path = hasNodeServices() ? nodeServices().files().assetPath(plistFile) : std::string();
    // A name no asset directory holds is still passed on, so the log line names it.
    if (hasNodeServices())
        nodeServices().particleLists().load(path.empty() ? plistFile : path, config);
    else
        loadEmitterConfig(plistFile, config);
    return std::make_unique<ParticleSystem>(std::move(config));
}

std::unique_ptr<ParticleSystem> ParticleSystem::createFlower() {
    return std::make_unique<ParticleSystem>(flowerEmitterConfig());
}

void ParticleSystem::setTexture(Texture* texture) {
    textureOverridden_ = texture != nullptr;
    // Forgetting the last key makes resolveTexture search again when a null texture ends the
    // override.
    resolvedFor_.clear();
    texture_ = texture;
    if (!texture) resolveTexture();
}

void ParticleSystem::resolveTexture() {
    if (textureOverridden_ || !hasNodeServices()) return;
    const std::string& data = config_.textureImageData;
    // Identifies the configured image without keeping a second copy of its bytes: file name,
    // newline, data size, colon, hash. A change in either source gives a new key.
    const std::string wanted = config_.textureFile + '\n' + std::to_string(data.size()) + ':' +
                               std::to_string(std::hash<std::string>{}(data));
    if (wanted == resolvedFor_) return;
    // Recorded before the search, so a failed search is not repeated on every draw.
    resolvedFor_ = wanted;
    TextureCache& cache = nodeServices().textures();
    texture_ = nullptr;
    // Existence is checked first so that a missing file stays out of the log while an embedded
    // image may still replace it.
    if (!config_.textureFile.empty() && nodeServices().files().assetExists(config_.textureFile))
        texture_ = cache.get(config_.textureFile);
    if (!texture_ && !data.empty()) {
        // One texture per embedded image, whatever the number of bursts; its pixels are decoded
        // when a renderer first draws it, so a headless run never decodes them.
        const std::string key = "embedded image of " +
                                (config_.source.empty() ? config_.textureFile : config_.source) + " #" +
                                wanted.substr(wanted.find('\n') + 1);
        texture_ = cache.find(key);
        // An image already marked unreadable is neither parsed nor logged again by later emitters.
        if (!texture_ && !cache.isUnreadable(key)) {
            int w = 0, h = 0;
            std::string error;
            if (readParticleImageSize(data, w, h, &error)) {
                // Captures the bytes by value, since decoding may happen after this emitter is
                // gone.
                auto decode = [data](std::string* why) { return decodeParticleImageData(data, why); };
                texture_ = cache.addDeferred(key, w, h, std::move(decode));
            } else {
                cache.markUnreadable(key);
                nodeServices().log().write("particles", "cannot decode the " + key + ": " + error);
            }
        }
    }
    // Names the missing file in the log (once; a bad embedded image has had its own line), then
    // falls back to a plain dot.
    if (!texture_ && !config_.textureFile.empty() && data.empty()) texture_ = cache.get(config_.textureFile);
    if (!texture_) {
        // All emitters without a usable image share one dot under a fixed key.
        texture_ = cache.find(kDotTextureKey);
        if (!texture_) texture_ = cache.addImage(kDotTextureKey, softDot());
    }
}

// Ends emission only; living particles play out in update.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0.f;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.f;
    emitCounter_ = 0.f;
    count_ = 0;
}

Random& ParticleSystem::random() { return hasNodeServices() ? nodeServices().random() : fallbackRandom_; }

float ParticleSystem::minus1To1(Random& random) {
    return float(double(random.next()) / 4294967295.0 * 2.0 - 1.0);
}

// The reference point stored with a new particle: the emitter's world origin when free, its place
// in the parent when relative, and zero when grouped, where particles simply move with the node.
Vec2 ParticleSystem::emitterOrigin() const {
    switch (positionType_) {
        case PositionType::Free:
            return nodeToWorldTransform().apply({0, 0});
        case PositionType::Relative:
            return position();
        case PositionType::Grouped:
            break;
    }
    return {};
}

void ParticleSystem::emitOne() {
    const EmitterConfig& c = config_;
    // One draw after another, in a fixed order, so a seeded run repeats exactly; the source is
    // looked up once a particle, as a burst draws some twenty values for each.
    Random& random = this->random();
    auto rnd = [&random] { return minus1To1(random); };
    Particle p;
    p.timeToLive = std::max(0.f, c.life + c.lifeVar * rnd());
    const float inv = p.timeToLive > 0.f ? 1.f / p.timeToLive : 0.f;
    p.pos.x = c.posVar.x * rnd();
    p.pos.y = c.posVar.y * rnd();
    p.startPos = emitterOrigin();

    Color4F start, end;
    start.r = clamp01(c.startColor.r + c.startColorVar.r * rnd());
    start.g = clamp01(c.startColor.g + c.startColorVar.g * rnd());
    start.b = clamp01(c.startColor.b + c.startColorVar.b * rnd());
    start.a = clamp01(c.startColor.a + c.startColorVar.a * rnd());
    end.r = clamp01(c.endColor.r + c.endColorVar.r * rnd());
    end.g = clamp01(c.endColor.g + c.endColorVar.g * rnd());
    end.b = clamp01(c.endColor.b + c.endColorVar.b * rnd());
    end.a = clamp01(c.endColor.a + c.endColorVar.a * rnd());
    p.color = start;
    p.deltaColor = {(end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv,
                    (end.a - start.a) * inv};

    p.size = std::max(0.f, c.startSize + c.startSizeVar * rnd());
    const float endSize = c.endSize < 0.f ? p.size : std::max(0.f, c.endSize + c.endSizeVar * rnd());
    p.deltaSize = (endSize - p.size) * inv;

    p.rotation = c.startSpin + c.startSpinVar * rnd();
    const float endSpin = c.endSpin + c.endSpinVar * rnd();
    p.deltaRotation = (endSpin - p.rotation) * inv;

    const float angle = (c.angle + c.angleVar * rnd()) * kDegToRad;
    if (c.mode == EmitterMode::Gravity) {
        const float speed = c.speed + c.speedVar * rnd();
        p.dir = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * rnd();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * rnd();
    } else {
        p.radius = c.startRadius + c.startRadiusVar * rnd();
        const float endRadius = c.endRadius + c.endRadiusVar * rnd();
        p.deltaRadius = (endRadius - p.radius) * inv;
        p.angle = angle;
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * rnd()) * kDegToRad;
        p.pos = Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
    }
    if (count_ == blocks_.size() * 4) blocks_.emplace_back();
    setParticle(count_++, p);
}

// Calls copy(lane, field) for each of a particle's fields and its lane in the block: the one
// list of which lane holds which field, for reading a particle out and writing one in.
template <class B, class P, class Copy>
void ParticleSystem::eachField(B& b, size_t k, P& p, Copy copy) {
    copy(b.posX[k], p.pos.x);
    copy(b.posY[k], p.pos.y);
    copy(b.startX[k], p.startPos.x);
    copy(b.startY[k], p.startPos.y);
    copy(b.dirX[k], p.dir.x);
    copy(b.dirY[k], p.dir.y);
    copy(b.radialAccel[k], p.radialAccel);
    copy(b.tangentialAccel[k], p.tangentialAccel);
    copy(b.angle[k], p.angle);
    copy(b.degreesPerSecond[k], p.degreesPerSecond);
    copy(b.radius[k], p.radius);
    copy(b.deltaRadius[k], p.deltaRadius);
    copy(b.r[k], p.color.r);
    copy(b.g[k], p.color.g);
    copy(b.b[k], p.color.b);
    copy(b.a[k], p.color.a);
    copy(b.dr[k], p.deltaColor.r);
    copy(b.dg[k], p.deltaColor.g);
    copy(b.db[k], p.deltaColor.b);
    copy(b.da[k], p.deltaColor.a);
    copy(b.size[k], p.size);
    copy(b.deltaSize[k], p.deltaSize);
    copy(b.rotation[k], p.rotation);
    copy(b.deltaRotation[k], p.deltaRotation);
    copy(b.timeToLive[k], p.timeToLive);
}

ParticleSystem::Particle ParticleSystem::particle(size_t i) const {
    Particle p;
    eachField(blocks_[i / 4], i % 4, p, [](const float& lane, float& field) { field = lane; });
    return p;
}

void ParticleSystem::setParticle(size_t i, const Particle& p) {
    eachField(blocks_[i / 4], i % 4, p, [](float& lane, const float& field) { lane = field; });
}

void ParticleSystem::moveParticle(size_t from, size_t to) { setParticle(to, particle(from)); }

std::vector<ParticleSystem::Particle> ParticleSystem::particles() const {
    std::vector<Particle> all;
    all.reserve(count_);
    for (size_t i = 0; i < count_; ++i) all.push_back(particle(i));
    return all;
}

// Every particle moves on by dt, four at a time (the lanes past the last particle too: they
// are never read). The arithmetic is each particle's own, in the same order, so a run lands on
// the same values whatever the layout.
void ParticleSystem::moveAll(float dt) {
    const size_t blocks = (count_ + 3) / 4;
    if (config_.mode == EmitterMode::Gravity) {
        const Vec2 gravity = config_.gravity;
        for (size_t n = 0; n < blocks; ++n) {
            Block& b = blocks_[n];
            for (int k = 0; k < 4; ++k) {
                const float len = std::sqrt(b.posX[k] * b.posX[k] + b.posY[k] * b.posY[k]);
                const float rx = len > 0.f ? b.posX[k] / len : 0.f;
                const float ry = len > 0.f ? b.posY[k] / len : 0.f;
                // radial * radialAccel + tangential (-ry, rx) * tangentialAccel + gravity
                const float ax = rx * b.radialAccel[k] + -ry * b.tangentialAccel[k] + gravity.x;
                const float ay = ry * b.radialAccel[k] + rx * b.tangentialAccel[k] + gravity.y;
                b.dirX[k] += ax * dt;
                b.dirY[k] += ay * dt;
                b.posX[k] += b.dirX[k] * dt;
                b.posY[k] += b.dirY[k] * dt;
            }
        }
    } else {
        for (size_t n = 0; n < blocks; ++n) {
            Block& b = blocks_[n];
            for (int k = 0; k < 4; ++k) {
                b.angle[k] += b.degreesPerSecond[k] * dt;
                b.radius[k] += b.deltaRadius[k] * dt;
                const Vec2 at = Vec2{std::cos(b.angle[k]), std::sin(b.angle[k])} * b.radius[k];
                b.posX[k] = at.x;
                b.posY[k] = at.y;
            }
        }
    }
    for (size_t n = 0; n < blocks; ++n) {
        Block& b = blocks_[n];
        for (int k = 0; k < 4; ++k) {
            b.timeToLive[k] -= dt;
            b.r[k] += b.dr[k] * dt;
            b.g[k] += b.dg[k] * dt;
            b.b[k] += b.db[k] * dt;
            b.a[k] += b.da[k] * dt;
            b.size[k] = std::max(0.f, b.size[k] + b.deltaSize[k] * dt);
            b.rotation[k] += b.deltaRotation[k] * dt;
        }
    }
}

void ParticleSystem::update(float dt) {
    const EmitterConfig& c = config_;
    if (active_) {
        const float rate = c.emissionRate > 0.f ? c.emissionRate
                           : c.life > 0.f       ? float(c.maxParticles) / c.life
                                                : 0.f;
        const size_t capacity = size_t(std::max(c.maxParticles, 0));
        if (rate > 0.f && count_ < capacity) {
            const float every = 1.f / rate;
            emitCounter_ += dt;
            while (count_ < capacity && emitCounter_ >= every) {
                emitOne();
                emitCounter_ -= every;
            }
            // A full emitter does not save up a burst for later.
            if (count_ >= capacity) emitCounter_ = std::min(emitCounter_, every);
        }
        elapsed_ += dt;
        if (c.duration >= 0.f && elapsed_ >= c.duration - 1e-6f) stopSystem();
    }

    moveAll(dt);
    // Those whose time ran out leave, each taking the last one's place, in the same order as
    // when each was checked right after its own step.
    for (size_t i = 0; i < count_;) {
        if (blocks_[i / 4].timeToLive[i % 4] <= 0.f) {
            if (i != count_ - 1) moveParticle(count_ - 1, i);
            --count_;
            continue;
        }
        ++i;
    }

    if (!active_ && count_ == 0 && autoRemove_ && !removing_ && parent()) {
        removing_ = true;
        unscheduleUpdate();
        removeFromParent();
    }
}

void ParticleSystem::onEnter() {
    // Must run first: it sets running_, without which scheduleUpdate would register the update as
    // paused.
    Node::onEnter();
    resolveTexture();
    scheduleUpdate();
}

void ParticleSystem::draw(DrawContext& ctx, const AffineTransform& world, uint8_t displayedOpacity) {
    if (count_ == 0) return;
    resolveTexture();
    // Textures hold premultiplied alpha, so a list's "source alpha" factor is already applied.
    BlendFunc blend = config_.blend;
    if (blend.src == BlendFactor::SrcAlpha) blend.src = BlendFactor::One;
    // Particles left behind by a moving emitter keep their place (free) or follow its parent.
    Vec2 canvasOffset;
    const Vec2 origin = positionType_ == PositionType::Free ? nodeToWorldTransform().apply({0, 0}) : Vec2{};
    DrawList& list = ctx.list();
    for (size_t i = 0; i < count_; ++i) {
        const Particle p = particle(i);
        if (p.size <= 0.f) continue;
        Vec2 center = p.pos;
        if (positionType_ == PositionType::Relative) center += p.startPos - position();
        if (positionType_ == PositionType::Free) canvasOffset = p.startPos - origin;
        const float h = p.size * 0.5f;
        const float rad = p.rotation * kDegToRad;  // clockwise
        const float cs = std::cos(rad), sn = std::sin(rad);
        const Vec2 corners[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        const Color4B color{toByte(p.color.r), toByte(p.color.g), toByte(p.color.b),
                            uint8_t(toByte(p.color.a) * unsigned(displayedOpacity) / 255)};
        DrawCommand cmd;
        cmd.texture = texture_;
        cmd.blend = blend;
        for (int k = 0; k < 4; ++k) {
            const Vec2 q{corners[k].x * cs + corners[k].y * sn, -corners[k].x * sn + corners[k].y * cs};
            cmd.v[k] = Vertex{world.apply(center + q) + canvasOffset, uvs[k], color};
        }
        list.push(cmd);
    }
}

}  // namespace petal
