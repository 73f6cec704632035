// The engine context: current-context accessor, teardown order, cross-thread posting, the
// frame's order, and the journal it keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/HeadlessSession.h"
#include "engine/scene/Layer.h"
#include "tests/support/TempDir.h"

namespace petal {
namespace {

// Callers declare the directory before the engine, so it is destroyed after the engine that writes
// into it.
EngineConfig configIn(const testsupport::TempDir& dir) {
    EngineConfig c;
    c.writableDir = dir.path();
    return c;
}

TEST(EngineContext, NestedEnginesRestoreTheOuterOne) {
    testsupport::TempDir dir;
    EXPECT_FALSE(hasEngine());
    {
        Engine outer(configIn(dir));
        EXPECT_EQ(&engine(), &outer);
        {
            Engine inner(configIn(dir));
            EXPECT_EQ(&engine(), &inner);
        }
        EXPECT_EQ(&engine(), &outer);
    }
    EXPECT_FALSE(hasEngine());
}

// Its destructor reaches the engine, as game nodes may.
class TouchyNode : public Node {
public:
    // The flag belongs to the test and must outlive the node, because it is written from the
    // destructor.
    explicit TouchyNode(bool& flag) : flag_(flag) {}
    ~TouchyNode() override {
        engine().log().write("bye");
        engine().audio().stopAllEffects();
        // The flag starts false, so true proves both that the destructor ran and that an engine
        // was still current at that moment.
        flag_ = hasEngine();
    }

private:
    bool& flag_;
};

TEST(EngineContext, TeardownDestroysScenesWhileTheEngineStillStands) {
    testsupport::TempDir dir;
    bool running = false, pendingGone = false, retiredGone = false;
    {
        Engine e(configIn(dir));
        auto scene = Scene::create();
        Node* n = scene->addChild(std::make_unique<TouchyNode>(running));
        // Still waiting when the engine goes, so teardown also meets a node with a live timer.
        n->scheduleOnce([](float) {}, 5.f, "later");
        e.director().runWithScene(std::move(scene));
        auto next = Scene::create();
        next->addChild(std::make_unique<TouchyNode>(pendingGone));
        e.director().replaceScene(std::move(next));
        auto loose = std::make_unique<TouchyNode>(retiredGone);
        // No frame runs before the block ends, so the engine's destructor has to deal with a
        // running scene, one waiting to replace it and a retired node that belongs to no scene.
        e.director().retire(std::move(loose));
    }
    EXPECT_TRUE(running);
    EXPECT_TRUE(pendingGone);
    EXPECT_TRUE(retiredGone);
}

TEST(EngineFrame, PostedTasksFromOtherThreadsRunOnTheMainThreadNextFrame) {
    HeadlessSession session;
    const auto mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    int runs = 0;
    // The worker only queues the tasks. They change runs and ranOn on the main thread, so these
    // need no lock, and the join makes sure all 100 are queued before the frame that should run
    // them.
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            session.engine().post([&] { ++runs, ranOn = std::this_thread::get_id(); });
    });
    worker.join();
    EXPECT_EQ(runs, 0);
    session.frames(1);
    EXPECT_EQ(runs, 100);
    EXPECT_EQ(ranOn, mainThread);
}

TEST(EngineFrame, InputComesBeforeTimersAndActionsOfTheSameFrame) {
    HeadlessSession session;
    auto scene = Scene::create();
    Node* layer = scene->addChild(std::make_unique<Layer>());
    session.startScene(std::move(scene));
    std::vector<std::string> order;
    // The timer is due every frame and is set up before the listener, so "touch" coming first
    // cannot be a result of the order of registration.
    layer->schedule([&](float) { order.push_back("timer"); }, 1.f / 60.f, "t");
    auto l = std::make_unique<TouchListener>();
    l->onBegan = [&](const Touch&) {
        order.push_back("touch");
        return true;
    };
    session.engine().events().addTouchListener(std::move(l), layer);
    // The press runs one frame itself, which is why both entries are there without a call to
    // frames().
    session.press(1, 1);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], "touch");
    EXPECT_EQ(order[1], "timer");
}

