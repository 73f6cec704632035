#pragma once
// The engine's side of what nodes reach: the scene module asks through NodeServices, and this
// answers from the engine's action manager, scheduler, events, director and resources.
#include "engine/scene/NodeServices.h"

namespace petal {

// A forward declaration is enough for the reference, and including Engine.h would form a cycle,
// since that header holds this class by value.
class Engine;

class EngineNodeServices final : public NodeServices {
public:
    // Runs while Engine's own members are still being initialised, so it may store the reference
    // but not call through it.
    explicit EngineNodeServices(Engine& engine) : engine_(engine) {}

    Action* runAction(std::unique_ptr<Action>&& action, Node* target, bool paused) override;
    void stopAction(Action* action, const Node* target) override;
    void stopActionByTag(int tag, Node* target) override;
    void stopAllActions(Node* target) override;
    Action* actionByTag(int tag, const Node* target) const override;
    size_t runningActionCount(const Node* target) const override;
    BlockPool* actionBlocks() override;

    void schedule(Node* owner, std::string key, Callback cb, float interval, unsigned repeat, float delay,
                  bool paused) override;
    void unschedule(Node* owner, const std::string& key) override;
    bool isScheduled(const Node* owner, const std::string& key) const override;
    void unscheduleAllTimers(Node* owner) override;
    void scheduleUpdate(Node* owner, Callback cb, bool paused) override;
    void unscheduleUpdate(Node* owner) override;

    void pauseWork(Node* owner) override;
    void resumeWork(Node* owner) override;
    void dropWork(Node* owner, bool work, bool listeners) override;

    void retire(std::unique_ptr<Node> node) override;
    Size designSize() const override;

    TextureCache& textures() override;
    ParticleLists& particleLists() override;
    RenderBackend& renderer() override;
    FileUtils& files() override;
    Log& log() override;
    Random& random() override;

    void surfaceDrawn(RenderTexture& surface) override;
    void surfaceGone(RenderTexture& surface) override;
    void flushSurfaces() override;

private:
    Engine& engine_;
    RenderTexture* pendingSurface_ = nullptr;  // the one surface whose drawing waits
};

}  // namespace petal
