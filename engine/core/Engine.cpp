#include "engine/core/Engine.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "engine/actions/Action.h"
#include "engine/core/DirectorScenes.h"
#include "engine/scene/Node.h"

namespace petal {

namespace {
// The current context. Engines nest (a test may make one inside another's lifetime); each
// restores the one it displaced. Atomic because host callbacks ask for it from their own
// threads before posting work to the main thread.
std::atomic<Engine*> g_current{nullptr};
}  // namespace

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
    previousServices_ = installNodeServices(&nodeServices_);

    if (config.logToStderr) stderrSink_ = log_.addSink(Log::stderrSink(), config.debugToStderr);
    log_.addSink([this](std::string_view tag, std::string_view text) {
        journal_.record("log", {{"tag", Journal::quote(tag)}, {"text", Journal::quote(text)}});
    });

    for (auto& dir : config.assetDirs) files_.addAssetDir(dir);
    if (config.writableDir.empty()) {
        config.writableDir = FileUtils::defaultWritableDir("petal");
        log_.write("no writable directory given; using " + config.writableDir);
    }
    files_.setWritableDir(config.writableDir);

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
    renderer_->watchScenes(nullptr);
    // Scenes (and the nodes waiting to be destroyed) go while every manager still exists and
    // this is still the current context, so node destructors may reach it.
    director_.reset();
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
        director_->applyPendingChange(dt);
    }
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

void Engine::post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(postMutex_);
    posted_.push_back(std::move(fn));
}

void Engine::deliverQueued() {
    // The batches are taken into lists kept from frame to frame, so the queues keep their room.
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        runningTasks_.swap(posted_);
    }
    for (auto& task : runningTasks_) task();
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
