#pragma once
// A long random-touch soak of the whole game: launch, splash, menu, then minutes of game time of
// random presses, drags, holds, taps, stray touch events and back keys, aimed half the time at
// the buttons of whatever screen is showing so that the run really travels through the menu,
// the level select, every level and the exit popup. It watches what must hold however the
// player pokes at the game:
//   - the main loop never ends (the exit popup's yes button is the only way out, and the soak
//     never presses it) and the running scene is always one of the game's screens;
//   - every scene change goes somewhere the previous screen may lead to: splash -> menu ->
//     level select -> the level in whichLevel, a level -> its successor in the chain or the
//     level select, the house climb also to itself (replay), the level select -> the menu;
//   - one touch at a time: no listener hears a second began before the first touch ended, and
//     nothing hears a touch while a fade runs;
//   - nothing piles up over repeated visits: each screen starts with the same number of nodes,
//     timers, per-frame updates and actions every time it is entered, the listener count stays
//     small, and once a fade is over no action is left on a node outside the running scene;
//   - the levels never change whichLevel, the menu resets it to 1, and in the house climb the
//     boy climbs only while a finger is down;
//   - the log shows only the touch-position lines (and the share picture's lines): no missing
//     image, sound or particle list, no store or render error.
// Each visit of the level select has an aim (a level drawn at random, or home) and each visit
// of a playable level a minimum stay, so the run plays levels instead of bouncing off them.
// The soak uses its own random generator, seeded per case; the engine's random source is left
// to the game. A failure names the seed, the step, the game time and the last 25 actions.
// Running it under the sanitizers turns any memory fault into a failure too.
#include <gtest/gtest.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();  // the sanitizer's allocator interface
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/Journal.h"
#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/ClippingNode.h"
#include "game/app/Globals.h"
#include "game/levels/houseclimb/HouseClaim.h"
#include "game/screens/LevelChain.h"
#include "tests/game/GameFixture.h"

// The soak's checks, shared by the short and the long soak.
namespace soak_checks {

constexpr size_t kMaxNodes = 5000;       // far above any screen; a leak of nodes shows here
constexpr size_t kMaxListeners = 5;      // a screen's touch and key, the popup's two, our probe
constexpr float kYesButtonMargin = 8.f;  // the yes button is never pressed, not even at its edge

inline bool knownScreen(const std::string& screen) {
    return screen == "SplashScreen" || screen == "MainScreen" || screen == "LevelScreen" ||
           levelNumberOf(screen) != 0;
}

// Whether the game may go from one screen to the next; `chosenLevel` is whichLevel as the new
// screen starts. Empty text when it may, otherwise why not.
inline std::string whyNotAllowed(const std::string& from, const std::string& to, int chosenLevel) {
    if (!knownScreen(to)) return "unknown screen " + to;
    if (from.empty()) return to == "SplashScreen" ? "" : "the first screen is not the splash";
    if (from == "SplashScreen") return to == "MainScreen" ? "" : "the splash leads only to the menu";
    if (from == "MainScreen") return to == "LevelScreen" ? "" : "the menu leads only to the level select";
    if (from == "LevelScreen") {
        if (to == "MainScreen") return "";
        const int level = levelNumberOf(to);
        if (level == 0) return "the level select leads only to the menu or a level";
        return level == chosenLevel ? ""
                                    : "the level select started level " + std::to_string(level) +
                                          " with whichLevel " + std::to_string(chosenLevel);
    }
    const int level = levelNumberOf(from);
    if (to == "LevelScreen") return "";
    if (level < kLevelCount && to == levelTable()[level].screen) return "";
    if (from == "HouseClaim" && to == "HouseClaim") return "";  // the game-over popup's replay
    return from + " may not lead to " + to;
}

// What a screen holds the moment it starts; equal on every visit, or something piles up.
struct EntryCounts {
    size_t nodes = 0, timers = 0, updates = 0, actions = 0, listeners = 0;
    bool operator==(const EntryCounts&) const = default;
    std::string text() const {
        std::ostringstream s;
        s << nodes << " nodes, " << timers << " timers, " << updates << " updates, " << actions
          << " actions, " << listeners << " listeners";
        return s.str();
    }
};

// Every node of a scene, clipping stencils included, and the actions they run.
struct TreeCounts {
    size_t nodes = 0, actions = 0;
};
inline void addTree(const petal::Node* node, TreeCounts& counts) {
    ++counts.nodes;
    counts.actions += node->numberOfRunningActions();
    if (const auto* clip = dynamic_cast<const petal::ClippingNode*>(node); clip && clip->stencil())
        addTree(clip->stencil(), counts);
    for (const petal::Node* child : node->children()) addTree(child, counts);
}
inline TreeCounts countTree(const petal::Node* root) {
    TreeCounts counts;
    if (root) addTree(root, counts);
    return counts;
}

inline std::string unquote(const std::string& json) {
    return json.size() >= 2 && json.front() == '"' ? json.substr(1, json.size() - 2) : json;
}

}  // namespace soak_checks
using namespace soak_checks;

