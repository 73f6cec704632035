// Two consecutive frames' draw lists of each screen and level, recorded from the game as a player reaches it,
// replayed through our SDL backend and through a bare SDL loop that issues the same draws,
// clips and target switches (stencil into a surface, the same threshold blends, content into a
// surface, multiply, lay over; no caching). Both run alternately in one process on the same
// offscreen renderer and wait for the GPU every frame; the ratio is ours / bare.
// Adding a screen is one line in kScreens: a name and the input that reaches it from launch.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/desktop/SdlBlend.h"
#include "engine/desktop/SdlRenderBackend.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/platform/HeadlessSession.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "game/app/GameApp.h"
#include "game/app/Globals.h"

using namespace petal;

namespace {

// Drives a headless game session to a screen, copies two draw lists out of it and times three
// replays of them in turn: the engine's backend, BareReplay, and the engine's backend again with
// the clips removed. BareReplay creates textures only in prepare(), so both lists go through it
// before the timed loop. The replays share one SDL renderer, so each sets its own target and blend
// state.
constexpr int kW = 768, kH = 1024;

// Taps in a script are already squeezed: a point at y 254 in a layer is tapped at 512 + (254 -
// 512) * 0.8 = 305.6.
struct ScreenInput {
    const char* name;
    const char* script;  // headless script verbs, from launch
};

// Points are on the portrait canvas (the screens' layers are squeezed to 0.8 in y about the centre).
const std::vector<ScreenInput> kScreens = {
    {"splash", "wait 1.0\n"},
    {"menu", "wait 4.2\n"},
    // The title shine's sweep waits 5 s between its rounds: only the play sign's clip moves.
    {"menu_shine_at_rest", "wait 13.5\n"},
    {"level_select", "wait 4.2\ntap 477 305.6\nwait 2.2\n"},
    {"houseclimb", "wait 4.2\ntap 477 305.6\nwait 2.5\ntap 384 512\nwait 4.0\n"},
    {"chat", "wait 4.2\ntap 477 305.6\nwait 2.2\ntap 706 302.4\nwait 0.6\ntap 384 512\nwait 4.0\n"},
    {"card",
     "wait 4.2\ntap 477 305.6\nwait 2.2\ntap 706 302.4\nwait 0.6\ntap 706 302.4\nwait 0.6\ntap 706 302.4\n"
     "wait 0.6\ntap 706 302.4\nwait 0.6\ntap 706 302.4\nwait 0.6\ntap 384 512\nwait 2.7\n"},
};

void play(HeadlessSession& s, const std::string& script) {
    std::vector<ScriptCommand> cmds;
    parseScript(script, cmds, nullptr);
    for (const ScriptCommand& c : cmds) playInput(s, c);
}

// The colour factors are zero for the source and one for the target, so a draw leaves the target's
// colour as it was and only its alpha follows the given factors.
SDL_BlendMode alphaOnly(SDL_BlendFactor src, SDL_BlendFactor dst, SDL_BlendOperation op) {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD, src,
                                      dst, op);
}

