#pragma once
// The autoplayed story, headless, for the story benchmarks: the same player and frames as
// `roselune --headless --autoplay`, with the wall time of each frame kept per screen when
// asked. Screens are whatever the player walks through, so levels that join the story are
// measured as soon as they have a policy.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/autoplay/AutoplayDriver.h"
#include "engine/core/Engine.h"
#include "engine/platform/HeadlessSession.h"
#include "engine/scene/Node.h"
#include "game/app/GameApp.h"
#include "game/app/Globals.h"
#include "game/autoplay/StoryPlayer.h"

namespace storybench {

struct SceneCost {
    int frames = 0;
    // The engine's frame headless: input, actions, updates, timers (no renderer wants the draw
    // list, so the frame leaves the visit out) ...
    double logicSeconds = 0;
    double visitSeconds = 0;  // ... and visiting the scene into a draw list, timed on its own
    // The autoplayer's own work around the frame (looking, deciding), less what reading the
    // clock itself costs: on most frames the player only checks whether a glance is due.
    double playerSeconds = 0;
};

struct StoryTimes {
    int status = -1;
    double gameSeconds = 0, wallSeconds = 0;
    std::vector<std::string> order;  // screens in the order they first came
    std::map<std::string, SceneCost> perScene;
};

inline std::string screenName(const petal::Scene* scene) {
    if (!scene) return "(none)";
    return scene->children().empty() ? scene->typeName() : scene->children().front()->typeName();
}

inline void resetGlobals() {
    Music = 1;
    whichLevel = 1;
    isIphone5 = false;
    SFX = 0;
    std::fill(std::begin(makeupMaintain), std::end(makeupMaintain), 0);
}

// What one interval between two readings of the clock measures with nothing between them.
inline double emptyIntervalSeconds() {
    using Clock = std::chrono::steady_clock;
    constexpr int kReadings = 10000;
    double sum = 0;
    for (int i = 0; i < kReadings; ++i) {
        const Clock::time_point a = Clock::now();
        sum += std::chrono::duration<double>(Clock::now() - a).count();
    }
    return sum / kReadings;
}

inline StoryTimes playStory(uint64_t seed, bool timeFrames) {
    using Clock = std::chrono::steady_clock;
    const double emptyInterval = timeFrames ? emptyIntervalSeconds() : 0.0;
    resetGlobals();
    StoryTimes out;
    petal::SessionOptions options;
    options.seed = seed;
    petal::HeadlessSession session(std::move(options));
    petal::Engine& engine = session.engine();
    const Clock::time_point start = Clock::now();
    session.startApp(std::make_unique<GameApp>());
    petal::AutoplayOptions play;
    play.seed = seed;
    play.print = [](const std::string&) {};
    petal::AutoplayDriver driver(engine, makeStoryPlayer(), std::move(play));
    petal::DrawList visitList;
    while (!driver.finished()) {
        if (!timeFrames) {
            driver.beforeFrame();
            if (driver.finished()) break;
            engine.frame(petal::HeadlessSession::kStep);
            driver.afterFrame();
            continue;
        }
        const std::string screen =
            engine.director().isInTransition() ? "(fade)" : screenName(session.runningScene());
        const Clock::time_point before = Clock::now();
        driver.beforeFrame();
        const Clock::time_point t0 = Clock::now();
        if (driver.finished()) break;
        engine.frame(petal::HeadlessSession::kStep);
        const Clock::time_point t1 = Clock::now();
        visitList.clear();
        engine.director().drawScene(visitList);
        const Clock::time_point t2 = Clock::now();
        driver.afterFrame();
        const Clock::time_point after = Clock::now();
        auto [cost, isNew] = out.perScene.try_emplace(screen);
        if (isNew) out.order.push_back(screen);
        cost->second.frames += 1;
        cost->second.logicSeconds += std::chrono::duration<double>(t1 - t0).count();
        cost->second.visitSeconds += std::chrono::duration<double>(t2 - t1).count();
        cost->second.playerSeconds +=
            std::chrono::duration<double>((t0 - before) + (after - t2)).count() - 2 * emptyInterval;
    }
    out.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    out.gameSeconds = session.clock();
    out.status = driver.status();
    resetGlobals();
    return out;
}

}  // namespace storybench