// How long a soak plays: until either limit is reached.
struct SoakPlan {
    double gameSeconds = 300.0;
    size_t events = SIZE_MAX;  // input events sent: touch began, moved, ended; back key down and up
    // A long run forgets what it has already checked (log lines, sounds, host calls, journal
    // entries) so that its own records do not grow, and notes the resident memory at every
    // scene change.
    bool longRun = false;
};

// Resident memory of the process, in kB.
inline long residentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// Heap in use, in kB: under AddressSanitizer its allocator's count of live bytes (resident
// memory there also holds freed blocks in quarantine and moves by megabytes either way),
// otherwise glibc's.
inline long heapInUseKb() {
#if defined(__SANITIZE_ADDRESS__)
    return long(__sanitizer_get_current_allocated_bytes() / 1024);
#elif defined(__GLIBC__)
    return long(mallinfo2().uordblks / 1024);
#else
    return -1;  // no count of the heap in use from this C library
#endif
}

class Soak : public GameFixture {
protected:
    // ---- the run ----------------------------------------------------------------------------
    void soak(unsigned seed, SoakPlan plan = {}) {
        seed_ = seed;
        plan_ = plan;
        rng_.seed(seed);
        if (plan.longRun) engine().journal().setKeepEntries(false);
        canvas_ = engine().director().designSize();
        engine().journal().setListener([this](const petal::JournalEntry& e) {
            if (e.event == "scene") sceneStarted(unquote(e.field("class")));
        });
        startApp();
        watch();
        const double end = session().clock() + plan.gameSeconds;
        while (!stopped_ && session().clock() < end && events_ < plan.events) {
            ++step_;
            playOneAction();
        }
        engine().journal().setListener(nullptr);
    }

    void playOneAction() {
        const std::vector<petal::NodeInfo> nodes = dump();
        if (nodes.size() > kMaxNodes) {
            fail("the tree holds " + std::to_string(nodes.size()) + " nodes");
            return;
        }

        for (const petal::NodeInfo& n : nodes) {
            if (n.texture == "Exit_Popup.png") ++stepsWithPopup_;
            if (n.texture == "setting_next.png" && n.box.size.width > 0) nextShownIn_.insert(screen_);
        }

        const int roll = pick(0, 999);
        const bool homeward = screen_ == "MainScreen" || (screen_ == "LevelScreen" && goalLevel_ == kGoHome);
        if (homeward && pick(0, 99) < 6) {  // home, and on the menu the way to the exit popup and out of it
            note("back key");
            sendBack();
            watch();
        } else if (roll < 340) {
            const petal::Vec2 p = aim(nodes);
            note("tap", p);
            press(p.x, p.y) && releaseTouch();
        } else if (roll < 500) {
            const petal::Vec2 p = aim(nodes);
            const int hold = pick(2, 120);
            note("hold " + std::to_string(hold) + " frames", p);
            press(p.x, p.y) && idle(hold) && releaseTouch();
        } else if (roll < 680) {
            drag(aim(nodes));
        } else if (roll < 910) {
            const int n = pick(1, 150);
            note("wait " + std::to_string(n) + " frames");
            idle(n);
        } else if (roll < 925 && !staying()) {
            note("back key");
            sendBack();
            watch();
        } else {
            strayInput(nodes);
        }
    }

