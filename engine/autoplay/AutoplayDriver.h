#pragma once
// Runs an Autoplayer on an engine, frame by frame, headless or in the window: it glances at
// the running screen ten times a game second, lets the screen's policy act through touches
// and the back key, prints one line per screen (when it started, the game time spent, what
// the player did), keeps one picture per screen and, at the end, a contact sheet of them in
// order. It gives up on a screen after a limit of game time and says what it waited for.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/autoplay/Autoplay.h"
#include "engine/render/Texture.h"

namespace petal {

class Engine;
class Scene;

struct AutoplayOptions {
    uint64_t seed = 0x5eed;      // where the finger lands inside what it aims at
    std::string shotsDir;        // empty: no pictures
    double screenLimit = 600.0;  // game seconds one screen may take before the player gives up
    std::function<void(const std::string&)> print;  // one call per line; null: stdout
};

class AutoplayDriver {
public:
    // Exit status of a run that got stuck (the game ended, or a screen took too long).
    static constexpr int kStuck = 3;
    static constexpr double kGlanceInterval = 0.1;  // game seconds between two looks

    AutoplayDriver(Engine& engine, std::unique_ptr<Autoplayer> player, AutoplayOptions options);
    ~AutoplayDriver();

    // Before each frame: a glance when one is due, and the policy's touches queued.
    void beforeFrame();
    // After each frame: the picture kept when one was asked for.
    void afterFrame();
    // Whether the next frame must be drawn in pixels (a picture is wanted from it).
    bool wantsPixels() const { return pictureDue_; }

    bool finished() const { return finished_; }
    int status() const { return status_; }  // 0: the story is done; kStuck otherwise

private:
    class DriverHands;
    struct Picture {
        std::string screen;
        Image image;
    };

    void screenChanged(Scene* scene);
    void endScreen();
    void finish(int status, const std::string& why);
    void say(const std::string& line);
    void writePictures();
    Image caption(const std::string& text);

    Engine& engine_;
    std::unique_ptr<Autoplayer> player_;
    AutoplayOptions options_;
    std::unique_ptr<DriverHands> hands_;

    Scene* scene_ = nullptr;
    std::string screen_;
    std::unique_ptr<ScreenPolicy> policy_;
    Sight sight_;  // the glance the policy looks at, its room kept from one glance to the next
    double enteredAt_ = 0, nextGlance_ = 0;
    double enteredPlayedAt_ = 0;  // the engine's game time as the screen opened
    bool pictureTaken_ = false, pictureDue_ = false, pictureWanted_ = false;
    Image screenPicture_;
    std::vector<Picture> pictures_;
    bool finished_ = false;
    int status_ = kStuck;
};

}  // namespace petal
