#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/DrawList.h"

namespace petal {

class Node;
class Scene;
class Engine;

enum class ResolutionPolicy { ExactFit };

// Runs scenes and owns the running one. Scene changes: at once, or through a fade of d
// seconds (the old scene fades to black in d/2, the new one in from black in d/2; the new one
// runs from the start of the fade, the old one stops then and is destroyed at its end; no
// input reaches any scene during it).
class Director {
public:
    explicit Director(Engine& engine);
    ~Director();

    void runWithScene(std::unique_ptr<Scene> scene);
    void replaceScene(std::unique_ptr<Scene> scene);
    void replaceSceneWithFade(std::unique_ptr<Scene> scene, float duration);
    Scene* runningScene() const { return running_.get(); }
    bool isInTransition() const { return fading_ != nullptr; }

    // Main loop control.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

    // View and canvas.
    bool hasView() const { return hasView_; }
    void setView(const char* name);  // marks the drawing view as created
    void setWindowSize(Size s) { window_ = s; }
    Size windowSize() const { return window_; }
    void setDesignResolution(Size canvas, ResolutionPolicy policy);
    Size designSize() const { return design_; }
    // Window points (y down, origin top-left) to canvas points (y up), by exact fit.
    Vec2 viewToCanvas(Vec2 windowPoint) const;
    Vec2 canvasToView(Vec2 canvasPoint) const;
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double animationInterval() const { return interval_; }
    void setDisplayStats(bool on) { stats_ = on; }
    bool displayStats() const { return stats_; }
    void setProjection2D() { projection2D_ = true; }

    // Applies a pending scene change and advances a running fade; called by the engine's frame.
    void applyPendingChange(double dt);
    // Visits the running scene (and a fading old scene) into the list.
    void drawScene(DrawList& list);
    // The scene fading out during a transition, or null.
    Scene* fadingScene() const { return fading_.get(); }
    // Progress of a running fade in [0, 1]; the black cover's alpha rises to 255 at 0.5 and falls after.
    float fadeProgress() const;
    uint8_t fadeCoverAlpha() const;
    // Nodes whose destruction waits for the end of the frame.
    void retire(std::unique_ptr<Node> node);
    void destroyRetired();

private:
    void start(std::unique_ptr<Scene> scene);
    void change();
    void finishFade();
    void stopScene(Scene& scene);
    Engine& engine_;
    std::unique_ptr<Scene> running_, pending_, fading_;
    float pendingFade_ = 0, fadeDuration_ = 0;
    double fadeElapsed_ = 0;
    std::vector<std::unique_ptr<Node>> retired_;
    bool paused_ = false, ended_ = false, hasView_ = false, stats_ = false, projection2D_ = false;
    Size window_{768, 1024}, design_{768, 1024};
    double interval_ = 1.0 / 60.0;
};

}  // namespace petal