    // A press, 1 to 20 moves towards random points (1 to 3 frames apart), then a release.
    void drag(petal::Vec2 from) {
        const int moves = pick(1, 20);
        note("drag with " + std::to_string(moves) + " moves", from);
        if (!press(from.x, from.y)) return;
        petal::Vec2 at = from, to = anywhere();
        for (int i = 0; i < moves; ++i) {
            if (pick(0, 5) == 0) to = anywhere();
            at = {at.x + (to.x - at.x) * 0.3f, at.y + (to.y - at.y) * 0.3f};
            sendMove(at.x, at.y);
            if (!watch() || !idle(pick(0, 2))) return;
        }
        releaseTouch();
    }

    // Things a real screen also delivers now and then: a release or a move with no touch down,
    // a second finger while one is held, the back key in the middle of a touch.
    void strayInput(const std::vector<petal::NodeInfo>& nodes) {
        switch (pick(0, 3)) {
            case 0:
                note("release with no touch");
                releaseTouch();
                break;
            case 1: {
                const petal::Vec2 p = anywhere();
                note("move with no touch", p);
                sendMove(p.x, p.y);
                watch();
                break;
            }
            case 2: {
                const petal::Vec2 first = aim(nodes), second = aim(nodes);
                note("second press while held", second);
                press(first.x, first.y) && press(second.x, second.y) && releaseTouch();
                break;
            }
            default: {
                if (staying()) break;
                const petal::Vec2 p = aim(nodes);
                note("back key during a touch", p);
                if (!press(p.x, p.y)) return;
                sendBack();
                watch() && releaseTouch();
                break;
            }
        }
    }

    // ---- input, each followed by the checks ------------------------------------------------
    bool press(float x, float y) {
        if (onYesButton({x, y})) return true;  // never: the soak would end the game
        GameFixture::press(x, y);
        ++events_;
        return watch();
    }
    bool releaseTouch() {
        GameFixture::release();
        ++events_;
        return watch();
    }
    bool idle(int frameCount) {
        for (int i = 0; i < frameCount; i += 10) {
            frames(std::min(10, frameCount - i));
            if (!watch()) return false;
        }
        return true;
    }

    void sendMove(float x, float y) {
        GameFixture::move(x, y);
        ++events_;
    }
    void sendBack() {
        GameFixture::back();
        events_ += 2;  // down and up
    }

    // Half the time a point inside an image of the screen (weighted by aimWeight), otherwise
    // anywhere on the canvas or just off it; never on the exit popup's yes button.
    petal::Vec2 aim(const std::vector<petal::NodeInfo>& nodes) {
        yesBoxes_.clear();
        std::vector<const petal::NodeInfo*> targets;
        std::vector<float> weights;
        const float canvasArea = canvas_.width * canvas_.height;
        for (const petal::NodeInfo& n : nodes) {
            if (n.texture == "Exit_Popup_Yes.png") yesBoxes_.push_back(n.box);
            if (n.texture.empty() || !n.visible || n.box.size.width <= 0 || n.box.size.height <= 0) continue;
            if (n.box.size.width * n.box.size.height > canvasArea / 2) continue;  // backgrounds
            const float cx = n.box.midX(), cy = n.box.midY();
            if (cx < 0 || cy < 0 || cx > canvas_.width || cy > canvas_.height) continue;  // out of play
            targets.push_back(&n);
            weights.push_back(aimWeight(n));
        }
        for (int attempt = 0; attempt < 50; ++attempt) {
            petal::Vec2 p = anywhere();
            if (!targets.empty() && pick(0, 1) == 0) {
                std::discrete_distribution<size_t> which(weights.begin(), weights.end());
                const petal::Rect& box = targets[which(rng_)]->box;
                p = {box.origin.x + uniform(0.f, box.size.width),
                     box.origin.y + uniform(0.f, box.size.height)};
            }
            if (!onYesButton(p)) return p;
        }
        return {canvas_.width / 2, 10.f};  // below any popup
    }
    petal::Vec2 anywhere() {
        return {uniform(-10.f, canvas_.width + 10.f), uniform(-10.f, canvas_.height + 10.f)};
    }
    bool onYesButton(petal::Vec2 p) const {
        for (const petal::Rect& box : yesBoxes_) {
            const petal::Rect wide(box.origin.x - kYesButtonMargin, box.origin.y - kYesButtonMargin,
                                   box.size.width + 2 * kYesButtonMargin,
                                   box.size.height + 2 * kYesButtonMargin);
            if (wide.containsPoint(p)) return true;
        }
        return false;
    }

