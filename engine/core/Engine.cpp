#include "engine/core/Engine.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/actions/Action.h"
#include "engine/core/DirectorScenes.h"
#include "engine/scene/Node.h"

namespace petal {

namespace {
// The current context. Engines nest (a test may make one inside another's lifetime); each
// restores the one it displaced. Atomic because host callbacks ask for it from their own
// threads before posting work to the main thread.
std::atomic<Engine*> g_current{nullptr};

// The engine that work posted from other threads goes to. A post holds the lock from finding
// the engine until its task is queued, and an engine stops taking posts under the same lock
// before anything of it goes, so no post reaches an engine that is being destroyed.
std::mutex g_postLock;
Engine* g_postTarget = nullptr;  // guarded by g_postLock
bool g_noEngineNoted = false;    // a post with no engine has been reported since the last engine

// More tasks than a frame has room for are dropped: a host calling back without pause must not
// grow the queue without end.
constexpr size_t kMaxPostedTasks = 1024;
}  // namespace

bool postToEngine(std::function<void()> fn, std::string_view replaces) {
    std::lock_guard<std::mutex> lock(g_postLock);
    if (!g_postTarget) {
        if (!g_noEngineNoted)
            std::fputs("petal: work posted with no engine running is dropped (this is said once)\n", stderr);
        g_noEngineNoted = true;
        return false;
    }
    return g_postTarget->post(std::move(fn), replaces);
}

Engine& engine() {
    Engine* current = g_current.load();
    if (!current) {
        std::fputs("petal: no engine context exists\n", stderr);
        std::abort();
    }
    return *current;
}

bool hasEngine() { return g_current.load() != nullptr; }

Engine::Engine(EngineConfig config) : random_(config.seed), journal_([this] { return clock_; }) {
    previous_ = g_current.exchange(this);
    {
        std::lock_guard<std::mutex> lock(g_postLock);
        previousPostTarget_ = g_postTarget;
        g_postTarget = this;
        g_noEngineNoted = false;
    }
    previousServices_ = installNodeServices(&nodeServices_);

    if (config.logToStderr) stderrSink_ = log_.addSink(Log::stderrSink(), config.debugToStderr);
    log_.addSink([this](std::string_view tag, std::string_view text) {
        journal_.record("log", {{"tag", Journal::quote(tag)}, {"text", Journal::quote(text)}});
    });

    for (auto& dir : config.assetDirs) files_.addAssetDir(dir);
    if (config.writableDir.empty()) {
        std::string why;
        config.writableDir = FileUtils::defaultWritableDir("petal", &why);
        if (config.writableDir.empty()) {
            std::error_code ec;
            const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
            config.writableDir = (ec ? std::string("/tmp") : temp.string()) + "/petal";
            log_.write(why + "; using " + config.writableDir);
        } else {
            log_.write("no writable directory given; using " + config.writableDir);
        }
    }
    if (std::string why; !files_.setWritableDir(config.writableDir, &why))
        log_.write("cannot make the writable directory " + config.writableDir + ": " + why +
                   "; nothing is saved");

    events_.setJournal(&journal_);
    renderer_ = config.renderer ? std::move(config.renderer) : std::make_unique<NullRenderBackend>();
    textures_ = std::make_unique<TextureCache>(files_, log_);
    audio_ = std::make_unique<Audio>(std::move(config.audio), files_, log_, &journal_);
    store_ = std::make_unique<KeyValueStore>(files_.writableDir() + config.storeFileName, log_, &journal_);
    std::unique_ptr<Host> host = config.host ? std::move(config.host) : std::make_unique<LoggingHost>(&log_);
    host_ = std::make_unique<JournallingHost>(std::move(host), journal_);
    director_ = std::make_unique<Director>(*this);
    director_->setWindowSize(config.windowSize);
    scenes_ = std::make_unique<DirectorScenes>(*director_);
    renderer_->watchScenes(scenes_.get());
}

Engine::~Engine() {
    // No more work from other threads: whatever is posted from now on is dropped.
    {
        std::lock_guard<std::mutex> lock(g_postLock);
        if (g_postTarget == this) g_postTarget = previousPostTarget_;
    }
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        closed_ = true;
    }
    renderer_->watchScenes(nullptr);
    // Scenes (and the nodes waiting to be destroyed) go while every manager still exists and
    // this is still the current context, so node destructors may reach it.
    director_.reset();
    store_->flushPending();  // a save asked for during the last frame is not lost
    if (droppedPosts_ > 0)
        log_.write("engine", std::to_string(droppedPosts_) + " task(s) posted from other threads never ran");
    restoreNodeServices(&nodeServices_, previousServices_);
    Engine* self = this;
    g_current.compare_exchange_strong(self, previous_);
}

