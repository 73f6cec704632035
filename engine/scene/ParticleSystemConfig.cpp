// Reading Particle Designer property lists into an EmitterConfig, and the built-in flower burst.
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/scene/NodeServices.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/storage/FileUtils.h"

namespace petal {

namespace {

// A list with an embedded image is tens of kilobytes. The parsed tree costs some 60 bytes a
// node: a list of tiny nested elements this size parses in about 16 MB (16 MiB took 211 MB, and
// the game around it peaked at 387 MB).
constexpr size_t kMaxListBytes = size_t(1) << 20;

// Used both when readDict stores a key and when Values looks one up, so gravityX in a list matches
// gravityx in the code. Dropping it on either side would break lookups.
std::string lower(std::string s) {
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    for (char& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// The list's top-level dictionary as key -> text of the value element (<real>, <integer>,
// <string>, <true/>, <false/>).
bool readDict(const pugi::xml_node& dict, std::unordered_map<std::string, std::string>& out,
              std::string& error) {
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
        // Whitespace text and XML comments may sit between the elements, so non-element nodes are
        // passed over.
        if (n.type() != pugi::node_element) continue;
        if (std::string(n.name()) != "key") {
            error = std::string("unexpected <") + n.name() + "> where a key belongs";
            return false;
        }
        pugi::xml_node value = n.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        if (!value) {
            error = std::string("key ") + n.child_value() + " has no value";
            return false;
        }
        const std::string type = value.name();
        // A boolean is carried by the element's name and has no text, so it is stored as 1 or 0,
        // which number() can read. A repeated key overwrites the earlier value.
        if (type == "true" || type == "false")
            out[lower(n.child_value())] = type == "true" ? "1" : "0";
        else
            out[lower(n.child_value())] = value.child_value();
        // Continue from the value, so the loop's next step lands on the following key instead of
        // taking this value for one.
        n = value;
    }
    return true;
}

// Case-insensitive view of the dictionary. It keeps a reference, so the map must outlive it.
class Values {
public:
    explicit Values(const std::unordered_map<std::string, std::string>& map) : map_(map) {}
    bool has(const std::string& key) const { return map_.count(lower(key)) != 0; }
    std::string text(const std::string& key) const {
        auto it = map_.find(lower(key));
        return it == map_.end() ? std::string() : it->second;
    }
    // Leaves `out` alone when the key is absent; false when present but not a number.
    bool number(const std::string& key, float& out, std::string& error) const {
        auto it = map_.find(lower(key));
        if (it == map_.end()) return true;
        const char* begin = it->second.c_str();
        char* end = nullptr;
        const float v = std::strtof(begin, &end);
        while (end && std::isspace(static_cast<unsigned char>(*end))) ++end;
        // Leftover text such as the x in 12x is refused, and so are nan, inf and numbers too large
        // for a float, such as 1e99, which strtof turns into infinity. The target keeps its old
        // value in these cases.
        if (end == begin || (end && *end != '\0') || !std::isfinite(v)) {
            error = "value of " + key + " is not a number";
            return false;
        }
        out = v;
        return true;
    }

private:
    const std::unordered_map<std::string, std::string>& map_;
};

// Sets error on every path that returns false, which parseEmitterConfig relies on. Settings may be
// half written by then, so c has to be a scratch object.
bool fill(const Values& v, EmitterConfig& c, std::string& error) {
    // These go through float locals because number() writes floats, while their final types are an
    // int, an enum and a blend pair. The initial values stand when a list omits the key.
    float maxParticles = 0, emitterType = 0, blendSrc = 1, blendDst = 0x0303;
    float radialVar = 0, tangentialVar = 0;
    struct Field {
        const char* key;
        float* target;
    };
    // Two spellings of each acceleration variance share one local. The table is walked in order,
    // so if a list has both, the longer spelling wins. A key that is absent leaves the
    // EmitterConfig default in place.
    const Field fields[] = {
        {"maxParticles", &maxParticles},
        {"duration", &c.duration},
        {"emitterType", &emitterType},
        {"angle", &c.angle},
        {"angleVariance", &c.angleVar},
        {"speed", &c.speed},
        {"speedVariance", &c.speedVar},
        {"gravityx", &c.gravity.x},
        {"gravityy", &c.gravity.y},
        {"radialAcceleration", &c.radialAccel},
        {"radialAccelVariance", &radialVar},
        {"radialAccelerationVariance", &radialVar},
        {"tangentialAcceleration", &c.tangentialAccel},
        {"tangentialAccelVariance", &tangentialVar},
        {"tangentialAccelerationVariance", &tangentialVar},
        {"particleLifespan", &c.life},
        {"particleLifespanVariance", &c.lifeVar},
        {"startParticleSize", &c.startSize},
        {"startParticleSizeVariance", &c.startSizeVar},
        {"finishParticleSize", &c.endSize},
        {"finishParticleSizeVariance", &c.endSizeVar},
        {"rotationStart", &c.startSpin},
        {"rotationStartVariance", &c.startSpinVar},
        {"rotationEnd", &c.endSpin},
        {"rotationEndVariance", &c.endSpinVar},
        {"startColorRed", &c.startColor.r},
        {"startColorGreen", &c.startColor.g},
        {"startColorBlue", &c.startColor.b},
        {"startColorAlpha", &c.startColor.a},
        {"startColorVarianceRed", &c.startColorVar.r},
        {"startColorVarianceGreen", &c.startColorVar.g},
        {"startColorVarianceBlue", &c.startColorVar.b},
        {"startColorVarianceAlpha", &c.startColorVar.a},
        {"finishColorRed", &c.endColor.r},
        {"finishColorGreen", &c.endColor.g},
        {"finishColorBlue", &c.endColor.b},
        {"finishColorAlpha", &c.endColor.a},
        {"finishColorVarianceRed", &c.endColorVar.r},
        {"finishColorVarianceGreen", &c.endColorVar.g},
        {"finishColorVarianceBlue", &c.endColorVar.b},
        {"finishColorVarianceAlpha", &c.endColorVar.a},
        {"sourcePositionVariancex", &c.posVar.x},
        {"sourcePositionVariancey", &c.posVar.y},
        {"maxRadius", &c.startRadius},
        {"maxRadiusVariance", &c.startRadiusVar},
        {"minRadius", &c.endRadius},
        {"minRadiusVariance", &c.endRadiusVar},
        {"rotatePerSecond", &c.rotatePerSecond},
        {"rotatePerSecondVariance", &c.rotatePerSecondVar},
        {"blendFuncSource", &blendSrc},
        {"blendFuncDestination", &blendDst},
    };
    for (const Field& f : fields)
        if (!v.number(f.key, *f.target, error)) return false;
    // The one required key. Without this test its absence would look like a valid 0.
    if (!v.has("maxParticles")) {
        error = "no maxParticles";
        return false;
    }
    if (maxParticles < 0 || maxParticles > 100000) {
        error = "maxParticles out of range";
        return false;
    }
    // Enumerations (emitter type, GL blend factors) are small whole numbers; one no int holds
    // would make the conversion undefined, so the list is refused instead.
    for (const auto& [key, value] :
         {std::pair{"emitterType", emitterType}, std::pair{"blendFuncSource", blendSrc},
          std::pair{"blendFuncDestination", blendDst}}) {
        // 1 << 24 is 16777216, which a float holds exactly and an int holds easily, so the int
        // conversions below are well defined.
        if (!(std::fabs(value) <= float(1 << 24))) {
            error = std::string("value of ") + key + " out of range";
            return false;
        }
    }
    c.maxParticles = int(maxParticles);
    c.radialAccelVar = radialVar;
    c.tangentialAccelVar = tangentialVar;
    // The fraction is dropped first, and anything but 1 falls back to Gravity: 1.7 gives Radius, 2
    // gives Gravity.
    c.mode = int(emitterType) == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    c.blend = {BlendFunc::fromGL(int(blendSrc)), BlendFunc::fromGL(int(blendDst))};
    // Clamp before the rate is derived, so a negative lifespan becomes 0 and takes the zero-rate
    // branch. With 100 particles and a life of 2 the rate is 50 a second.
    c.life = std::max(c.life, 0.f);
    // A property list gives no rate: it keeps the emitter full over one lifespan.
    c.emissionRate = c.life > 0.f ? float(c.maxParticles) / c.life : 0.f;
    c.textureFile = v.text("textureFileName");
    c.textureImageData = v.text("textureImageData");
    return true;
}

// Standard base64; whitespace (property lists wrap long data) is skipped.
bool decodeBase64(const std::string& in, std::vector<uint8_t>& out) {
    // Bit accumulator: each character adds 6 bits and a byte is emitted once 8 are waiting. For
    // TWFu, T is 19 and W is 22, so acc is 1238 with 12 bits; shifting right by 4 gives 77, the
    // letter M, and 4 bits stay for the next byte. Fewer than 8 bits left at the end are dropped.
    // Empty input succeeds with no output, so callers test for that themselves.
    uint32_t acc = 0;
    int bits = 0;
    for (unsigned char ch : in) {
        int v;
        if (ch >= 'A' && ch <= 'Z')
            v = ch - 'A';
        else if (ch >= 'a' && ch <= 'z')
            v = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9')
            v = ch - '0' + 52;
        else if (ch == '+')
            v = 62;
        else if (ch == '/')
            v = 63;
        else if (ch == '=' || std::isspace(ch))
            continue;
        else
            return false;
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t((acc >> bits) & 0xff));
        }
    }
    return true;
}

// gzip or zlib streams (windowBits 15 + 32 detects which).
bool inflateAll(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;
    // zlib declares next_in without const by default, but inflate doesn't write to its input.
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    uint8_t chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        // Truncated input can't loop forever: once inflate can make no progress it returns
        // Z_BUF_ERROR, which ends the loop.
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        // Checked after the append, so the output can pass the limit by at most one 16384-byte
        // chunk before the loop stops.
        if (out.size() > (64u << 20)) {  // no particle image is this large
            rc = Z_MEM_ERROR;
            break;
        }
    }
    inflateEnd(&zs);
    // Success requires the stream's end marker. On failure out may hold partial data, which the
    // caller must discard.
    return rc == Z_STREAM_END;
}