    // How much more often the soak aims at an image than at an ordinary one: the ways on get
    // more presses than the ways back, and on the level select the arrows lead towards a level
    // drawn at random for each visit, whose picture is then pressed, so the run reaches every
    // level and keeps moving forward through the chain from there.
    float aimWeight(const petal::NodeInfo& n) const {
        const std::string& t = n.texture;
        if (screen_ == "LevelScreen") {
            if (t == "setting_Home.png" && goalLevel_ == kGoHome) return 6.f;
            if (t == "PanelNext.png") {
                const bool forward = n.box.midX() > canvas_.width / 2;
                return forward == (whichLevel < goalLevel_) && whichLevel != goalLevel_ ? 6.f : 0.5f;
            }
            if (t.rfind("LS_level_", 0) == 0) return whichLevel == goalLevel_ ? 6.f : 0.3f;
        }
        if (t == "setting_next.png" || t == "MS_play.png" || t == "PanelNext.png") return 6.f;
        if (t == "Exit_Popup_No.png" || t == "setting_Replay.png") return 2.f;
        if (t.rfind("HC_jumpbtn_", 0) == 0 || t.rfind("VC_tool_", 0) == 0) return 3.f;
        if (t == "setting_Menu.png" || t == "setting_Home.png") return staying() ? 0.02f : 0.3f;
        return 1.f;
    }

    // ---- the checks -----------------------------------------------------------------------
    // Runs after every input and every few frames; false once the case has failed.
    bool watch() {
        if (stopped_) return false;
        if (session().ended()) return fail("the main loop ended");
        if (!runningScene()) return fail("no scene is running");
        if (!knownScreen(screenName())) return fail("the running screen is " + screenName());
        if (whichLevel < 1 || whichLevel > 7) return fail("whichLevel is " + std::to_string(whichLevel));
        if (levelNumberOf(screen_) != 0 && whichLevel != levelAtEntry_)
            return fail("a level changed whichLevel from " + std::to_string(levelAtEntry_));
        if (engine().events().listenerCount() > kMaxListeners)
            return fail(std::to_string(engine().events().listenerCount()) + " listeners");
        // The boy climbs only while a finger holds the jump button down.
        if (screen_ == "HouseClaim" && !probeHeld_ && !engine().director().isInTransition())
            if (const HouseClaim* climb = layer<HouseClaim>(); climb && climb->isClimbing)
                return fail("the boy still climbs with no finger down");
        // Once a fade is over the old scene is gone: every action left must belong to a node
        // of the running scene.
        if (!engine().director().fadingScene()) {
            const size_t inScene = countTree(runningScene()).actions, all = engine().actions().totalCount();
            if (all != inScene)
                return fail(std::to_string(all - inScene) +
                            " actions run on nodes outside the running scene");
        }
        static const std::regex touchLine(R"(pos\[\d+\]=Vec2\(-?\d+\.\d\d,-?\d+\.\d\d\);)");
        const std::string sharePath = session().writableDir() + "imageNameToSave.png";
        for (; logSeen_ < logLines().size(); ++logSeen_) {
            const std::string& line = logLines()[logSeen_];
            const bool share = line == sharePath || line == "share image not written: " + sharePath ||
                               line.rfind("cannot save render texture to " + sharePath, 0) == 0;
            if (!share && !std::regex_match(line, touchLine)) return fail("unexpected log line: " + line);
        }
        if (plan_.longRun && logSeen_ > 4096) {
            clearRecords();
            logSeen_ = 0;
        }
        return !stopped_;
    }