void Engine::frame(double dt) {
    ++frameCount_;
    clock_ += dt;
    const bool paused = director_->isPaused();
    if (!paused) gameTime_ += dt;
    scheduler_.setNow(gameTime_);
    actions_.setFrame(frameCount_);
    // The audio's clock first, so speech started this frame is timed from this frame's clock.
    audio_->update(dt);

    deliverQueued();
    if (!paused) {
        // Actions step first so per-frame updates see this frame's action state; timers follow.
        actions_.update(dt, frameCount_);
        scheduler_.update(gameTime_, static_cast<float>(dt));
    }
    // This frame's drawing into surfaces, one pass each, before a scene change lets go of
    // what it drew.
    nodeServices_.flushSurfaces();
    if (!paused) director_->applyPendingChange(dt);
    director_->expireOverlay();
    // Nothing else depends on the visit, so a frame nobody draws is not visited at all.
    frameListStale_ = !renderer_->wantsFrame();
    if (!frameListStale_) {
        visitFrame();
        renderer_->execute(frameList_);
        renderer_->present();
    }
    events_.sweep();
    director_->destroyRetired();
    store_->flushPending();  // at most one save a frame, however many writes asked for one
}

const DrawList& Engine::lastFrame() const {
    if (frameListStale_) visitFrame();
    return frameList_;
}

void Engine::visitFrame() const {
    frameList_.clear();
    director_->drawScene(frameList_);
    frameListStale_ = false;
}

void Engine::queueTouchBegan(Vec2 p) { queuedInput_.push_back({InputEvent::Began, p}); }
void Engine::queueTouchMoved(Vec2 p) { queuedInput_.push_back({InputEvent::Moved, p}); }
void Engine::queueTouchEnded(Vec2 p) { queuedInput_.push_back({InputEvent::Ended, p}); }
void Engine::queueTouchCancelled() { queuedInput_.push_back({InputEvent::Cancelled, {}}); }
void Engine::queueKey(KeyCode k, bool pressed) {
    queuedInput_.push_back({pressed ? InputEvent::KeyDown : InputEvent::KeyUp, {}, k});
}

bool Engine::post(std::function<void()> fn, std::string_view replaces) {
    if (!fn) return false;
    std::lock_guard<std::mutex> lock(postMutex_);
    if (closed_) {
        ++droppedPosts_;
        postsWaiting_.store(true, std::memory_order_release);
        return false;
    }
    if (!replaces.empty()) {
        for (PostedTask& waiting : posted_)
            if (waiting.key == replaces) {
                waiting.fn = std::move(fn);
                return true;
            }
    }
    if (posted_.size() >= kMaxPostedTasks) {
        ++droppedPosts_;
        postsWaiting_.store(true, std::memory_order_release);
        return false;
    }
    posted_.push_back({std::string(replaces), std::move(fn)});
    postsWaiting_.store(true, std::memory_order_release);
    return true;
}

void Engine::deliverQueued() {
    // The batches are taken into lists kept from frame to frame, so the queues keep their room.
    size_t dropped = 0;
    if (postsWaiting_.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(postMutex_);
        runningTasks_.swap(posted_);
        std::swap(dropped, droppedPosts_);
        postsWaiting_.store(false, std::memory_order_relaxed);
    }
    if (dropped > 0)
        log_.write("engine", std::to_string(dropped) +
                                 " task(s) posted from other threads were dropped: a frame takes " +
                                 std::to_string(kMaxPostedTasks));
    for (auto& task : runningTasks_) task.fn();
    runningTasks_.clear();

    deliveringInput_.swap(queuedInput_);
    const bool paused = director_->isPaused();
    for (const InputEvent& e : deliveringInput_) {
        if (paused) {
            // Nothing reaches a paused game; a touch held into the pause ends as a cancel.
            if (e.kind == InputEvent::Ended || e.kind == InputEvent::Cancelled) events_.touchCancelled();
            continue;
        }
        switch (e.kind) {
            case InputEvent::Began:
                events_.touchBegan(e.point);
                break;
            case InputEvent::Moved:
                events_.touchMoved(e.point);
                break;
            case InputEvent::Ended:
                events_.touchEnded(e.point);
                break;
            case InputEvent::Cancelled:
                events_.touchCancelled();
                break;
            case InputEvent::KeyDown:
                events_.keyPressed(e.key);
                break;
            case InputEvent::KeyUp:
                events_.keyReleased(e.key);
                break;
        }
    }
    deliveringInput_.clear();
}

}  // namespace petal
