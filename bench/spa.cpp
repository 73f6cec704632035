// The spa's frame while the shower sprays and while a 200-point hand stroke is drawn (200
// brush stamps into the paint surface, flushed at once), and whether five minutes of spraying
// and painting leave anything behind.
//
//   BM_SpaEngineFrame/0 (shower), /1 (stroke)   the engine's own CPU time a frame: logic,
//        visit and the draw-list build, with no pixels (headless). share_pct is that time as a
//        part of a 16.7 ms frame.
//   BM_SpaGlFrame/0, /1   the same frames on the offscreen SDL renderer (software OpenGL through
//        EGL), against a bare SDL loop that draws exactly the quads of that frame (the surface's
//        stamps into its render target, then the screen) with SDL_RenderGeometry. Every timed
//        frame waits for the GPU on both sides.
//   BM_SpaFiveMinutesLeaveNothing   five minutes of game time of rubbing masks on and showering
//        them off; counters: the layer's children and the running actions before and after (the
//        tools back on the panel both times). Timed: the whole play.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/desktop/SdlBlend.h"
#include "engine/desktop/SdlRenderBackend.h"
#include "engine/platform/HeadlessSession.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/levels/spa/SpaTables.h"
#include "game/levels/spa/SpaView.h"

using namespace petal;

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kW = 768, kH = 1024;

// Forwards to the offscreen renderer and keeps a copy of every list of the latest frame, in the
// order they ran (surface flushes first, the screen last).
class CapturingBackend : public RenderBackend {
public:
    explicit CapturingBackend(std::unique_ptr<SdlRenderBackend> inner) : inner_(std::move(inner)) {}
    void execute(const DrawList& list) override {
        lists.push_back({list.commands(), true});
        inner_->execute(list);
    }
    void present() override { inner_->present(); }
    void flushToTarget(const DrawList& list) override {
        lists.push_back({list.commands(), false});
        inner_->flushToTarget(list);
    }
    Image readTarget(const Texture& t) override { return inner_->readTarget(t); }
    Image readFrame() override { return inner_->readFrame(); }
    TextMetrics measureText(const std::string& text, const LabelStyle& style) override {
        return inner_->measureText(text, style);
    }
    void textureReleased(const Texture& t) override { inner_->textureReleased(t); }
    void watchScenes(const ScenesOnShow* scenes) override { inner_->watchScenes(scenes); }
    bool drawsPixels() const override { return true; }

    SdlRenderBackend& inner() { return *inner_; }
    struct Captured {
        std::vector<DrawCommand> commands;
        bool screen;
    };
    std::vector<Captured> lists;

private:
    std::unique_ptr<SdlRenderBackend> inner_;
};

class ListsOnly : public RenderBackend {
public:
    void execute(const DrawList&) override {}
};

// The spa on the virtual clock, listening, with helpers at layer points.
struct SpaPlay {
    explicit SpaPlay(std::unique_ptr<RenderBackend> renderer) : session(options(std::move(renderer))) {
        session.engine().director().setDesignResolution({kW, kH}, ResolutionPolicy::ExactFit);
        session.startScene(SpaView::createScene());
        spa = dynamic_cast<SpaView*>(session.runningScene()->children().front());
        session.wait(2.05);
    }
    static SessionOptions options(std::unique_ptr<RenderBackend> renderer) {
        isIphone5 = true;
        SFX = 0;
        SessionOptions o;
        o.renderer = std::move(renderer);
        return o;
    }
    Vec2 world(Vec2 p) const { return spa->convertToWorldSpace(p); }
    void press(Vec2 p) {
        const Vec2 w = world(p);
        session.press(w.x, w.y);
    }
    void move(Vec2 p) {
        const Vec2 w = world(p);
        session.move(w.x, w.y);
    }
    void pickUp(int tool) { press(spa->panelTools[tool]->position()); }
    void cursorTo(Vec2 c) { move(c - spa::kCursorLift); }
    // The charcoal mask rubbed on in full: the shower is ready.
    void maskOn() {
        pickUp(0);
        for (Vec2 c : spa::kCheckpointAt) cursorTo(c);
        session.release();
        session.wait(0.6);
    }
    // The shower held over the cheek, its spray at its steady state.
    void showerOn() {
        pickUp(1);
        move(spa::kCheckpointAt[7] + Vec2{170, 81});
        session.wait(1.0);
    }
    // The hand tool in hand, for strokes of 200 points along the chin (never all checkpoints).
    void handForStrokes() {
        pickUp(0);
        cursorTo(kStrokeFrom);
    }
    void stroke() {
        strokeBack_ = !strokeBack_;
        cursorTo(strokeBack_ ? kStrokeTo : kStrokeFrom);
    }
    static constexpr Vec2 kStrokeFrom{200, 700}, kStrokeTo{400, 700};

