// The autoplay driver on a bare screen: a policy that sees a node change after its tap ends
// the run with status 0 and one line for the screen; a policy that waits for something that
// never comes gives up after the screen's limit of game time, naming the screen and what it
// waited for; pictures shrink into a contact sheet in order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/autoplay/AutoplayDriver.h"
#include "engine/autoplay/ContactSheet.h"
#include "engine/core/Engine.h"
#include "engine/platform/HeadlessSession.h"
#include "engine/scene/Layer.h"

namespace petal {
namespace {

// A lamp that dims when the screen is touched.
class LampRoom : public Layer {
public:
    LampRoom() {
        auto lamp = std::make_unique<Node>();
        lamp->setContentSize({100, 100});
        lamp->setPosition({100, 100});
        lamp_ = addChild(std::move(lamp), 0);
        auto touch = std::make_unique<TouchListener>();
        touch->onBegan = [this](const Touch&) {
            lamp_->setOpacity(100);
            return true;
        };
        engine().events().addTouchListener(std::move(touch), this);
    }

private:
    Node* lamp_ = nullptr;
};

struct Lamp {
    bool dimmed = false;
};

// Taps the lamp until it sees it dim; with `patient` it only ever waits.
class LampPolicy : public ScreenPolicy {
public:
    LampPolicy(Lamp& lamp, bool patient) : lamp_(lamp), patient_(patient) {}
    void look(const Sight& sight, Hands& hands) override {
        for (const SeenNode& n : sight.nodes()) {
            if (n.depth() != 2) continue;  // scene, room, lamp
            if (n.opacity() == 100)
                lamp_.dimmed = true;
            else if (!patient_)
                hands.tap(hands.aim(n));
        }
    }
    std::string waitingFor() const override { return "the lamp to dim"; }
    std::string didWhat() const override { return lamp_.dimmed ? "dimmed the lamp" : "looked at the lamp"; }

private:
    Lamp& lamp_;
    bool patient_;
};

class LampPlayer : public Autoplayer {
public:
    explicit LampPlayer(bool patient) : patient_(patient) {}
    std::unique_ptr<ScreenPolicy> screenStarted(const std::string& screen) override {
        screens.push_back(screen);
        return std::make_unique<LampPolicy>(lamp_, patient_);
    }
    bool storyDone() const override { return lamp_.dimmed; }
    std::vector<std::string> screens;

private:
    Lamp lamp_;
    bool patient_;
};

struct LampRun {
    int status = -1;
    std::vector<std::string> lines;
    std::vector<std::string> screens;
    double endedAt = 0;  // the clock when the driver finished
};

// pausedFor: the main loop is paused for that long from the start (a window in the background).
LampRun play(bool patient, double pausedFor = 0) {
    LampRun run;
    HeadlessSession session;
    auto room = std::make_unique<Scene>();
    room->addChild(std::make_unique<LampRoom>(), 0);
    session.startScene(std::move(room));
    auto player = std::make_unique<LampPlayer>(patient);
    LampPlayer* seen = player.get();
    AutoplayOptions options;
    options.screenLimit = 5.0;
    options.print = [&run](const std::string& line) { run.lines.push_back(line); };
    AutoplayDriver driver(session.engine(), std::move(player), options);
    if (pausedFor > 0) session.engine().director().pause();
    for (int frame = 0; frame < 60 * 60 && !driver.finished(); ++frame) {
        if (pausedFor > 0 && session.engine().clock() >= pausedFor) session.engine().director().resume();
        driver.beforeFrame();
        if (driver.finished()) break;
        session.engine().frame(HeadlessSession::kStep);
        driver.afterFrame();
    }
    run.status = driver.status();
    run.screens = seen->screens;
    run.endedAt = session.engine().clock();
    return run;
}

TEST(AutoplayDriverTest, ATapThatShowsEndsTheRunWithOneLineForTheScreen) {
    const LampRun run = play(false);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.screens, std::vector<std::string>{"LampRoom"});
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_NE(run.lines[0].find("LampRoom"), std::string::npos) << run.lines[0];
    EXPECT_NE(run.lines[0].find("dimmed the lamp"), std::string::npos) << run.lines[0];
}

TEST(AutoplayDriverTest, AScreenThatTakesTooLongNamesTheScreenAndWhatThePlayerAwaited) {
    const LampRun run = play(true);
    EXPECT_EQ(run.status, AutoplayDriver::kStuck);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_NE(
        run.lines.back().find("stuck on LampRoom after 5.1 s of game time: waiting for the lamp to dim"),
        std::string::npos)
        << run.lines.back();
}

TEST(AutoplayDriverTest, TimeSpentPausedDoesNotCountTowardsAScreensLimit) {
    const LampRun run = play(true, 20.0);
    EXPECT_EQ(run.status, AutoplayDriver::kStuck);
    EXPECT_GT(run.endedAt, 25.0) << "gave up while the game was paused";
    ASSERT_FALSE(run.lines.empty());
    EXPECT_NE(run.lines.back().find("stuck on LampRoom after 5.1 s of game time"), std::string::npos)
        << run.lines.back();
}

TEST(AutoplayDriverTest, TheContactSheetShrinksPicturesIntoRowsInOrder) {
    auto solid = [](int w, int h, uint8_t red) {
        Image img;
        img.width = w;
        img.height = h;
        for (int i = 0; i < w * h; ++i) img.pixels.insert(img.pixels.end(), {red, 0, 0, 255});
        return img;
    };
    const Image a = solid(40, 80, 200), b = solid(40, 80, 100), c = solid(20, 40, 50);
    const Image sheet = makeContactSheet({&a, &b, &c}, {2, 10, 2});
    // Two columns of 10-pixel thumbnails (20 high) with 2-pixel gaps: two rows.
    EXPECT_EQ(sheet.width, 2 + 2 * 12);
    EXPECT_EQ(sheet.height, 2 + 2 * 22);
    auto red = [&](int x, int y) { return sheet.pixels[(size_t(y) * sheet.width + x) * 4]; };
    EXPECT_EQ(red(2 + 5, 2 + 10), 200);   // first, top left
    EXPECT_EQ(red(14 + 5, 2 + 10), 100);  // second, top right
    EXPECT_EQ(red(2 + 5, 24 + 10), 50);   // third starts the second row
    EXPECT_EQ(red(0, 0), 40);             // paper between them

    // A caption goes under its thumbnail, over the paper, and makes every row taller.
    const Image caption = solid(30, 4, 255);
    const Image captioned = makeContactSheet({&a, &b, &c}, {2, 10, 2}, {&caption, nullptr, nullptr});
    EXPECT_EQ(captioned.height, 2 + 2 * 26);
    auto redIn = [&](int x, int y) { return captioned.pixels[(size_t(y) * captioned.width + x) * 4]; };
    EXPECT_EQ(redIn(2 + 5, 2 + 20 + 1), 255);  // under the first thumbnail
    EXPECT_EQ(redIn(14 + 5, 2 + 20 + 1), 40);  // no caption under the second
    EXPECT_EQ(redIn(2 + 5, 28 + 10), 50);      // the second row starts lower
}

}  // namespace
}  // namespace petal
