#include "engine/core/EngineNodeServices.h"

#include "engine/actions/Action.h"
#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"

namespace petal {

Action* EngineNodeServices::runAction(std::unique_ptr<Action>&& action, Node* target, bool paused) {
    return engine_.actions().add(std::move(action), target, paused);
}

// The action is dereferenced, so it must be non-null and still alive. One that runs on another
// node is left alone.
void EngineNodeServices::stopAction(Action* action, const Node* target) {
    if (action->target() == target) engine_.actions().remove(action);
}

void EngineNodeServices::stopActionByTag(int tag, Node* target) {
    engine_.actions().removeByTag(tag, target);
}

void EngineNodeServices::stopAllActions(Node* target) { engine_.actions().removeAll(target); }

Action* EngineNodeServices::actionByTag(int tag, const Node* target) const {
    return engine_.actions().byTag(tag, target);
}

size_t EngineNodeServices::runningActionCount(const Node* target) const {
    return engine_.actions().runningCount(target);
}

BlockPool* EngineNodeServices::actionBlocks() { return &engine_.actionBlocks(); }

void EngineNodeServices::schedule(Node* owner, std::string key, Callback cb, float interval, unsigned repeat,
                                  float delay, bool paused) {
    engine_.scheduler().schedule(owner, std::move(key), std::move(cb), interval, repeat, delay, paused);
}

void EngineNodeServices::unschedule(Node* owner, const std::string& key) {
    engine_.scheduler().unschedule(owner, key);
}

bool EngineNodeServices::isScheduled(const Node* owner, const std::string& key) const {
    return engine_.scheduler().isScheduled(owner, key);
}

void EngineNodeServices::unscheduleAllTimers(Node* owner) { engine_.scheduler().unscheduleAll(owner); }

void EngineNodeServices::scheduleUpdate(Node* owner, Callback cb, bool paused) {
    engine_.scheduler().scheduleUpdate(owner, std::move(cb), paused);
}

void EngineNodeServices::unscheduleUpdate(Node* owner) { engine_.scheduler().unscheduleUpdate(owner); }

// Listeners need no call here: the dispatcher checks isPaused on the node before it delivers an
// event.
void EngineNodeServices::pauseWork(Node* owner) {
    engine_.actions().pause(owner);
    engine_.scheduler().pause(owner);
}

void EngineNodeServices::resumeWork(Node* owner) {
    engine_.actions().resume(owner);
    engine_.scheduler().resume(owner);
}

void EngineNodeServices::dropWork(Node* owner, bool work, bool listeners) {
    if (work) {
        engine_.actions().removeAll(owner);
        engine_.scheduler().unscheduleAll(owner);
    }
    if (listeners) engine_.events().removeListenersFor(owner);
}

// The node outlives this call: the director destroys it at the end of the frame, so a callback may
// retire the node it is running on.
void EngineNodeServices::retire(std::unique_ptr<Node> node) { engine_.director().retire(std::move(node)); }

Size EngineNodeServices::designSize() const { return engine_.director().designSize(); }

TextureCache& EngineNodeServices::textures() { return engine_.textures(); }
ParticleLists& EngineNodeServices::particleLists() { return engine_.particleLists(); }
RenderBackend& EngineNodeServices::renderer() { return engine_.renderer(); }
FileUtils& EngineNodeServices::files() { return engine_.files(); }
Log& EngineNodeServices::log() { return engine_.log(); }
Random& EngineNodeServices::random() { return engine_.random(); }

void EngineNodeServices::surfaceDrawn(RenderTexture& surface) {
    if (pendingSurface_ && pendingSurface_ != &surface) pendingSurface_->flushPending();
    pendingSurface_ = &surface;
}

void EngineNodeServices::surfaceGone(RenderTexture& surface) {
    if (pendingSurface_ == &surface) pendingSurface_ = nullptr;
}

void EngineNodeServices::flushSurfaces() {
    RenderTexture* surface = pendingSurface_;
    pendingSurface_ = nullptr;
    if (surface) surface->flushPending();
}

}  // namespace petal
