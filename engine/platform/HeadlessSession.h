#pragma once
// Drives an engine without a window on a fixed 1/60 s clock: the verbs of the input scripts
// (wait, tap, press, move, release, back) plus reading the node tree and the journal. Used by
// the headless runner and by every scene test.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/SceneDump.h"

namespace petal {

class Application;
class Scene;

struct SessionOptions {
    std::vector<std::string> assetDirs;  // empty: the build's asset pack, if known
    std::string writableDir;             // empty: a fresh temporary directory, removed after
    uint64_t seed = 0x5eed;
    Size windowSize{768, 1024};
    std::unique_ptr<RenderBackend> renderer;  // null: no pixels
    std::unique_ptr<AudioBackend> audio;      // null: silent
    std::unique_ptr<Host> host;               // null: logging host
    bool logToStderr = false;
    bool debugToStderr = false;
};

class HeadlessSession {
public:
    static constexpr double kStep = 1.0 / 60.0;

    explicit HeadlessSession(SessionOptions options = {});
    ~HeadlessSession();

    Engine& engine() { return *engine_; }
    // Starts an application (launch is called at once; returns what launch reported) or a bare scene.
    bool startApp(std::unique_ptr<Application> app);
    void startScene(std::unique_ptr<Scene> scene);
    Application* app() const { return app_.get(); }

    // Advances the clock by whole 1/60 s frames; wait(1.0) runs exactly 60 frames.
    void wait(double seconds);
    void frames(int n);
    // Touch at design-canvas points. press, move and release each queue the event and run one
    // frame, so its effect is visible on return; tap = press + release (two frames).
    void tap(float x, float y);
    void press(float x, float y);
    void move(float x, float y);
    void release();
    void back();  // back key pressed and released, one frame
    // Frames stop early once the application ends the main loop, or a stop signal arrives.
    bool ended() const { return engine_->director().isEnded(); }

    double clock() const;
    Scene* runningScene() const;
    // The running scene's nodes in drawing order.
    std::vector<NodeInfo> dump() const;
    const Journal& journal() const;
    const std::string& writableDir() const { return writableDir_; }
    // Why the session cannot play as asked (no temporary directory could be made); "" when it can.
    const std::string& startError() const { return startError_; }

private:
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Application> app_;
    std::string writableDir_;
    std::string startError_;
    bool ownsWritableDir_ = false;
    Vec2 lastTouch_;
};

}  // namespace petal
