#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"

namespace petal {

namespace {
constexpr double kEpsilon = 1e-6;  // the same slack timers and actions get
}

Director::Director(Engine& engine) : engine_(engine) {}

Director::~Director() {
    // Scenes go first, while the managers their nodes deregister from still exist.
    pending_.reset();
    for (auto* scene : {&fading_, &running_}) {
        if (!*scene) continue;
        if ((*scene)->isRunning()) (*scene)->onExit();
        (*scene)->cleanup();
        scene->reset();
    }
    overlay_.reset();
    engine_.events().setRoot(nullptr);
    destroyRetired();
}

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (!scene) return refuseNoScene("runWithScene");
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    start(std::move(scene));
}

void Director::replaceScene(std::unique_ptr<Scene> scene) {
    if (!scene) return refuseNoScene("replaceScene");
    if (pending_) {
        // The later request wins; the scene it displaces never runs, so its actions, timers and
        // listeners go at once, like those of any removed node.
        pending_->cleanup();
        retire(std::move(pending_));
    }
    pending_ = std::move(scene);
    pendingFade_ = 0;
}

void Director::replaceSceneWithFade(std::unique_ptr<Scene> scene, float duration) {
    if (!scene) return refuseNoScene("replaceSceneWithFade");
    replaceScene(std::move(scene));
    pendingFade_ = std::max(duration, 0.f);
}

void Director::refuseNoScene(const char* call) {
    engine_.log().write("director", std::string(call) + " was given no scene; the running scene stays");
}

void Director::start(std::unique_ptr<Scene> scene) {
    running_ = std::move(scene);
    engine_.events().setRoot(running_.get());
    running_->onEnter();
    engine_.journal().record("scene", {{"class", Journal::quote(running_->screenName())}});
}

void Director::stopScene(Scene& scene) {
    scene.onExit();
    scene.cleanup();  // a stopped scene never runs again: drop its actions, timers and listeners
}

void Director::applyPendingChange(double dt) {
    if (fading_) {
        fadeElapsed_ += dt;
        if (fadeElapsed_ + kEpsilon >= fadeDuration_) finishFade();
    }
    if (pending_) change();
}

void Director::change() {
    if (fading_) finishFade();  // a change requested mid-fade cuts the running fade short
    EventDispatcher& events = engine_.events();
    // A touch held on the old scene ends here, while its listeners can still hear it.
    events.touchCancelled();
    std::unique_ptr<Scene> old = std::move(running_);
    const float fade = pendingFade_;
    if (old) stopScene(*old);
    start(std::move(pending_));
    if (fade > 0 && old) {
        fading_ = std::move(old);
        fadeDuration_ = fade;
        fadeElapsed_ = 0;
        events.setInputEnabled(false);
    } else if (old) {
        retire(std::move(old));
    }
}

void Director::finishFade() {
    retire(std::move(fading_));
    fadeElapsed_ = fadeDuration_ = 0;
    engine_.events().setInputEnabled(true);
}

float Director::fadeProgress() const {
    if (!fading_ || fadeDuration_ <= 0) return 0.f;
    return static_cast<float>(std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0));
}

uint8_t Director::fadeCoverAlpha() const {
    if (!fading_) return 0;
    const float p = fadeProgress();
    const float a = p < 0.5f ? p * 2.f : (1.f - p) * 2.f;
    return static_cast<uint8_t>(std::lround(std::clamp(a, 0.f, 1.f) * 255.f));
}

// First half of a fade: the old scene under rising black; second half: the new one under falling black.
Scene* Director::shownScene() const {
    return fading_ && fadeProgress() < 0.5f ? fading_.get() : running_.get();
}

void Director::drawScene(DrawList& list) {
    DrawContext ctx(list);
    const AffineTransform identity;
    if (Scene* shown = shownScene()) shown->visit(ctx, identity, 255);
    if (fading_)
        list.quad(nullptr, identity, Rect(Vec2{}, design_), Rect(0, 0, 1, 1),
                  Color4B{0, 0, 0, fadeCoverAlpha()}, BlendFunc::alphaNonPremultiplied());
    if (overlay_) overlay_->visit(ctx, identity, 255);
}

void Director::showOverlay(std::unique_ptr<Node> node, double seconds) {
    retire(std::move(overlay_));
    overlay_ = std::move(node);
    overlayUntil_ = engine_.clock() + seconds;
}

void Director::expireOverlay() {
    if (overlay_ && engine_.clock() >= overlayUntil_) retire(std::move(overlay_));
}

void Director::retire(std::unique_ptr<Node> node) {
    if (node) retired_.push_back(std::move(node));
}

void Director::destroyRetired() {
    // A destructor may retire further nodes; keep going until none are left. The emptied list
    // goes back, room and all, so nodes retired frame after frame need no new one.
    while (!retired_.empty()) {
        std::vector<std::unique_ptr<Node>> batch;
        batch.swap(retired_);
        batch.clear();
        if (retired_.empty()) retired_.swap(batch);
    }
}

void Director::setView(const char* name) {
    (void)name;
    hasView_ = true;
}

void Director::setDesignResolution(Size canvas, ResolutionPolicy policy) {
    design_ = canvas;
    policy_ = policy;
}

Rect fitCanvasToView(Size canvas, Size view, ResolutionPolicy policy) {
    if (policy == ResolutionPolicy::ExactFit || canvas.width <= 0 || canvas.height <= 0)
        return {Vec2{}, view};
    const float s = std::min(view.width / canvas.width, view.height / canvas.height);
    const Size shown{canvas.width * s, canvas.height * s};
    return {(view.width - shown.width) / 2, (view.height - shown.height) / 2, shown.width, shown.height};
}

bool Director::viewContains(Vec2 p) const {
    const Rect r = viewRect();
    return p.x >= r.minX() && p.x < r.maxX() && p.y >= r.minY() && p.y < r.maxY();
}

Vec2 Director::viewToCanvas(Vec2 p) const {
    const Rect r = viewRect();
    if (r.size.width <= 0 || r.size.height <= 0) return p;
    return {(p.x - r.minX()) * design_.width / r.size.width,
            (r.maxY() - p.y) * design_.height / r.size.height};
}

Vec2 Director::canvasToView(Vec2 p) const {
    const Rect r = viewRect();
    if (design_.width <= 0 || design_.height <= 0) return p;
    return {r.minX() + p.x * r.size.width / design_.width, r.maxY() - p.y * r.size.height / design_.height};
}

}  // namespace petal