// Both fields need clearing, since their defaults are 100 particles and 10 a second. A rate of 0
// stands for maxParticles / life, here 0 / 1, so nothing is emitted.
EmitterConfig emptyEmitter() {
    EmitterConfig c;
    c.maxParticles = 0;
    c.emissionRate = 0.f;
    return c;
}

}  // namespace

bool parseEmitterConfig(const char* data, size_t size, EmitterConfig& config, std::string* error) {
    std::string why;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(data, size);
    // Filled in place of the caller's config, which is assigned once, at the end, as either a
    // complete result or the empty emitter.
    EmitterConfig c;
    std::unordered_map<std::string, std::string> map;
    if (!parsed) {
        why = std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
    } else if (pugi::xml_node dict = doc.child("plist").child("dict"); !dict) {
        why = "no property-list dictionary";
    } else if (readDict(dict, map, why)) {
        // The returned bool can be ignored because a failure also leaves text in why, tested next.
        fill(Values(map), c, why);
    }
    if (!why.empty()) {
        config = emptyEmitter();
        if (error) *error = why;
        return false;
    }
    config = std::move(c);
    return true;
}

bool loadEmitterConfig(const std::string& path, EmitterConfig& config, std::string* error) {
    std::string text, why;
    // The size limit is passed to the read itself, so an oversized file is turned down before any
    // XML parsing.
    bool ok = FileUtils::readRegularFile(path, kMaxListBytes, text, why);
    if (!ok && why == "no such file") why = "not found";
    if (ok)
        ok = parseEmitterConfig(text.data(), text.size(), config, &why);
    else
        config = emptyEmitter();
    if (!ok) {
        if (error) *error = why;
        // Emitters may be loaded with no node services set up; the reason then reaches the caller
        // through error alone.
        if (hasNodeServices())
            nodeServices().log().write("particles", "cannot read particle list " + path + ": " + why);
        return false;
    }
    // Set after parsing, because a successful parse replaces the whole config, source included.
    config.source = path;
    return true;
}