    HeadlessSession session;
    SpaView* spa = nullptr;
    bool strokeBack_ = false;
};

void prepare(SpaPlay& play, int scene) {
    if (scene == 0) {
        play.maskOn();
        play.showerOn();
    } else {
        play.handForStrokes();
    }
}

void oneFrame(SpaPlay& play, int scene) {
    if (scene == 0)
        play.session.frames(1);
    else
        play.stroke();
}

void BM_SpaEngineFrame(benchmark::State& state) {
    const int scene = int(state.range(0));
    // A renderer that takes every draw list and surface recording and draws nothing, so the
    // figure holds the visit and the recordings, which a headless run without pixels skips.
    SpaPlay play(std::make_unique<ListsOnly>());
    prepare(play, scene);
    using Clock = std::chrono::steady_clock;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        oneFrame(play, scene);
        total += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    const double ms = total / double(state.iterations()) * 1e3;
    state.counters["engine_ms"] = ms;
    state.counters["share_pct"] = ms / kFrameMs * 100.0;
    state.counters["children"] = double(play.spa->childCount());
    state.SetLabel(scene == 0 ? "shower spraying" : "200-point stroke");
}
BENCHMARK(BM_SpaEngineFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// ---- the bare SDL loop -------------------------------------------------------------------------

// Draws captured lists straight through SDL: one SDL_RenderGeometry per run of quads sharing a
// texture and a blend, render targets switched where the list says.
class BareLoop {
public:
    explicit BareLoop(SDL_Renderer* r) : r_(r) {}
    ~BareLoop() {
        for (auto& [t, sdl] : textures_) SDL_DestroyTexture(sdl);
    }
    void draw(const std::vector<CapturingBackend::Captured>& lists) {
        for (const auto& list : lists) {
            if (list.screen) {
                target(nullptr);
                SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
                SDL_RenderClear(r_);
            }
            for (const DrawCommand& c : list.commands) {
                switch (c.op) {
                    case DrawOp::Quad:
                        add(c);
                        break;
                    case DrawOp::TargetBegin:
                        target(c.texture);
                        break;
                    case DrawOp::TargetClear:
                        flush();
                        SDL_SetRenderDrawColor(r_, Uint8(c.clearColor.r * 255), Uint8(c.clearColor.g * 255),
                                               Uint8(c.clearColor.b * 255), Uint8(c.clearColor.a * 255));
                        SDL_RenderClear(r_);
                        break;
                    case DrawOp::TargetEnd:
                        target(nullptr);
                        break;
                    default:
                        break;  // the spa has no labels and no clipping
                }
            }
            flush();
        }
    }
    // Uploads every texture the lists use (outside the timing).
    void prepare(const std::vector<CapturingBackend::Captured>& lists) {
        for (const auto& list : lists)
            for (const DrawCommand& c : list.commands)
                if (c.texture) sdlTexture(c.texture);
    }

private:
    SDL_Texture* sdlTexture(const Texture* t) {
        auto it = textures_.find(t);
        if (it != textures_.end()) return it->second;
        SDL_Texture* sdl = nullptr;
        if (t->isRenderTarget()) {
            sdl = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, t->width(),
                                    t->height());
        } else {
            const Image& img = t->image();
            sdl = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width,
                                    img.height);
            if (sdl) SDL_UpdateTexture(sdl, nullptr, img.pixels.data(), img.width * 4);
        }
        textures_[t] = sdl;
        return sdl;
    }
    void target(const Texture* t) {
        flush();
        SDL_SetRenderTarget(r_, t ? sdlTexture(t) : nullptr);
        height_ = t ? float(t->height()) : float(kH);
    }
    void add(const DrawCommand& c) {
        if (!v_.empty() && (c.texture != tex_ || !(c.blend == blend_))) flush();
        tex_ = c.texture;
        blend_ = c.blend;
        const int base = int(v_.size());
        for (const Vertex& q : c.v) {
            const uint8_t a = q.color.a;
            v_.push_back(SDL_Vertex{
                {q.pos.x, height_ - q.pos.y},
                {uint8_t(q.color.r * a / 255), uint8_t(q.color.g * a / 255), uint8_t(q.color.b * a / 255), a},
                {q.uv.x, q.uv.y}});
        }
        for (int k : {0, 1, 2, 0, 2, 3}) idx_.push_back(base + k);
    }
    void flush() {
        if (v_.empty()) return;
        const SDL_BlendMode mode = sdlBlendMode(blend_);
        SDL_Texture* t = tex_ ? sdlTexture(tex_) : nullptr;
        if (t)
            SDL_SetTextureBlendMode(t, mode);
        else
            SDL_SetRenderDrawBlendMode(r_, mode);
        SDL_RenderGeometry(r_, t, v_.data(), int(v_.size()), idx_.data(), int(idx_.size()));
        v_.clear();
        idx_.clear();
    }

    SDL_Renderer* r_;
    std::map<const Texture*, SDL_Texture*> textures_;
    std::vector<SDL_Vertex> v_;
    std::vector<int> idx_;
    const Texture* tex_ = nullptr;
    BlendFunc blend_;
    float height_ = float(kH);
};