TEST(EngineJournal, RecordsWhatHappenedInOrderWithTheClock) {
    HeadlessSession session;
    auto scene = Scene::create();
    scene->addChild(std::make_unique<Layer>());
    session.startScene(std::move(scene));
    Engine& e = session.engine();
    // Half a second is 30 frames, so the touch begins at 31/60 = 0.516667 and ends at 32/60 =
    // 0.533333. The calls that follow run between frames and share that time; the last wait adds
    // 60 frames, giving 92/60 = 1.533333.
    session.wait(0.5);
    session.tap(10.5f, 20.25f);
    e.audio().playMusic("none.mp3", true);
    e.audio().setMusicVolume(0.25f);
    e.store().setFloat("ratio", 0.9f);
    e.host().callStatic("openURL", "()V", {});
    session.wait(1.0);
    e.log().write("game", "pos[0]=Vec2(1.00,2.00);");

    std::vector<std::string> lines;
    for (const auto& entry : session.journal().entries()) lines.push_back(entry.toJson());
    // The scene entry carries the class of its child layer, not of the scene. A request is
    // journalled before its outcome, so the music and host entries come ahead of the log lines
    // saying that nothing was found.
    const std::vector<std::string> expected = {
        R"({"t":0,"event":"scene","class":"Layer"})",
        R"({"t":0.516667,"event":"touch","phase":"began","x":10.5,"y":20.25})",
        R"({"t":0.533333,"event":"touch","phase":"ended","x":10.5,"y":20.25})",
        R"({"t":0.533333,"event":"music","file":"none.mp3","loop":true})",
        R"({"t":0.533333,"event":"log","tag":"audio","text":"missing sound none.mp3"})",
        R"({"t":0.533333,"event":"volume","which":"music","value":0.25})",
        R"({"t":0.533333,"event":"store","key":"ratio","value":0.9})",
        R"({"t":0.533333,"event":"host","call":"openURL"})",
        R"({"t":0.533333,"event":"log","tag":"host","text":"no host method openURL()V on the desktop"})",
        R"({"t":1.533333,"event":"log","tag":"game","text":"pos[0]=Vec2(1.00,2.00);"})",
    };
    EXPECT_EQ(lines, expected);
}

TEST(EngineJournal, WithoutKeepingEntriesItOnlyStreamsThem) {
    Journal journal([] { return 1.5; });
    std::vector<std::string> streamed;
    journal.setListener([&](const JournalEntry& e) { streamed.push_back(e.toJson()); });
    journal.setKeepEntries(false);
    // Field values go into the entry as ready JSON text, so a string has to be quoted by the
    // caller.
    journal.record("host", {{"call", Journal::quote("openURL")}});
    EXPECT_TRUE(journal.entries().empty());
    EXPECT_EQ(streamed, std::vector<std::string>{R"({"t":1.5,"event":"host","call":"openURL"})"});
}

TEST(JournalText, NumbersAndStringsAreWrittenTheSameEveryTime) {
    struct NumberCase {
        double v;
        const char* text;
    };
    // Negative zero loses its sign so that equal values read the same, and NaN and infinity become
    // null because JSON has no number for them.
    for (const NumberCase& c : {NumberCase{0.0, "0"},
                                {-0.0, "0"},
                                {1.0, "1"},
                                {0.1, "0.1"},
                                {-2.5, "-2.5"},
                                {1e21, "1e+21"},
                                {NAN, "null"},
                                {INFINITY, "null"}})
        EXPECT_EQ(Journal::number(c.v), c.text) << c.v;
    EXPECT_EQ(Journal::numberFloat(1.1754944e-38f), "1.1754944e-38");
    // Written with the digits a float needs; widened to double first, 0.9f would come out as
    // 0.8999999761581421.
    EXPECT_EQ(Journal::numberFloat(0.9f), "0.9");
    EXPECT_EQ(Journal::quote("a\"b\\c\n\x01"), R"("a\"b\\c\n\u0001")");
    EXPECT_EQ(Journal::quote("h\xc3\xa9"), "\"h\xc3\xa9\"");
    EXPECT_EQ(Journal::quote("half \xc3"), R"("half \u00c3")") << "bytes that are not UTF-8 stay valid JSON";
}

}  // namespace
}  // namespace petal
