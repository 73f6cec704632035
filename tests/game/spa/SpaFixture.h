#pragma once
// Plays the spa on the virtual clock. Points are in the level layer's own coordinates (the
// fixture converts them through the tall-screen squeeze), and the helpers know where each
// tool's working point floats above the finger, so a test can say "rub checkpoint 5" or "aim
// the shower at the chin".
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/levels/spa/SpaTables.h"
#include "game/levels/spa/SpaView.h"
#include "tests/game/GameFixture.h"

// Keeps what went into render surfaces, so a test can count the brush stamps of a stroke.
class SurfaceRecorder : public petal::RenderBackend {
public:
    void execute(const petal::DrawList&) override {}
    void flushToTarget(const petal::DrawList& list) override { flushes.push_back(list.commands()); }
    std::vector<std::vector<petal::DrawCommand>> flushes;
};

class SpaFixture : public GameFixture {
protected:
    SpaFixture() {
        auto recorder = std::make_unique<SurfaceRecorder>();
        recorder_ = recorder.get();
        renderer_ = std::move(recorder);
    }

    SpaView* spa() const { return layer<SpaView>(); }

    // A fresh spa, listening (2 s) with the first page's lock over (1 s).
    void startSpa(uint64_t seed = 11) {
        engine().random().seed(seed);
        const bool first = runningScene() == nullptr;
        startLevel(SpaView::createScene());
        // A scene already running gives way at the next frame, and the new one's clock starts then.
        if (!first) frames(1);
        ASSERT_NE(spa(), nullptr);
        wait(2.05);
    }

    petal::Vec2 world(petal::Vec2 p) const { return spa()->convertToWorldSpace(p); }
    void pressAt(petal::Vec2 p) {
        const petal::Vec2 w = world(p);
        press(w.x, w.y);
    }
    void moveTo(petal::Vec2 p) {
        const petal::Vec2 w = world(p);
        move(w.x, w.y);
    }
    void tapAt(petal::Vec2 p) {
        const petal::Vec2 w = world(p);
        tap(w.x, w.y);
    }
    void tapNextArrow() { tapAt(spa()->panelNextArrow->position()); }
    void tapPrevArrow() { tapAt(spa()->panelPrevArrow->position()); }
    // Arrow taps, each past the page's 1 s lock.
    void turnTo(int page) {
        while (spa()->panelPage < page) {
            tapNextArrow();
            wait(1.05);
        }
        while (spa()->panelPage > page) {
            tapPrevArrow();
            wait(1.05);
        }
    }