    // The journal's scene event: the new screen has just been built and entered.
    void sceneStarted(const std::string& screen) {
        if (stopped_) return;
        const std::string why = whyNotAllowed(screen_, screen, whichLevel);
        ++transitions_[(screen_.empty() ? "launch" : screen_) + " -> " + screen];
        const std::string from = screen_;
        screen_ = screen;
        if (plan_.longRun) memorySamples_.push_back({events_, residentKb(), heapInUseKb()});
        levelAtEntry_ = whichLevel;
        if (screen == "LevelScreen") goalLevel_ = pick(0, 4) == 0 ? kGoHome : pick(1, 7);
        // Long stays where there is something to play, short ones in a level that is only its
        // frame (no image of its own besides the menu and next buttons).
        bool playable = false;
        for (const petal::NodeInfo& n : dump())
            playable |=
                !n.texture.empty() && n.texture != "setting_Menu.png" && n.texture != "setting_next.png";
        stayUntilStep_ = step_ + (screen == "LevelScreen"      ? (goalLevel_ == kGoHome ? 0 : pick(5, 60))
                                  : levelNumberOf(screen) == 0 ? 0
                                  : playable                   ? pick(20, 250)
                                                               : pick(0, 10));
        if (!why.empty()) {
            fail("scene change " + from + " -> " + screen + ": " + why);
            return;
        }
        if (screen == "MainScreen" && whichLevel != 1) {
            fail("the menu did not reset whichLevel");
            return;
        }

        const TreeCounts tree = countTree(runningScene());
        const EntryCounts counts{tree.nodes, engine().scheduler().timerCount(),
                                 engine().scheduler().updateCount(), tree.actions,
                                 engine().events().listenerCount()};
        const auto [first, isFirst] = entryCounts_.try_emplace(screen, counts);
        if (!isFirst && !(first->second == counts)) {
            fail(screen + " entered with " + counts.text() + ", the first time with " + first->second.text());
            return;
        }
        attachProbe();
    }

    // A listener on the scene itself, below every game listener (none of which swallows), so it
    // hears every touch the game's listeners hear.
    void attachProbe() {
        probeHeld_ = false;
        auto probe = std::make_unique<petal::TouchListener>();
        probe->onBegan = [this](const petal::Touch&) {
            if (probeHeld_) fail("a second touch began while one was claimed");
            if (engine().director().isInTransition()) fail("a touch reached the scene during a fade");
            probeHeld_ = true;
            ++touchesHeard_;
            return true;
        };
        probe->onMoved = [this](const petal::Touch&) {
            if (!probeHeld_) fail("a move arrived with no touch claimed");
        };
        auto finish = [this](const petal::Touch&) {
            if (!probeHeld_) fail("a touch ended that was never claimed");
            probeHeld_ = false;
        };
        probe->onEnded = finish;
        probe->onCancelled = finish;
        engine().events().addTouchListener(std::move(probe), runningScene());
    }

    // ---- bookkeeping ------------------------------------------------------------------------
    void note(const std::string& what, petal::Vec2 p) {
        std::ostringstream s;
        s << what << " at (" << p.x << ", " << p.y << ")";
        note(s.str());
    }
    void note(const std::string& what) {
        std::ostringstream s;
        s << "step " << step_ << " t=" << session().clock() << " on " << screen_ << ": " << what;
        recent_.push_back(s.str());
        if (recent_.size() > 25) recent_.pop_front();
    }
    // Reports the first failure of the case and stops it; always false.
    bool fail(const std::string& what) {
        if (stopped_) return false;
        stopped_ = true;
        std::ostringstream s;
        s << "seed " << seed_ << ", step " << step_ << ", t=" << session().clock() << " on " << screen_
          << ": " << what << "\nlast actions:\n";
        for (const std::string& r : recent_) s << "  " << r << '\n';
        ADD_FAILURE() << s.str();
        return false;
    }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

    unsigned seed_ = 0;
    SoakPlan plan_;
    size_t events_ = 0;
    struct MemorySample {
        size_t events;
        long residentKb, heapKb;
    };
    std::vector<MemorySample> memorySamples_;  // at every scene change of a long run
    std::mt19937 rng_;
    petal::Size canvas_;
    std::string screen_;
    int levelAtEntry_ = 1;
    // A visit to a level or the level select lasts at least until this step unless the player
    // moves on: no back key and hardly a menu or home press before, so there is time to play a
    // level through or to page to the chosen one.
    bool staying() const { return step_ < stayUntilStep_; }
    int stayUntilStep_ = 0;
    // What the soak wants on this visit of the level select: a level to page to, or home.
    static constexpr int kGoHome = 0;
    int goalLevel_ = 1;
    int step_ = 0;
    bool stopped_ = false;
    bool probeHeld_ = false;
    size_t logSeen_ = 0;
    std::vector<petal::Rect> yesBoxes_;
    std::deque<std::string> recent_;
    std::map<std::string, EntryCounts> entryCounts_;
    std::map<std::string, int> transitions_;
    std::set<std::string> nextShownIn_;  // levels whose next button the soak brought out
    int stepsWithPopup_ = 0;
    int touchesHeard_ = 0;  // touches that reached the running scene's listeners
};
