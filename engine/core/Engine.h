#pragma once
// The one engine context: everything a game reaches, made by the platform at start. A test
// makes a fresh one of its own, so tests never share state. The game reaches the current
// context through petal::engine().
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/audio/Audio.h"
#include "engine/base/Journal.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/EngineNodeServices.h"
#include "engine/core/Events.h"
#include "engine/core/Host.h"
#include "engine/core/Scheduler.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleLists.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"

namespace petal {

class Application;
class DirectorScenes;

struct EngineConfig {
    std::vector<std::string> assetDirs;
    std::string writableDir;  // must be set; created if missing
    uint64_t seed = 0x5eed;
    Size windowSize{768, 1024};
    std::unique_ptr<AudioBackend> audio;      // null: silent backend
    std::unique_ptr<RenderBackend> renderer;  // null: no pixels
    std::unique_ptr<Host> host;               // null: the logging desktop host
    bool logToStderr = false;
    bool debugToStderr = false;  // debug lines reach stderr too (--verbose); the journal has them all
    std::string storeFileName = "store.xml";
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Director& director() { return *director_; }
    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actions() { return actions_; }
    BlockPool& actionBlocks() { return actionBlocks_; }
    EventDispatcher& events() { return events_; }
    TextureCache& textures() { return *textures_; }
    ParticleLists& particleLists() { return particleLists_; }
    Audio& audio() { return *audio_; }
    KeyValueStore& store() { return *store_; }
    Host& host() { return *host_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    FileUtils& files() { return files_; }
    Journal& journal() { return journal_; }
    RenderBackend& renderer() { return *renderer_; }

    // Runs one frame of dt seconds: queued main-thread tasks and input, actions, per-frame
    // updates, due timers, a pending scene change, drawing, then destruction of removed nodes.
    // While the director is paused the clock advances and drawing goes on, but no update,
    // timer, action or scene change runs; on resume timers continue where they stood.
    void frame(double dt);
    double clock() const { return clock_; }
    // Seconds of play: the clock less the time the main loop spent paused.
    double gameTime() const { return gameTime_; }
    uint64_t frameCount() const { return frameCount_; }

    // Input from the platform for the next frame (canvas points). Delivered at the start of
    // the next frame, before timers and actions. While the main loop is paused input is
    // dropped, and a touch that ends during the pause ends as a cancel; posted tasks still run.
    void queueTouchBegan(Vec2 p);
    void queueTouchMoved(Vec2 p);
    void queueTouchEnded(Vec2 p);
    void queueTouchCancelled();
    void queueKey(KeyCode k, bool pressed);
    // Runs fn on the main thread at the start of the next frame; safe from any thread, but only
    // while this engine surely lives (from another thread use postToEngine). A task with a
    // `replaces` key takes the place of the waiting task of the same key, if there is one, so
    // news that supersedes itself queues once however often it comes. False when the task is
    // dropped: the engine is closing, or a frame's worth of tasks is already waiting (one log
    // line a frame counts those).
    bool post(std::function<void()> fn, std::string_view replaces = {});

    void setApplication(Application* app) { app_ = app; }
    Application* application() const { return app_; }
    // Draw commands of the last frame, for tests and the screenshot path. A frame the renderer
    // did not want is visited only here, when first asked for, from the scene as it stands.
    const DrawList& lastFrame() const;

private:
    struct InputEvent {
        enum Kind { Began, Moved, Ended, Cancelled, KeyDown, KeyUp } kind;
        Vec2 point;
        KeyCode key = KeyCode::None;
    };
    void deliverQueued();
    void visitFrame() const;

    Log log_;
    Random random_;
    FileUtils files_;
    Journal journal_;
    Scheduler scheduler_;
    BlockPool actionBlocks_;  // before the manager, so it outlives the actions
    ActionManager actions_;
    EventDispatcher events_;
    std::unique_ptr<RenderBackend> renderer_;
    std::unique_ptr<TextureCache> textures_;
    ParticleLists particleLists_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<Director> director_;
    std::unique_ptr<DirectorScenes> scenes_;  // what the renderer is told of the scenes
    Application* app_ = nullptr;
    Engine* previous_ = nullptr;
    EngineNodeServices nodeServices_{*this};  // what the scene graph reaches of this engine
    NodeServices* previousServices_ = nullptr;

    double clock_ = 0;
    double gameTime_ = 0;  // the scheduler's clock: stands still while the main loop is paused
    uint64_t frameCount_ = 0;
    mutable DrawList frameList_;
    mutable bool frameListStale_ = false;  // the last frame was not visited yet
    std::mutex postMutex_;
    struct PostedTask {
        std::string key;  // "" for a task that replaces none
        std::function<void()> fn;
    };
    std::vector<PostedTask> posted_, runningTasks_;
    size_t droppedPosts_ = 0;  // guarded by postMutex_, like closed_
    // Set under postMutex_ whenever a task or a dropped one waits: most frames nobody posted,
    // and the frame then takes no lock.
    std::atomic<bool> postsWaiting_{false};
    bool closed_ = false;
    Engine* previousPostTarget_ = nullptr;
    std::vector<InputEvent> queuedInput_, deliveringInput_;
    int stderrSink_ = 0;
};

// The current engine context. Only valid while an Engine exists.
Engine& engine();
bool hasEngine();
// Posts fn to the running engine from any thread (a host callback): the engine cannot go away
// while the task is queued. With no engine running the task is dropped, and the first such
// drop is said on stderr; false when it was dropped.
bool postToEngine(std::function<void()> fn, std::string_view replaces = {});

}  // namespace petal
