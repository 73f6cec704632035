#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/scene/ParticleSystem.h"
#include "tests/engine/render/RenderFixture.h"

namespace petal::test {
namespace {

using ParticleTest = RenderTest;

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" + body +
           "</dict></plist>\n";
}

// gzip + base64, the way property lists embed their image.
std::string embed(const std::vector<uint8_t>& png) {
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<uint8_t> gz(png.size() + 256);
    zs.next_in = const_cast<Bytef*>(png.data());
    zs.avail_in = uInt(png.size());
    zs.next_out = gz.data();
    zs.avail_out = uInt(gz.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    gz.resize(zs.total_out);
    deflateEnd(&zs);
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < gz.size(); i += 3) {
        uint32_t v = uint32_t(gz[i]) << 16 | (i + 1 < gz.size() ? gz[i + 1] << 8 : 0) |
                     (i + 2 < gz.size() ? gz[i + 2] : 0);
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += i + 1 < gz.size() ? abc[(v >> 6) & 63] : '=';
        out += i + 2 < gz.size() ? abc[v & 63] : '=';
        if (out.size() % 77 == 76) out += "\n  ";  // lists wrap long data
    }
    return out;
}

TEST_F(ParticleTest, PropertyListFillsEveryFieldAndDerivesTheRate) {
    ASSERT_TRUE(encodePng(makeImage(3, 5,
                                    [](int, int) {
                                        return Color4B{255, 255, 255, 255};
                                    }),
                          asset("tex.png")));
    std::vector<uint8_t> png;
    {
        FILE* f = std::fopen(asset("tex.png").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        int ch;
        while ((ch = std::fgetc(f)) != EOF) png.push_back(uint8_t(ch));
        std::fclose(f);
    }
    writeText("burst.plist", plist(R"(
<key>maxParticles</key><real>50</real>
<key>duration</key><real>0.5</real>
<key>emitterType</key><integer>1</integer>
<key>angle</key><real>45</real><key>angleVariance</key><real>360</real>
<key>speed</key><real>120</real><key>speedVariance</key><real>5</real>
<key>gravityx</key><real>1.5</real><key>gravityy</key><real>-10</real>
<key>radialAcceleration</key><real>2</real><key>radialAccelVariance</key><real>0.5</real>
<key>tangentialAcceleration</key><real>3</real><key>tangentialAccelVariance</key><real>0.25</real>
<key>particleLifespan</key><real>2</real><key>particleLifespanVariance</key><real>0.5</real>
<key>startParticleSize</key><real>32</real><key>startParticleSizeVariance</key><real>4</real>
<key>finishParticleSize</key><real>8</real><key>FinishParticleSizeVariance</key><real>2</real>
<key>rotationStart</key><real>10</real><key>rotationStartVariance</key><real>20</real>
<key>rotationEnd</key><real>30</real><key>rotationEndVariance</key><real>40</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real>
<key>startColorBlue</key><real>0.25</real><key>startColorAlpha</key><real>1</real>
<key>startColorVarianceRed</key><real>0.1</real><key>startColorVarianceAlpha</key><real>0.2</real>
<key>finishColorRed</key><real>0</real><key>finishColorGreen</key><real>0.75</real>
<key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>0</real>
<key>finishColorVarianceBlue</key><real>0.3</real>
<key>sourcePositionx</key><real>384</real><key>sourcePositiony</key><real>512</real>
<key>sourcePositionVariancex</key><real>7</real><key>sourcePositionVariancey</key><real>9</real>
<key>maxRadius</key><real>100</real><key>maxRadiusVariance</key><real>10</real>
<key>minRadius</key><real>5</real><key>minRadiusVariance</key><real>1</real>
<key>rotatePerSecond</key><real>90</real><key>rotatePerSecondVariance</key><real>15</real>
<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
<key>textureFileName</key><string>notshipped.png</string>
<key>textureImageData</key><string>)" +
                                   embed(png) + "</string>\n"));

    EmitterConfig c;
    std::string error;
    ASSERT_TRUE(loadEmitterConfig(asset("burst.plist"), c, &error)) << error;
    EXPECT_EQ(c.maxParticles, 50);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_EQ(c.mode, EmitterMode::Radius);
    EXPECT_FLOAT_EQ(c.emissionRate, 25.f);  // 50 particles over a 2 s life
    EXPECT_FLOAT_EQ(c.angle, 45);
    EXPECT_FLOAT_EQ(c.angleVar, 360);
    EXPECT_FLOAT_EQ(c.speed, 120);
    EXPECT_FLOAT_EQ(c.speedVar, 5);
    EXPECT_EQ(c.gravity, Vec2(1.5f, -10));
    EXPECT_FLOAT_EQ(c.radialAccel, 2);
    EXPECT_FLOAT_EQ(c.radialAccelVar, 0.5f);
    EXPECT_FLOAT_EQ(c.tangentialAccel, 3);
    EXPECT_FLOAT_EQ(c.tangentialAccelVar, 0.25f);
    EXPECT_FLOAT_EQ(c.life, 2);
    EXPECT_FLOAT_EQ(c.lifeVar, 0.5f);
    EXPECT_FLOAT_EQ(c.startSize, 32);
    EXPECT_FLOAT_EQ(c.startSizeVar, 4);
    EXPECT_FLOAT_EQ(c.endSize, 8);
    EXPECT_FLOAT_EQ(c.endSizeVar, 2);
    EXPECT_FLOAT_EQ(c.startSpin, 10);
    EXPECT_FLOAT_EQ(c.startSpinVar, 20);
    EXPECT_FLOAT_EQ(c.endSpin, 30);
    EXPECT_FLOAT_EQ(c.endSpinVar, 40);
    EXPECT_EQ(c.startColor, (Color4F{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(c.startColorVar, (Color4F{0.1f, 0, 0, 0.2f}));
    EXPECT_EQ(c.endColor, (Color4F{0, 0.75f, 1, 0}));
    EXPECT_EQ(c.endColorVar, (Color4F{0, 0, 0.3f, 0}));
    EXPECT_EQ(c.posVar, Vec2(7, 9));
    EXPECT_FLOAT_EQ(c.startRadius, 100);
    EXPECT_FLOAT_EQ(c.startRadiusVar, 10);
    EXPECT_FLOAT_EQ(c.endRadius, 5);
    EXPECT_FLOAT_EQ(c.endRadiusVar, 1);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, 90);
    EXPECT_FLOAT_EQ(c.rotatePerSecondVar, 15);
    EXPECT_EQ(c.blend, (BlendFunc{BlendFactor::SrcAlpha, BlendFactor::One}));
    EXPECT_EQ(c.textureFile, "notshipped.png");

    // The named file is not among the assets, so the embedded image is used, without a log line.
    auto system = ParticleSystem::create("burst.plist");
    ASSERT_NE(system->texture(), nullptr);
    EXPECT_EQ(system->texture()->width(), 3);
    EXPECT_EQ(system->texture()->height(), 5);
    EXPECT_TRUE(log_->lines().empty());
}

TEST_F(ParticleTest, BadListsGiveAnEmptyEmitterAndOneLogLineEach) {
    writeText("cut.plist", "<?xml version=\"1.0\"?><plist><dict><key>maxParticles</key><real>5");
    writeText("nodict.plist", "<?xml version=\"1.0\"?><plist><array/></plist>");
    writeText("nan.plist", plist("<key>maxParticles</key><real>lots</real>"));
    writeText("orphan.plist", plist("<key>maxParticles</key>"));
    for (const char* name : {"cut.plist", "nodict.plist", "nan.plist", "orphan.plist", "absent.plist"}) {
        log_->clear();
        auto system = ParticleSystem::create(name);
        EXPECT_EQ(system->config().maxParticles, 0) << name;
        for (int i = 0; i < 10; ++i) system->update(1.f / 60);
        EXPECT_EQ(system->particleCount(), 0u) << name;
        EXPECT_EQ(log_->lines().size(), 1u) << name;
        EXPECT_EQ(log_->count(name), 1u) << name;
    }
}

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::vector<uint8_t> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    for (int ch; (ch = std::fgetc(f)) != EOF;) out.push_back(uint8_t(ch));
    std::fclose(f);
    return out;
}

std::string burstWithImage(const std::vector<uint8_t>& png) {
    return plist(
        "<key>maxParticles</key><real>20</real><key>particleLifespan</key><real>1</real>"
        "<key>textureFileName</key><string>spark.png</string>"
        "<key>textureImageData</key><string>" +
        embed(png) + "</string>\n");
}

TEST_F(ParticleTest, AnEmbeddedImageIsDecodedOnceForAllBurstsAndOnlyWhenDrawn) {
    // Intact header, damaged pixels: only a decode can tell, and its log line shows when it runs.
    ASSERT_TRUE(encodePng(makeImage(8, 8,
                                    [](int x, int) {
                                        return Color4B{uint8_t(x * 30), 9, 9, 255};
                                    }),
                          asset("p.png")));
    std::vector<uint8_t> png = fileBytes(asset("p.png"));
    const size_t idat = std::string(png.begin(), png.end()).find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    png[idat + 6] ^= 0x5a;
    writeText("spark.plist", burstWithImage(png));

    std::vector<std::unique_ptr<ParticleSystem>> bursts;
    for (int i = 0; i < 3; ++i) {
        bursts.push_back(ParticleSystem::create("spark.plist"));
        for (int f = 0; f < 5; ++f) bursts.back()->update(1.f / 60);
        EXPECT_FALSE(drawCommands(*bursts.back()).empty());
    }
    EXPECT_EQ(bursts[0]->texture(), bursts[2]->texture()) << "one texture for the list";
    EXPECT_EQ(bursts[0]->texture()->width(), 8) << "known from the header alone";
    EXPECT_TRUE(log_->lines().empty()) << "nothing decoded by creating, simulating or listing draws";
    // What a renderer does when it first draws the texture.
    EXPECT_TRUE(bursts[0]->texture()->image().empty());
    EXPECT_TRUE(bursts[1]->texture()->image().empty());
    ASSERT_EQ(log_->lines().size(), 1u);
    EXPECT_NE(log_->lines()[0].find("spark.plist"), std::string::npos) << log_->lines()[0];
}

TEST_F(ParticleTest, AnEmbeddedImageClaimingHugeDimensionsFallsBackToTheDotOnce) {
    ASSERT_TRUE(encodePng(makeImage(2, 2,
                                    [](int, int) {
                                        return Color4B{255, 255, 255, 255};
                                    }),
                          asset("p.png")));
    std::vector<uint8_t> png = fileBytes(asset("p.png"));
    ASSERT_GT(png.size(), 24u);
    png[18] = png[19] = png[22] = png[23] = 0x75;  // 30069 x 30069, the same few bytes
    writeText("giant.plist", burstWithImage(png));
    auto first = ParticleSystem::create("giant.plist");
    auto second = ParticleSystem::create("giant.plist");
    ASSERT_NE(first->texture(), nullptr);
    EXPECT_EQ(first->texture()->width(), 32) << "the plain dot";
    EXPECT_EQ(second->texture(), first->texture());
    ASSERT_EQ(log_->lines().size(), 1u) << testing::PrintToString(log_->lines());
    EXPECT_NE(log_->lines()[0].find("too large: 30069x30069"), std::string::npos) << log_->lines()[0];
    EXPECT_NE(log_->lines()[0].find("giant.plist"), std::string::npos) << log_->lines()[0];
}

TEST_F(ParticleTest, TheProjectsOwnListsLoadAndEmit) {
    int lists = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ROSELUNE_SOURCE_DIR "/assets")) {
        if (entry.path().extension() != ".plist") continue;
        ++lists;
        EmitterConfig c;
        std::string error;
        EXPECT_TRUE(loadEmitterConfig(entry.path().string(), c, &error)) << entry.path() << ": " << error;
        EXPECT_GT(c.maxParticles, 0) << entry.path();
        ParticleSystem system(c);
        for (int i = 0; i < 10; ++i) system.update(1.f / 60);
        EXPECT_GT(system.particleCount(), 0u) << entry.path();
    }
    if (lists == 0) GTEST_SKIP() << "no property lists in the asset sources";
}