// The least any SDL program drawing this list must do.
class BareReplay {
public:
    // One mask and one content surface of canvas size serve every clip in turn, so no texture is
    // created while a frame is timed.
    explicit BareReplay(SDL_Renderer* r) : r_(r) {
        mask_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kW, kH);
        content_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kW, kH);
    }
    // Must run while the renderer is still alive, because SDL frees a renderer's textures along
    // with it.
    ~BareReplay() {
        for (auto& [k, t] : textures_) SDL_DestroyTexture(t);
        for (auto& [k, t] : labels_) SDL_DestroyTexture(t);
        SDL_DestroyTexture(mask_);
        SDL_DestroyTexture(content_);
    }
    // Uploads every image the list draws (labels get a surface of their size), outside the timing.
    void prepare(const DrawList& list) {
        // frame() only looks textures up, so a list has to pass through here before it is
        // replayed. Anything missed would be drawn as an untextured quad.
        for (const DrawCommand& c : list.commands()) {
            if (c.op == DrawOp::Text && c.text) {
                const Size s = c.text->box;
                // The box is cut to whole pixels, so a width of 0.6 would become 0, a size SDL
                // refuses; the floor of 1 prevents that.
                textureFor(labels_, c.text->id, std::max(1, int(s.width)), std::max(1, int(s.height)),
                           SDL_TEXTUREACCESS_STATIC);
            } else if (c.texture) {
                const Texture& t = *c.texture;
                // A render target gets no upload, since the list's own target commands draw its
                // content.
                if (t.isRenderTarget()) {
                    textureFor(textures_, &t, t.width(), t.height(), SDL_TEXTUREACCESS_TARGET);
                } else if (SDL_Texture* tex =
                               textureFor(textures_, &t, t.width(), t.height(), SDL_TEXTUREACCESS_STATIC)) {
                    const Image& img = t.image();
                    // The pitch is in bytes and RGBA32 has four a pixel: a row of 100 pixels is
                    // 400 bytes.
                    if (!img.empty()) SDL_UpdateTexture(tex, nullptr, img.pixels.data(), img.width * 4);
                    t.dropPixels();
                }
            }
        }
    }
    void frame(const DrawList& list) {
        // The clear acts on the bound target, so the default one has to be bound first.
        target(nullptr);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
        const auto& cmds = list.commands();
        for (size_t i = 0; i < cmds.size(); ++i) {
            const DrawCommand& c = cmds[i];
            switch (c.op) {
                case DrawOp::Quad:
                case DrawOp::Text:
                    // A null texture is valid here: the quad is then drawn with its vertex colours
                    // alone.
                    quad(c, c.op == DrawOp::Text ? (c.text ? known(labels_, c.text->id) : nullptr)
                                                 : known(textures_, c.texture));
                    break;
                case DrawOp::ClipBegin:
                    flush();
                    outer_.push_back(current_);
                    // Looks ahead over the stencil's quads, because the fills and copies up to
                    // ClipEnd are limited to their bounding rectangle.
                    extent(cmds, i);
                    target(mask_);
                    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
                    SDL_RenderClear(r_);
                    break;
                case DrawOp::ClipContent:
                    // The stencil's last quads may still be in the batch. They have to reach the
                    // mask before its alpha is thresholded, and that has to finish before the
                    // content surface becomes the target.
                    flush();
                    threshold(c);
                    target(content_);
                    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
                    SDL_RenderClear(r_);
                    break;
                case DrawOp::ClipEnd: {
                    flush();
                    SDL_SetTextureBlendMode(mask_, alphaOnly(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA,
                                                             SDL_BLENDOPERATION_ADD));
                    SDL_RenderCopy(r_, mask_, &rect_, &rect_);
                    // The content surface must stop being the target before it is copied, since a
                    // texture cannot be read and drawn into at once.
                    target(outer_.back());
                    outer_.pop_back();
                    SDL_SetTextureBlendMode(content_, sdlBlendMode(BlendFunc::alphaPremultiplied()));
                    SDL_RenderCopy(r_, content_, &rect_, &rect_);
                    break;
                }
                case DrawOp::TargetBegin: {
                    flush();
                    outer_.push_back(current_);
                    target(known(textures_, c.texture));
                    break;
                }
                case DrawOp::TargetClear:
                    // Quads queued before the clear are drawn first; left in the batch, they would
                    // land on top of the cleared surface.
                    flush();
                    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
                    SDL_RenderClear(r_);
                    break;
                case DrawOp::TargetEnd:
                    flush();
                    if (!outer_.empty()) {
                        target(outer_.back());
                        outer_.pop_back();
                    }
                    break;
            }
        }
        flush();
    }