bool readParticleImageSize(const std::string& data, int& width, int& height, std::string* error) {
    std::vector<uint8_t> packed;
    if (!decodeBase64(data, packed) || packed.empty()) {
        if (error) *error = "bad base64";
        return false;
    }
    // The PNG header is the first 24 bytes of the stream: inflating those is enough.
    uint8_t head[24];
    size_t got = 0;
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) == Z_OK) {
        zs.next_in = packed.data();
        zs.avail_in = uInt(packed.size());
        zs.next_out = head;
        zs.avail_out = sizeof head;
        int rc = Z_OK;
        while (rc == Z_OK && zs.avail_out > 0) rc = inflate(&zs, Z_NO_FLUSH);
        got = sizeof head - zs.avail_out;
        // A bare PNG has no gzip or zlib header, so inflate reports an error. Zeroing got discards
        // the output and sends the function to the fallback on the packed bytes.
        if (rc != Z_OK && rc != Z_STREAM_END) got = 0;
        inflateEnd(&zs);
    }
    if (got == sizeof head) return readPngSizeBytes(head, got, width, height, error);
    return readPngSizeBytes(packed.data(), packed.size(), width, height, error);  // a bare PNG
}

Image decodeParticleImageData(const std::string& data, std::string* error) {
    std::vector<uint8_t> packed, png;
    if (!decodeBase64(data, packed) || packed.empty()) {
        if (error) *error = "bad base64";
        return {};
    }
    // Most lists gzip the PNG; a bare PNG is taken as it is.
    if (!inflateAll(packed, png)) png = std::move(packed);
    return decodePngBytes(png.data(), png.size(), error);
}