std::vector<ParticleSystem::Particle> simulate(uint64_t seed, int frames) {
    SessionOptions options;
    options.seed = seed;
    HeadlessSession session(std::move(options));
    auto system = ParticleSystem::createFlower();
    system->setPosition(100, 200);
    for (int i = 0; i < frames; ++i) system->update(1.f / 60);
    return system->particles();
}

TEST(ParticleSimulationTest, ASeedRepeatsTheSameBurst) {
    const auto a = simulate(7, 40), b = simulate(7, 40), other = simulate(8, 40);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    bool differs = a.size() != other.size();
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].pos, b[i].pos);
        EXPECT_EQ(a[i].color, b[i].color);
        EXPECT_EQ(a[i].size, b[i].size);
        if (!differs && !(a[i].pos == other[i].pos)) differs = true;
    }
    EXPECT_TRUE(differs);
}

TEST_F(ParticleTest, EmitsAtItsRateStopsAfterItsDurationAndRemovesItself) {
    EmitterConfig c;
    c.maxParticles = 100;
    c.emissionRate = 60;  // one a frame
    c.life = 0.5f;
    c.duration = 1.f;
    c.speed = 60;
    c.angle = 0;
    c.startSize = 10;
    auto scene = Scene::create();
    ParticleSystem* system = scene->addChild(std::make_unique<ParticleSystem>(c));
    system->setAutoRemoveOnFinish(true);
    system->setPosition(300, 400);
    session_->startScene(std::move(scene));

    session_->frames(20);
    EXPECT_EQ(system->particleCount(), 20u);
    EXPECT_TRUE(system->isActive());
    // Moving right at 60 points a second from the emitter; drawn as one run of same-texture quads.
    const auto cmds = drawCommands(*system);
    ASSERT_EQ(cmds.size(), 20u);
    for (const DrawCommand& q : cmds) {
        EXPECT_EQ(q.texture, cmds[0].texture);
        EXPECT_EQ(q.blend, cmds[0].blend);
        EXPECT_GE(q.v[0].pos.x, 300 - 5 - 1e-3);
        EXPECT_NEAR(q.v[0].pos.y, 400 - 5, 1e-3);
    }
    session_->frames(40);  // 1 s: emission ends
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->parent(), session_->runningScene());
    session_->frames(40);  // the last particles die, then the emitter leaves its scene
    EXPECT_EQ(session_->runningScene()->childCount(), 0u);
}