private:
    // Returns the texture made earlier for the key whatever size is asked for now, so the first
    // request fixes the size. A failed creation is stored as null and not tried again.
    template <class Key>
    SDL_Texture* textureFor(std::map<Key, SDL_Texture*>& made, Key key, int w, int h,
                            SDL_TextureAccess access) {
        if (auto it = made.find(key); it != made.end()) return it->second;
        SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, access, w, h);
        made[key] = t;
        return t;
    }
    // Finds without creating, which keeps texture creation out of the timed replay.
    template <class Key>
    static SDL_Texture* known(const std::map<Key, SDL_Texture*>& made, Key key) {
        auto it = made.find(key);
        return it == made.end() ? nullptr : it->second;
    }
    // The pending batch belongs to the old target, so it is drawn before the switch. Null means
    // the renderer's default target.
    void target(SDL_Texture* t) {
        flush();
        current_ = t;
        SDL_SetRenderTarget(r_, t);
    }
    // Bounds the stencil's quads in SDL's coordinates, where y grows downwards: y from 100 to 300
    // becomes rows 724 to 924. Edges round outwards to keep partly covered pixels, so x from 10.4
    // to 50.2 gives left 10 and width 41. The starting values of 1e9 still fit an int if no quad
    // replaces them.
    void extent(const std::vector<DrawCommand>& cmds, size_t at) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (size_t j = at + 1; j < cmds.size() && cmds[j].op != DrawOp::ClipContent; ++j)
            for (const Vertex& v : cmds[j].v) {
                x0 = std::min(x0, v.pos.x), x1 = std::max(x1, v.pos.x);
                y0 = std::min(y0, float(kH) - v.pos.y), y1 = std::max(y1, float(kH) - v.pos.y);
            }
        const int l = std::clamp(int(std::floor(x0)), 0, kW), t = std::clamp(int(std::floor(y0)), 0, kH);
        rect_ = {l, t, std::clamp(int(std::ceil(x1)), 0, kW) - l, std::clamp(int(std::ceil(y1)), 0, kH) - t};
    }
    // SDL takes the blend of a filled rectangle from the renderer's draw state, not from a
    // texture, so mode and colour are set right before the fill.
    void fill(SDL_BlendMode mode, uint8_t a) {
        SDL_SetRenderDrawBlendMode(r_, mode);
        SDL_SetRenderDrawColor(r_, 255, 255, 255, a);
        SDL_RenderFillRect(r_, &rect_);
    }
    // Turns the mask's alpha into 0 or 255 by blending alone. With a threshold of 0.5 the first
    // fill subtracts 127, so alpha 127 becomes 0 and 128 becomes 1. A threshold of 0 or 1 skips
    // the subtraction, and any nonzero alpha then counts as covered.
    void threshold(const DrawCommand& c) {
        if (c.alphaThreshold > 0.f && c.alphaThreshold < 1.f)
            fill(SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE,
                                            SDL_BLENDOPERATION_REV_SUBTRACT, SDL_BLENDFACTOR_ONE,
                                            SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_REV_SUBTRACT),
                 uint8_t(c.alphaThreshold * 255.f));
        // Each pass doubles the alpha, as the source alpha is full: 1 grows to 128 in seven passes
        // and saturates at 255 in the eighth, while 0 stays 0. Fewer passes would leave faint
        // values short of 255.
        for (int k = 0; k < 8; ++k)
            fill(alphaOnly(SDL_BLENDFACTOR_DST_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD), 255);
        // Replaces alpha by 255 minus itself, which is an exact swap only because the doubling has
        // left nothing but 0 and 255.
        if (c.inverted)
            fill(alphaOnly(SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD),
                 255);
    }
    // Queues the quad, joining it to the open batch while texture and blend stay the same; a
    // change of either draws the batch first, which keeps the list's order.
    void quad(const DrawCommand& c, SDL_Texture* tex) {
        const SDL_BlendMode mode = sdlBlendMode(c.blend);
        if (batchOpen_ && (tex != batchTex_ || mode != batchMode_)) flush();
        batchOpen_ = true, batchTex_ = tex, batchMode_ = mode;
        const int base = int(v_.size());
        for (const Vertex& q : c.v) {
            const uint8_t a = q.color.a;
            // Flips y for SDL and premultiplies the colour: red 200 at alpha 128 becomes 200 * 128
            // / 255 = 100.
            v_.push_back(SDL_Vertex{
                {q.pos.x, float(kH) - q.pos.y},
                {uint8_t(q.color.r * a / 255), uint8_t(q.color.g * a / 255), uint8_t(q.color.b * a / 255), a},
                {q.uv.x, q.uv.y}});
        }
        // Two triangles share the quad's diagonal. Indices count from the batch's start, so a
        // second quad, with base 4, adds 4, 5, 6, 4, 6, 7.
        for (int k : {0, 1, 2, 0, 2, 3}) idx_.push_back(base + k);
    }
    void flush() {
        if (!batchOpen_) return;
        batchOpen_ = false;
        // SDL_RenderGeometry blends by the texture's mode, or by the renderer's draw mode when
        // there is no texture. It is set here because fills and copies may have changed it since
        // the quads were queued.
        if (batchTex_)
            SDL_SetTextureBlendMode(batchTex_, batchMode_);
        else
            SDL_SetRenderDrawBlendMode(r_, batchMode_);
        SDL_RenderGeometry(r_, batchTex_, v_.data(), int(v_.size()), idx_.data(), int(idx_.size()));
        // Clearing keeps the vectors' capacity, so later batches of the same size allocate
        // nothing.
        v_.clear();
        idx_.clear();
    }

    SDL_Renderer* r_;
    SDL_Texture *mask_ = nullptr, *content_ = nullptr, *current_ = nullptr;
    // Set at ClipBegin and used until that clip's ClipEnd.
    SDL_Rect rect_{0, 0, 0, 0};
    // Targets to return to, pushed by ClipBegin and TargetBegin alike. A ClipEnd needs its
    // ClipBegin earlier in the list, as it reads the last entry unconditionally.
    std::vector<SDL_Texture*> outer_;
    // Keyed by address, so the engine's textures must outlive this object; another texture at a
    // reused address would get the old copy.
    std::map<const Texture*, SDL_Texture*> textures_;
    std::map<uint64_t, SDL_Texture*> labels_;  // by label id, the size of the label's box
    // A separate flag, because a null batchTex_ also stands for an open batch of untextured quads.
    bool batchOpen_ = false;
    SDL_Texture* batchTex_ = nullptr;
    SDL_BlendMode batchMode_ = SDL_BLENDMODE_NONE;
    std::vector<SDL_Vertex> v_;
    std::vector<int> idx_;
};

