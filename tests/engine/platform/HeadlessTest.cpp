// The headless face of the engine: scripts, the session's verbs, scene dumps, and runs that
// repeat byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/platform/HeadlessSession.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "tests/support/TempDir.h"

namespace petal {
namespace {

// What the test screen saw, kept outside the engine so it outlives a run.
struct Seen {
    std::vector<Vec2> canvas, layer;
    std::vector<std::string> phases;
    int backs = 0;
};

// A screen squeezed to scaleY 0.8 about its centre, like the game's tall layout. Each touch
// began drops a sprite at a random spot and plays a sound; the back key ends the main loop.
class SqueezedScreen : public Layer {
public:
    explicit SqueezedScreen(Seen& seen) : seen_(seen) {
        setScaleY(0.8f);
        auto l = std::make_unique<TouchListener>();
        l->onBegan = [this](const Touch& t) { return note("began", t); };
        l->onMoved = [this](const Touch& t) { note("moved", t); };
        l->onEnded = [this](const Touch& t) { note("ended", t); };
        engine().events().addTouchListener(std::move(l), this);
        auto k = std::make_unique<KeyListener>();
        k->onKeyReleased = [this](KeyCode code) {
            if (code != KeyCode::Back) return;
            ++seen_.backs;
            engine().director().end();
        };
        engine().events().addKeyListener(std::move(k), this);
    }

private:
    bool note(const char* phase, const Touch& t) {
        seen_.phases.push_back(phase);
        seen_.canvas.push_back(t.location);
        seen_.layer.push_back(convertToNodeSpace(t.location));
        if (seen_.phases.back() == "began") {
            Random& r = engine().random();
            auto* dot = addChild(Sprite::create("dot.png"), 1, int(r.next() % 100));
            dot->setPosition(float(r.next() % 768), float(r.next() % 1024));
            engine().audio().playEffect("tap.mp3");
            engine().log().printf("dot %d", dot->tag());
        }
        return true;
    }
    Seen& seen_;
};

class TestApp : public Application {
public:
    explicit TestApp(Seen& seen) : seen_(seen) {}
    bool launch() override {
        auto scene = Scene::create();
        scene->addChild(std::make_unique<SqueezedScreen>(seen_));
        engine().director().runWithScene(std::move(scene));
        engine().audio().playMusic("music.mp3", true);
        return true;
    }

private:
    Seen& seen_;
};

void writeDot(const std::string& path) {
    Image img;
    img.width = 40;
    img.height = 20;
    img.pixels.assign(40 * 20 * 4, 255);
    ASSERT_TRUE(encodePng(img, path));
}

class HeadlessRun : public ::testing::Test {
protected:
    HeadlessRun() {
        writeDot(assets.file("dot.png"));
        assets.write("tap.mp3", "x");
        args.assetDirs = {assets.path()};
        args.dataDir = work.file("data");
        args.scriptFile = work.file("script.txt");
        args.journalFile = work.file("journal.jsonl");
    }
    int run(const std::string& script) {
        work.write("script.txt", script);
        seen = Seen{};
        return runHeadless(args, [this] { return std::make_unique<TestApp>(seen); });
    }
    testsupport::TempDir assets, work;
    HeadlessArgs args;
    Seen seen;
};

TEST_F(HeadlessRun, ScriptTouchesReachTheListenersAtTheirCanvasPointsThroughTheSqueeze) {
    ASSERT_EQ(run("# a comment line\n"
                  "wait 0.5\n"
                  "tap 100 112   # squeezed: layer y 12\n"
                  "press 384 512\n"
                  "move 400 600\n"
                  "release\n"),
              0);
    ASSERT_EQ(seen.phases, (std::vector<std::string>{"began", "ended", "began", "moved", "ended"}));
    const Vec2 canvas[] = {{100, 112}, {100, 112}, {384, 512}, {400, 600}, {400, 600}};
    const Vec2 layer[] = {{100, 12}, {100, 12}, {384, 512}, {400, 622}, {400, 622}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(seen.canvas[i], canvas[i]) << i;
        EXPECT_NEAR(seen.layer[i].x, layer[i].x, 1e-3) << i;
        EXPECT_NEAR(seen.layer[i].y, layer[i].y, 1e-3) << i;
    }
    // The journal streams what happened, touches at the clock of their frame.
    const std::string journal = work.read("journal.jsonl");
    EXPECT_NE(journal.find(R"({"t":0,"event":"scene","class":"SqueezedScreen"})"), std::string::npos)
        << journal;
    EXPECT_NE(journal.find(R"({"t":0.516667,"event":"touch","phase":"began","x":100,"y":112})"),
              std::string::npos);
    EXPECT_NE(journal.find(R"({"t":0.55,"event":"touch","phase":"began","x":384,"y":512})"),
              std::string::npos);
    EXPECT_NE(journal.find(R"({"t":0.583333,"event":"touch","phase":"ended","x":400,"y":600})"),
              std::string::npos);
}

TEST_F(HeadlessRun, TheSameScriptAndSeedGiveTheSameDumpAndJournalByteForByte) {
    const std::string script = "wait 0.3\ntap 10 10\ntap 700 900\nwait 2\ndump " + work.file("dump.jsonl") +
                               "\nshot " + work.file("shot.png") + "\n";
    std::string journals[3], dumps[3];
    const uint64_t seeds[3] = {7, 7, 8};
    for (int i = 0; i < 3; ++i) {
        std::filesystem::remove_all(args.dataDir);
        args.seed = seeds[i];
        ASSERT_EQ(run(script), 0);
        journals[i] = work.read("journal.jsonl");
        dumps[i] = work.read("dump.jsonl");
    }
    ASSERT_FALSE(dumps[0].empty());
    EXPECT_EQ(journals[0], journals[1]);
    EXPECT_EQ(dumps[0], dumps[1]);
    EXPECT_NE(dumps[0], dumps[2]) << "the seed reaches the game's random draws";
    EXPECT_FALSE(work.exists("shot.png"));
    EXPECT_NE(journals[0].find("no drawing backend"), std::string::npos);
}

TEST_F(HeadlessRun, TheRunStopsWhenTheAppEndsTheMainLoop) {
    ASSERT_EQ(run("back\ntap 5 5\nwait 10\n"), 0);
    EXPECT_EQ(seen.backs, 1);
    EXPECT_TRUE(seen.phases.empty());
    EXPECT_EQ(work.read("journal.jsonl").find("touch"), std::string::npos);
}

TEST_F(HeadlessRun, ABadScriptLineIsReportedWithItsNumberAndExitStatusTwo) {
    const std::pair<const char*, int> bad[] = {
        {"wait", 1},           {"wait -1", 1},   {"wait soon", 1},
        {"tap 1", 1},          {"tap 1 2 3", 1}, {"move x 2", 1},
        {"release now", 1},    {"dump", 1},      {"\n\n# fine\njump 1 2", 4},
        {"wait 1\nback 2", 2},
    };
    for (const auto& [text, line] : bad) {
        SCOPED_TRACE(text);
        std::vector<ScriptCommand> cmds;
        std::string error;
        EXPECT_FALSE(parseScript(text, cmds, &error));
        EXPECT_EQ(error.rfind("line " + std::to_string(line) + ":", 0), 0u) << error;
    }
    EXPECT_EQ(run("wait 1\ntap 1\n"), 2);
    EXPECT_TRUE(seen.phases.empty()) << "nothing runs from a bad script";
}

TEST_F(HeadlessRun, TimesPastTheMaximumAreRefusedBeforeAnyFrameIsPlayed) {
    // Beyond int's range of frames the count itself would overflow: refused by line, status 2.
    const std::string max = std::to_string(int(kMaxRunSeconds));
    for (const char* wait : {"wait 1e9", "wait 36000000", "wait 1e300"}) {
        SCOPED_TRACE(wait);
        std::vector<ScriptCommand> cmds;
        std::string error;
        EXPECT_FALSE(parseScript(std::string("tap 1 1\n") + wait, cmds, &error));
        EXPECT_EQ(error.rfind("line 2: wait is at most " + max + " seconds", 0), 0u) << error;
    }
    std::vector<ScriptCommand> cmds;
    EXPECT_TRUE(parseScript("wait " + max, cmds, nullptr)) << "the maximum itself is allowed";
    EXPECT_FALSE(parseScript("tap 1e39 5", cmds, nullptr)) << "no float holds it";
    EXPECT_EQ(run("wait 1e9\ntap 5 5\n"), 2);
    EXPECT_TRUE(seen.phases.empty());

    args.scriptFile.clear();
    args.seconds = 1e9;
    EXPECT_EQ(runHeadless(args, [this] { return std::make_unique<TestApp>(seen); }), 2);
    args.seconds = std::nan("");
    EXPECT_EQ(runHeadless(args, [this] { return std::make_unique<TestApp>(seen); }), 2);
}

TEST_F(HeadlessRun, AScriptPathThatIsADirectoryIsAnErrorNotAnEmptyScript) {
    args.scriptFile = work.path();
    testing::internal::CaptureStderr();
    EXPECT_EQ(runHeadless(args, [this] { return std::make_unique<TestApp>(seen); }), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot read script " + work.path() + ": is a directory"), std::string::npos) << err;
}

TEST(HeadlessSessionClock, WaitAdvancesWholeFramesExactly) {
    HeadlessSession session;
    auto scene = Scene::create();
    Node* n = scene->addChild(std::make_unique<Node>());
    session.startScene(std::move(scene));
    uint64_t firedFrame = 0;
    n->scheduleOnce([&](float) { firedFrame = session.engine().frameCount(); }, 1.0f, "once");
    session.wait(1.0);
    EXPECT_EQ(session.engine().frameCount(), 60u);
    EXPECT_EQ(firedFrame, 60u) << "a 1.0 s timer fires in the frame that reaches 1.0 s";
    EXPECT_NEAR(session.clock(), 1.0, 1e-9);
    session.wait(0.25);
    session.wait(0.01);  // shorter than a frame: one frame
    EXPECT_EQ(session.engine().frameCount(), 76u);
}

TEST(SceneDumpTest, ListsEveryNodeWithItsKeysAndCanvasBox) {
    testsupport::TempDir assets;
    writeDot(assets.file("dot.png"));
    SessionOptions options;
    options.assetDirs = {assets.path()};
    HeadlessSession session(std::move(options));
    auto scene = Scene::create();
    auto* layer = scene->addChild(std::make_unique<Layer>());
    layer->setScaleY(0.8f);
    auto* dot = layer->addChild(Sprite::create("dot.png"), 3, 7);
    dot->setPosition(100, 200);
    auto* label = layer->addChild(Label::create("hi", "font.ttf", 20), 4);
    label->setVisible(false);
    session.startScene(std::move(scene));
    session.frames(1);

    const uint64_t draws = session.engine().random().drawCount();
    const uint64_t frames = session.engine().frameCount();
    const auto nodes = session.dump();
    const std::string lines = dumpToJsonLines(nodes);
    EXPECT_EQ(session.engine().random().drawCount(), draws) << "reading changes nothing";
    EXPECT_EQ(session.engine().frameCount(), frames);

    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0].type, "Scene");
    EXPECT_EQ(nodes[1].type, "Layer");
    EXPECT_EQ(nodes[2].type, "Sprite");
    EXPECT_EQ(nodes[3].type, "Label");
    EXPECT_EQ(nodes[1].depth, 1);
    EXPECT_EQ(nodes[2].depth, 2);
    // 40 by 20 about (100, 200), then the layer's 0.8 squeeze about y 512.
    const Rect& box = nodes[2].box;
    EXPECT_NEAR(box.minX(), 80, 1e-3);
    EXPECT_NEAR(box.maxX(), 120, 1e-3);
    EXPECT_NEAR(box.minY(), 512 + (190 - 512) * 0.8, 1e-3);
    EXPECT_NEAR(box.maxY(), 512 + (210 - 512) * 0.8, 1e-3);

    std::istringstream in(lines);
    std::string line;
    std::vector<std::string> got;
    while (std::getline(in, line)) got.push_back(line);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(
        got[0],
        R"({"depth":0,"type":"Scene","texture":null,"text":null,"x":0,"y":0,"scaleX":1,"scaleY":1,)"
        R"("rotation":0,"opacity":255,"visible":true,"tag":-1,"z":0,"actions":0,"box":[0,0,768,1024]})");
    EXPECT_EQ(got[2].rfind(R"({"depth":2,"type":"Sprite","texture":"dot.png","text":null,"x":100,"y":200,)"
                           R"("scaleX":1,"scaleY":1,"rotation":0,"opacity":255,"visible":true,"tag":7,"z":3,)"
                           R"("actions":0,"box":[80,)",
                           0),
              0u)
        << got[2];
    EXPECT_EQ(got[3].rfind(R"({"depth":2,"type":"Label","texture":null,"text":"hi",)", 0), 0u) << got[3];
    EXPECT_NE(got[3].find(R"("visible":false)"), std::string::npos);
}

}  // namespace
}  // namespace petal