void waitForGpu(SDL_Renderer* r) {
    uint8_t px[4];
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, px, 4);
}

void BM_SpaGlFrame(benchmark::State& state) {
    const int scene = int(state.range(0));
    auto offscreen = SdlRenderBackend::createOffscreen(Size(kW, kH));
    if (!offscreen) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    auto capturing = std::make_unique<CapturingBackend>(std::move(offscreen));
    CapturingBackend* capture = capturing.get();
    SpaPlay play(std::move(capturing));
    prepare(play, scene);
    SDL_Renderer* r = capture->inner().sdlRenderer();
    BareLoop bare(r);
    using Clock = std::chrono::steady_clock;
    double ours = 0, theirs = 0;
    size_t quads = 0;
    for (auto _ : state) {
        capture->lists.clear();
        const auto t0 = Clock::now();
        oneFrame(play, scene);
        waitForGpu(r);
        const auto t1 = Clock::now();
        state.PauseTiming();
        bare.prepare(capture->lists);
        for (const auto& l : capture->lists) quads += l.commands.size();
        state.ResumeTiming();
        const auto t2 = Clock::now();
        bare.draw(capture->lists);
        waitForGpu(r);
        const auto t3 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        theirs += std::chrono::duration<double>(t3 - t2).count();
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["bare_ms"] = theirs / n * 1e3;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
    state.counters["commands"] = double(quads) / n;
    state.SetLabel(scene == 0 ? "shower spraying" : "200-point stroke");
}
BENCHMARK(BM_SpaGlFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---- nothing piles up --------------------------------------------------------------------------

void BM_SpaFiveMinutesLeaveNothing(benchmark::State& state) {
    for (auto _ : state) {
        SpaPlay play(nullptr);
        play.session.wait(2.0);  // the page's reveal and lock are over
        Engine& e = play.session.engine();
        const double childrenBefore = double(play.spa->childCount());
        const double actionsBefore = double(e.actions().totalCount());
        // Five minutes in rounds of about 16 s: the mask rubbed on, the shower held over one
        // cheek for 12 s, released, and the page turned away and back (which puts everything back).
        while (play.session.clock() < 300.0) {
            play.maskOn();
            play.showerOn();
            play.session.wait(11.0);
            play.session.release();
            play.session.wait(1.0);
            for (Sprite* arrow : {play.spa->panelNextArrow, play.spa->panelPrevArrow}) {
                const Vec2 w = play.world(arrow->position());
                play.session.tap(w.x, w.y);
                play.session.wait(1.1);
            }
        }
        play.session.wait(2.0);
        state.counters["children_before"] = childrenBefore;
        state.counters["children_after"] = double(play.spa->childCount());
        state.counters["actions_before"] = actionsBefore;
        state.counters["actions_after"] = double(e.actions().totalCount());
        state.counters["game_s"] = play.session.clock();
    }
}
BENCHMARK(BM_SpaFiveMinutesLeaveNothing)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