// The list with its clips taken out: stencils dropped, content drawn straight, for what the
// clipping itself costs.
DrawList withoutClips(const DrawList& list) {
    DrawList out;
    // One flag per open clip, true from its ClipBegin to its ClipContent.
    std::vector<bool> inStencil;
    for (const DrawCommand& c : list.commands()) {
        switch (c.op) {
            case DrawOp::ClipBegin:
                inStencil.push_back(true);
                break;
            case DrawOp::ClipContent:
                if (!inStencil.empty()) inStencil.back() = false;
                break;
            case DrawOp::ClipEnd:
                if (!inStencil.empty()) inStencil.pop_back();
                break;
            default:
                // Looks at all open clips, not just the innermost: the content of a clip nested in
                // another's stencil has its own flag false, but is still part of that stencil and
                // is dropped.
                if (std::find(inStencil.begin(), inStencil.end(), true) != inStencil.end()) break;
                // The same id and revision, so the renderer's label cache holds for both lists.
                if (c.op == DrawOp::Text && c.text)
                    out.pushText(c, std::make_shared<const LabelText>(*c.text));
                else
                    out.push(c);
        }
    }
    return out;
}

// Reading a pixel back makes SDL submit its queued draws and returns only once they are done, so
// their cost falls inside the timed span. One pixel keeps the copy itself small.
void waitForGpu(SDL_Renderer* r) {
    uint8_t px[4];
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, px, 4);
}

void BM_ScreenOursVsBare(benchmark::State& state, const ScreenInput& screen) {
    auto backend = SdlRenderBackend::createOffscreen(Size(kW, kH));
    if (!backend) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    SdlRenderBackend* ours = backend.get();
    isIphone5 = false;
    SessionOptions options;
    options.windowSize = Size(kW, kH);
    options.renderer = std::move(backend);
    HeadlessSession session(std::move(options));
    session.startApp(std::make_unique<GameApp>());
    // The bare loop draws the canvas one pixel a point over the whole surface; so does ours here,
    // not stretched to 3:5 between bars, so both fill the same pixels.
    session.engine().director().setCanvasStretch({1, 1});
    play(session, screen.script);
    // Two frames in a row, replayed in turn, so a stencil that moves (the menu's turning shine)
    // changes between replays as it does in play.
    const DrawList list = session.engine().lastFrame();  // its labels and textures live on in the session
    session.frames(1);
    const DrawList next = session.engine().lastFrame();
    SDL_Renderer* r = ours->sdlRenderer();
    BareReplay bare(r);
    bare.prepare(list);
    ours->execute(list);  // uploads outside the timing
    ours->execute(next);
    bare.frame(list);
    waitForGpu(r);
    using Clock = std::chrono::steady_clock;
    bare.prepare(next);
    const DrawList unclipped[2] = {withoutClips(list), withoutClips(next)};
    double oursS = 0, bareS = 0, unclippedS = 0;
    bool odd = false;
    for (auto _ : state) {
        const DrawList& frame = odd ? next : list;
        const auto t0 = Clock::now();
        ours->execute(frame);
        waitForGpu(r);
        const auto t1 = Clock::now();
        bare.frame(frame);
        waitForGpu(r);
        const auto t2 = Clock::now();
        ours->execute(unclipped[odd]);
        waitForGpu(r);
        const auto t3 = Clock::now();
        odd = !odd;
        oursS += std::chrono::duration<double>(t1 - t0).count();
        bareS += std::chrono::duration<double>(t2 - t1).count();
        unclippedS += std::chrono::duration<double>(t3 - t2).count();
    }
    int clips = 0;
    for (const DrawCommand& c : list.commands()) clips += c.op == DrawOp::ClipBegin;
    const double n = double(state.iterations());
    // The scene the input reached, to check the table against the game.
    for (const JournalEntry& e : session.journal().entries())
        if (e.event == "scene") state.SetLabel(e.field("class"));
    state.counters["commands"] = double(list.size());
    state.counters["clips"] = clips;
    state.counters["ours_ms"] = oursS / n * 1e3;
    state.counters["bare_ms"] = bareS / n * 1e3;
    state.counters["ratio"] = bareS > 0 ? oursS / bareS : 0;
    state.counters["clip_cost_ms"] = (oursS - unclippedS) / n * 1e3;
}

}  // namespace

int main(int argc, char** argv) {
    // Registration has to come before the run, which covers only what is registered by then. The
    // screen's name ends up in the benchmark's name, so the library's filter flag can pick a
    // single screen.
    for (const ScreenInput& s : kScreens) {
        benchmark::RegisterBenchmark(("BM_ScreenOursVsBare/" + std::string(s.name)).c_str(),
                                     BM_ScreenOursVsBare, s)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