EmitterConfig flowerEmitterConfig() {
    // A soft bloom of petals thrown out in every direction and pulled back towards the centre.
    EmitterConfig c;
    c.mode = EmitterMode::Gravity;
    c.maxParticles = 250;
    c.duration = -1.f;
    // Works out as 250 / 4, or 62.5 particles a second.
    c.emissionRate = 0.f;  // maxParticles / life
    c.life = 4.f;
    c.lifeVar = 1.f;
    c.angle = 90.f;
    c.angleVar = 360.f;
    c.speed = 80.f;
    c.speedVar = 10.f;
    c.gravity = {0.f, 0.f};
    c.radialAccel = -60.f;
    c.tangentialAccel = 15.f;
    c.posVar = {0.f, 0.f};
    c.startSize = 30.f;
    c.startSizeVar = 10.f;
    c.endSize = -1.f;
    c.startColor = {0.5f, 0.5f, 0.5f, 1.f};
    // Around the base of 0.5, a variance of 0.5 lets red, green and blue each span 0 to 1, giving
    // petals of mixed colours.
    c.startColorVar = {0.5f, 0.5f, 0.5f, 0.5f};
    // With additive blending, black adds nothing to the picture, so petals fade out instead of
    // vanishing abruptly.
    c.endColor = {0.f, 0.f, 0.f, 0.f};
    c.endColorVar = {0.f, 0.f, 0.f, 0.f};
    c.blend = BlendFunc::additive();
    return c;
}

}  // namespace petal