// Where particles already out go when the emitter and its parent move afterwards: free ones keep
// their place on the canvas, relative ones follow the parent, grouped ones follow the emitter.
TEST_F(ParticleTest, EachPositionTypeDecidesWhatParticlesAlreadyOutFollow) {
    struct Case {
        PositionType type;
        Vec2 expected;  // the particles' centre on the canvas after the moves
    };
    const Case cases[] = {
        {PositionType::Free, {300, 400}},
        {PositionType::Relative, {300, 500}},
        {PositionType::Grouped, {500, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        EmitterConfig config;
        config.maxParticles = 10;
        config.emissionRate = 60;
        config.life = 10;
        config.duration = 0.1f;
        config.startSize = 10;
        config.speed = 0;  // still: the particles stay where they were born
        auto scene = Scene::create();
        Node* parent = scene->addChild(std::make_unique<Node>());
        ParticleSystem* system = parent->addChild(std::make_unique<ParticleSystem>(config));
        system->setPositionType(c.type);
        system->setPosition(300, 400);
        session_->startScene(std::move(scene));
        session_->frames(10);
        ASSERT_GT(system->particleCount(), 0u);
        system->setPosition(500, 400);
        parent->setPosition(0, 100);
        session_->frames(1);
        const auto& drawn = session_->engine().lastFrame().commands();
        ASSERT_EQ(drawn.size(), system->particleCount());
        for (const DrawCommand& q : drawn) {
            EXPECT_NEAR(q.v[0].pos.x + 5, c.expected.x, 1e-3);
            EXPECT_NEAR(q.v[0].pos.y + 5, c.expected.y, 1e-3);
        }
    }
}

}  // namespace
}  // namespace petal::test
