#pragma once
// What nodes reach of the running engine: their actions and the room they are made in, timers,
// the end-of-frame destruction of removed nodes, the design size, textures, particle lists, the
// renderer, files and log. The engine provides them for its lifetime; a node made while no
// engine exists works alone (no actions, timers or textures). This is the scene module's only
// view of the modules above it, so it names none of their classes but Action, which it only
// passes through.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/BlockPool.h"
#include "engine/base/Geometry.h"

namespace petal {

class Action;
class FileUtils;
class Log;
class Node;
class ParticleLists;
class Random;
class RenderBackend;
class RenderTexture;
class TextureCache;

class NodeServices {
public:
    using Callback = std::function<void(float dt)>;
    virtual ~NodeServices() = default;

    // A node's actions.
    virtual Action* runAction(std::unique_ptr<Action>&& action, Node* target, bool paused) = 0;
    virtual void stopAction(Action* action, const Node* target) = 0;  // only when it runs on target
    virtual void stopActionByTag(int tag, Node* target) = 0;
    virtual void stopAllActions(Node* target) = 0;
    virtual Action* actionByTag(int tag, const Node* target) const = 0;
    virtual size_t runningActionCount(const Node* target) const = 0;
    // Where actions are made (null: on the heap).
    virtual BlockPool* actionBlocks() { return nullptr; }

    // A node's timers and per-frame update.
    virtual void schedule(Node* owner, std::string key, Callback cb, float interval, unsigned repeat,
                          float delay, bool paused) = 0;
    virtual void unschedule(Node* owner, const std::string& key) = 0;
    virtual bool isScheduled(const Node* owner, const std::string& key) const = 0;
    virtual void unscheduleAllTimers(Node* owner) = 0;
    virtual void scheduleUpdate(Node* owner, Callback cb, bool paused) = 0;
    virtual void unscheduleUpdate(Node* owner) = 0;

    // All of a node's actions and timers at once; dropping also removes its input listeners.
    // Either part is skipped when the node is known to have none of it.
    virtual void pauseWork(Node* owner) = 0;
    virtual void resumeWork(Node* owner) = 0;
    virtual void dropWork(Node* owner, bool work, bool listeners) = 0;

    // A removed node, destroyed at the end of the frame: the caller may be one of its callbacks.
    virtual void retire(std::unique_ptr<Node> node) = 0;
    virtual Size designSize() const = 0;

    virtual TextureCache& textures() = 0;
    virtual ParticleLists& particleLists() = 0;
    virtual RenderBackend& renderer() = 0;
    virtual FileUtils& files() = 0;
    virtual Log& log() = 0;
    virtual Random& random() = 0;

    // What is drawn into a surface waits for the frame: all of a frame's strokes and splashes
    // into one surface reach the renderer as one pass, one switch of target instead of one each.
    // The engine passes it on before the frame's scene change and drawing, and at once when
    // another surface is drawn into (so surfaces drawn into each other keep their order), or
    // when flushSurfaces() is asked for (a surface read back). Here, with no frame, at once.
    virtual void surfaceDrawn(RenderTexture& surface);
    virtual void surfaceGone(RenderTexture& surface) { (void)surface; }
    virtual void flushSurfaces() {}
};

// The running engine's services; aborts when no engine exists.
NodeServices& nodeServices();
bool hasNodeServices();
// The engine installs its services when it starts and gets back the ones it displaced (engines
// nest in tests); at its end it puts those back, if its own are still the current ones.
NodeServices* installNodeServices(NodeServices* services);
void restoreNodeServices(NodeServices* own, NodeServices* previous);

}  // namespace petal