    // Picks the tool up (the finger stays down on it).
    void pickUp(int tool) { pressAt(spa()->panelTools[tool]->position()); }
    // The finger for a cursor at `at`: the tool floats 80 above it.
    static petal::Vec2 fingerFor(petal::Vec2 cursorAt) { return cursorAt - spa::kCursorLift; }
    // Drags the cursor in steps of at most `step` points to `to`; stops early, returning true,
    // as soon as `until` holds after a move.
    bool dragCursorTo(petal::Vec2 to, float step = 6.f, const std::function<bool()>& until = {}) {
        const petal::Vec2 from = spa()->touchPoint;
        const petal::Vec2 target = fingerFor(to);
        const float d = from.distance(target);
        const int n = std::max(1, static_cast<int>(d / step));
        for (int i = 1; i <= n; ++i) {
            moveTo(from + (target - from) * (static_cast<float>(i) / n));
            if (until && until()) return true;
        }
        return false;
    }
    // Passes the cursor over every checkpoint, in order.
    void sweepCheckpoints() {
        for (petal::Vec2 c : spa::kCheckpointAt) dragCursorTo(c);
    }
    // Where the finger goes so that the spray lands around `spot`: the shower head sits at
    // the lower left of its cursor, and its drops fall 80 to 150 left and 130 to 200 below.
    static petal::Vec2 showerFingerFor(petal::Vec2 spot) { return spot + petal::Vec2{170, 81}; }
    // Holds the shower over each checkpoint until its drop is wet (or `perSpot` seconds).
    void showerEveryCheckpoint(double perSpot = 1.5) {
        for (int i = 0; i < SpaView::kCheckpoints; ++i) {
            const petal::Vec2 f = showerFingerFor(spa::kCheckpointAt[i]);
            moveTo(f);
            for (double t = 0;
                 t < perSpot && spa()->checkpointState[i] != SpaView::kWet && spa()->whichTool != -1;
                 t += 0.1)
                wait(0.1);
            if (spa()->whichTool == -1) return;
        }
    }
    // The whole of one tool: pick up, work, release, and the cursor's return (0.5 s lock).
    void useHandTool(int tool) {
        pickUp(tool);
        sweepCheckpoints();
        release();
        wait(0.55);
    }
    void useShower(int tool) {
        pickUp(tool);
        showerEveryCheckpoint();
        release();
        wait(0.7);  // drops in flight land
    }
    void useTowel(int tool) { useHandTool(tool); }
    // A whole page group: hand, shower, towel.
    void washPage(int hand) {
        useHandTool(hand);
        useShower(hand + 1);
        useTowel(hand + 2);
    }
    void removeAllWith(int tool, const std::vector<petal::Vec2>& targets, petal::Vec2 tipOffset,
                       double pause) {
        pickUp(tool);
        for (petal::Vec2 t : targets) {
            dragCursorTo(t - tipOffset);
            wait(pause);
        }
        release();
        wait(0.55);
    }
    // Tip of the drawn tool relative to the cursor's centre.
    static constexpr petal::Vec2 kPimpleTipFromCentre{75, -6};
    static constexpr petal::Vec2 kPluckerTipFromCentre{-75, 35};
    void removePimples() {
        removeAllWith(6, {spa::kPimpleAt.begin(), spa::kPimpleAt.end()}, kPimpleTipFromCentre, 0.65);
    }
    void pluckHairs() {
        removeAllWith(7, {spa::kHairAt.begin(), spa::kHairAt.end()}, kPluckerTipFromCentre, 0.25);
    }
    // Lays a pad or slice on eye j (its face sprite's place).
    void placeOnEye(int tool, petal::Sprite* onFace) {
        pickUp(tool);
        dragCursorTo(onFace->position());
        release();
        wait(0.55);
    }
    void steamFace() { useHandTool(12); }
    void glowFace() { useHandTool(16); }
    // Every tool of every page, in page order.
    void useEveryTool() {
        washPage(0);
        turnTo(2);
        washPage(3);
        turnTo(3);
        removePimples();
        pluckHairs();
        placeOnEye(8, spa()->facePads[0]);
        placeOnEye(9, spa()->facePads[1]);
        wait(2.6);
        turnTo(4);
        placeOnEye(10, spa()->faceCucumbers[0]);
        placeOnEye(11, spa()->faceCucumbers[1]);
        wait(2.6);
        steamFace();
        turnTo(5);
        washPage(13);
        turnTo(6);
        glowFace();
    }

    int toolsDone() const {
        int n = 0;
        for (int i = 0; i < SpaView::kTools; ++i) n += spa()->toolDone[i];
        return n;
    }
    // Brush stamps (erase-blend quads) in the surface's last recording.
    size_t stampsInLastFlush() const {
        if (recorder_->flushes.empty()) return 0;
        size_t n = 0;
        for (const petal::DrawCommand& c : recorder_->flushes.back())
            n += c.op == petal::DrawOp::Quad && c.blend == petal::BlendFunc::erase();
        return n;
    }
    size_t flushCount() const { return recorder_->flushes.size(); }
    std::vector<petal::Sprite*> flyingDrops() const {
        std::vector<petal::Sprite*> out;
        for (petal::Node* n : spa()->children())
            if (n->zOrder() == 16)
                if (auto* s = dynamic_cast<petal::Sprite*>(n)) out.push_back(s);
        return out;
    }
    double now() { return session().clock(); }

    SurfaceRecorder* recorder_ = nullptr;
};
