#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/DrawList.h"

namespace petal {

class Node;
class Scene;
class Engine;

// How the design canvas fills the window. ExactFit stretches it over the whole window, each
// axis on its own; ShowAll scales it to fit whole with its proportions kept, centred, with bars
// in the background colour along the two sides or the top and bottom.
enum class ResolutionPolicy { ExactFit, ShowAll };

// Where the canvas lies in a view of `view` units (window points or pixels), as a rectangle
// from the view's top-left corner (y down).
Rect fitCanvasToView(Size canvas, Size view, ResolutionPolicy policy);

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
    ResolutionPolicy resolutionPolicy() const { return policy_; }
    // Shows the canvas stretched by (x, y) before it is fitted to the window: a game whose layers
    // are squeezed along one axis draws for a canvas that shape, and shown so its round things
    // stay round. (1, 1) unless set; touches map back through the same stretch.
    void setCanvasStretch(Vec2 stretch) { stretch_ = stretch; }
    Vec2 canvasStretch() const { return stretch_; }
    // The shape the canvas is shown in: the design size times the stretch.
    Size shownCanvasSize() const { return {design_.width * stretch_.x, design_.height * stretch_.y}; }
    // The canvas's place in the window, in window points from its top-left corner.
    Rect viewRect() const { return fitCanvasToView(shownCanvasSize(), window_, policy_); }
    // Whether a window point lies on the canvas rather than on a bar around it.
    bool viewContains(Vec2 windowPoint) const;
    // Window points (y down, origin top-left) to canvas points (y up), through the bars; a
    // point on a bar maps outside the canvas.
    Vec2 viewToCanvas(Vec2 windowPoint) const;
    Vec2 canvasToView(Vec2 canvasPoint) const;
    // The colour of the bars around a letterboxed canvas and of whatever the scene leaves
    // undrawn (black unless set).
    void setBackgroundColor(Color4B c) { background_ = c; }
    Color4B backgroundColor() const { return background_; }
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
    // The scene drawn: the running one, or the old one in a fade's first half.
    Scene* shownScene() const;
    // Progress of a running fade in [0, 1]; the black cover's alpha rises to 255 at 0.5 and falls after.
    float fadeProgress() const;
    uint8_t fadeCoverAlpha() const;
    // The platform's own short notice ("picture saved in ..."): a node drawn over everything,
    // the scene and a fade alike, for `seconds` of the engine's clock. It takes no input, and
    // a new one replaces the one shown.
    void showOverlay(std::unique_ptr<Node> node, double seconds);
    Node* overlay() const { return overlay_.get(); }
    // Drops the overlay once its time is up; called by the engine's frame.
    void expireOverlay();
    // Nodes whose destruction waits for the end of the frame.
    void retire(std::unique_ptr<Node> node);
    void destroyRetired();

private:
    void refuseNoScene(const char* call);  // a misused call: one log line, nothing changes
    void start(std::unique_ptr<Scene> scene);
    void change();
    void finishFade();
    void stopScene(Scene& scene);
    Engine& engine_;
    std::unique_ptr<Scene> running_, pending_, fading_;
    std::unique_ptr<Node> overlay_;
    double overlayUntil_ = 0;
    float pendingFade_ = 0, fadeDuration_ = 0;
    double fadeElapsed_ = 0;
    std::vector<std::unique_ptr<Node>> retired_;
    bool paused_ = false, ended_ = false, hasView_ = false, stats_ = false, projection2D_ = false;
    Size window_{768, 1024}, design_{768, 1024};
    Vec2 stretch_{1, 1};
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    Color4B background_{0, 0, 0, 255};
    double interval_ = 1.0 / 60.0;
};

}  // namespace petal
