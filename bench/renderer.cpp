// Sprite throughput of the SDL renderer backend against a bare SDL_RenderGeometry loop drawing
// the same quads, and the frame cost of a small scene. Every measured frame waits for the GPU
// (a one-pixel read back), so rasterising counts on both sides.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/desktop/SdlRenderBackend.h"
#include "engine/desktop/TextRasterizer.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using namespace petal;

namespace {

constexpr int kW = 768, kH = 1024;

Image solid(int w, int h, Color4B c) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(size_t(w) * h * 4);
    for (size_t i = 0; i < img.pixels.size(); i += 4) {
        img.pixels[i] = c.r, img.pixels[i + 1] = c.g, img.pixels[i + 2] = c.b, img.pixels[i + 3] = c.a;
    }
    return img;
}

struct Bench {
    Bench() {
        auto backend = SdlRenderBackend::createOffscreen(Size(kW, kH));
        if (!backend) return;
        renderer = backend.get();
        EngineConfig c;
        c.writableDir = (std::filesystem::temp_directory_path() / "petal-bench-renderer").string();
        c.assetDirs = {PETAL_DEFAULT_ASSET_DIR};
        c.windowSize = Size(kW, kH);
        c.renderer = std::move(backend);
        engine = std::make_unique<Engine>(std::move(c));
        engine->director().setDesignResolution(Size(kW, kH), ResolutionPolicy::ExactFit);
        texture = engine->textures().addImage("bench-sprite", solid(32, 32, {200, 120, 60, 255}));
    }
    // N sprite quads spread over the canvas, a few rotated, with varied tint and opacity.
    DrawList quads(int n) const {
        DrawList list;
        list.reserve(size_t(n));
        uint32_t seed = 12345;
        auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
        for (int i = 0; i < n; ++i) {
            AffineTransform t = AffineTransform::translation(float(next() % kW), float(next() % kH));
            if (i % 4 == 0) t = t * AffineTransform::rotationClockwise(float(next() % 360));
            const Color4B col{uint8_t(next()), uint8_t(next()), 255, uint8_t(128 + next() % 128)};
            list.quad(texture, t, Rect(-16, -16, 32, 32), Rect(0, 0, 1, 1), col,
                      BlendFunc::alphaPremultiplied());
        }
        return list;
    }
    void waitForGpu() const {
        uint8_t px[4];
        SDL_Rect r{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer->sdlRenderer(), &r, SDL_PIXELFORMAT_RGBA32, px, 4);
    }
    // What any quad drawer must do at least: convert the corners and draw them in one call.
    void bare(const DrawList& list, SDL_Texture* tex, std::vector<SDL_Vertex>& v,
              std::vector<int>& idx) const {
        SDL_Renderer* r = renderer->sdlRenderer();
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        v.clear();
        idx.clear();
        for (const DrawCommand& c : list.commands()) {
            const int base = int(v.size());
            for (const Vertex& q : c.v) {
                const uint8_t a = q.color.a;
                v.push_back(SDL_Vertex{{q.pos.x, float(kH) - q.pos.y},
                                       {uint8_t(q.color.r * a / 255), uint8_t(q.color.g * a / 255),
                                        uint8_t(q.color.b * a / 255), a},
                                       {q.uv.x, q.uv.y}});
            }
            for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
        }
        SDL_RenderGeometry(r, tex, v.data(), int(v.size()), idx.data(), int(idx.size()));
    }
    // The same pixels through SDL directly: an upload of the bench image with the same blend.
    SDL_Texture* bareTexture() const {
        SDL_Texture* t = SDL_CreateTexture(renderer->sdlRenderer(), SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, 32, 32);
        SDL_UpdateTexture(t, nullptr, texture->image().pixels.data(), 32 * 4);
        SDL_SetTextureBlendMode(
            t, SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                          SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                          SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
        return t;
    }

    SdlRenderBackend* renderer = nullptr;
    std::unique_ptr<Engine> engine;
    Texture* texture = nullptr;
};

Bench& bench() {
    static Bench b;
    return b;
}

// Both loops in one run, alternating frame by frame; the ratio is ours / bare.
void BM_SpritesOursVsBare(benchmark::State& state) {
    Bench& b = bench();
    if (!b.renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    const DrawList list = b.quads(int(state.range(0)));
    SDL_Texture* tex = b.bareTexture();
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    b.renderer->execute(list);  // uploads the texture once, outside the timing
    b.waitForGpu();
    using Clock = std::chrono::steady_clock;
    double ours = 0, bare = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        b.renderer->execute(list);
        b.waitForGpu();
        auto t1 = Clock::now();
        b.bare(list, tex, v, idx);
        b.waitForGpu();
        auto t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        bare += std::chrono::duration<double>(t2 - t1).count();
    }
    SDL_DestroyTexture(tex);
    const double n = double(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["bare_ms"] = bare / n * 1e3;
    state.counters["ratio"] = bare > 0 ? ours / bare : 0;
    state.SetItemsProcessed(int64_t(state.iterations() * state.range(0)));
}
BENCHMARK(BM_SpritesOursVsBare)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A whole engine frame (visit, draw, GPU) of 60 sprites and 10 labels.
void BM_SceneOf60SpritesAnd10Labels(benchmark::State& state) {
    Bench& b = bench();
    if (!b.renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    std::string font = "ARLRDBD.ttf";
    if (!b.engine->files().assetExists(font))
        font = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf";
    b.engine->textures().addImage("bench-big", solid(96, 96, {90, 160, 220, 230}));
    auto scene = Scene::create();
    for (int i = 0; i < 60; ++i) {
        auto s = std::make_unique<Sprite>();
        s->setTexture(b.engine->textures().get("bench-big") ? b.engine->textures().get("bench-big")
                                                            : b.texture);
        s->setPosition(float((i * 97) % kW), float((i * 211) % kH));
        s->setRotation(float(i * 7));
        scene->addChild(std::move(s));
    }
    for (int i = 0; i < 10; ++i) {
        Label* l = scene->addChild(Label::create("Label number " + std::to_string(i), font, 30));
        l->enableOutline({255, 255, 255, 255}, 2);
        l->setPosition(384, float(80 + i * 90));
    }
    b.engine->director().runWithScene(std::move(scene));
    b.engine->frame(1.0 / 60);  // the first frame rasterises the labels
    b.waitForGpu();
    for (auto _ : state) {
        b.engine->frame(1.0 / 60);
        b.waitForGpu();
    }
}
BENCHMARK(BM_SceneOf60SpritesAnd10Labels)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A chat message typed one byte a frame into a boxed, wrapped, outlined label, through whole
// engine frames. "whole" is the same typing with every byte rasterising the whole label into a
// new texture (what each byte cost before the label kept its last image), measured in the same
// run. Per byte, ours stays flat as the message grows; whole grows with it.
void BM_TypedLabel(benchmark::State& state) {
    Bench& b = bench();
    if (!b.renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    std::string font = "ARLRDBD.ttf";
    if (!b.engine->files().assetExists(font))
        font = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf";
    const std::string fontPath =
        b.engine->files().assetPath(font).empty() ? font : b.engine->files().assetPath(font);
    const size_t bytes = size_t(state.range(0));
    std::string message;
    while (message.size() < bytes) message += "Shall we play a game in the garden today? ";
    message.resize(bytes);

    auto scene = Scene::create();
    Label* label = scene->addChild(Label::create("", font, 30));
    label->setTextColor({100, 0, 0, 255});
    label->enableOutline({255, 255, 255, 255}, 2);
    label->enableShadow({0, 0, 0, 255}, {2.f, -2.f}, 0);
    label->setDimensions({331.f, 184.f});
    label->setAlignment(TextHAlign::Left, TextVAlign::Top);
    label->setWrap(true);
    label->setOverflow(TextOverflow::Shrink);
    label->setPosition(384, 512);
    b.engine->director().runWithScene(std::move(scene));
    b.engine->frame(1.0 / 60);

    TextRasterizer whole(nullptr, nullptr);
    LabelStyle style = label->style();
    style.fontFile = fontPath;
    SDL_Renderer* r = b.renderer->sdlRenderer();
    using Clock = std::chrono::steady_clock;
    double oursS = 0, wholeS = 0, idleS = 0;
    for (auto _ : state) {
        label->setString("");
        b.engine->frame(1.0 / 60);
        b.waitForGpu();
        const auto t0 = Clock::now();
        for (size_t n = 1; n <= bytes; ++n) {
            label->setString(message.substr(0, n));
            b.engine->frame(1.0 / 60);
            b.waitForGpu();
        }
        const auto t1 = Clock::now();
        for (size_t n = 1; n <= bytes; ++n) {
            const Image img = whole.render(message.substr(0, n), style, style.dimensions, 1.f);
            SDL_Texture* t =
                SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
            SDL_UpdateTexture(t, nullptr, img.pixels.data(), img.width * 4);
            SDL_RenderCopy(r, t, nullptr, nullptr);
            b.waitForGpu();
            SDL_DestroyTexture(t);
        }
        const auto t2 = Clock::now();
        for (size_t n = 1; n <= bytes; ++n) {  // the same frames with nothing typed
            b.engine->frame(1.0 / 60);
            b.waitForGpu();
        }
        const auto t3 = Clock::now();
        oursS += std::chrono::duration<double>(t1 - t0).count();
        wholeS += std::chrono::duration<double>(t2 - t1).count();
        idleS += std::chrono::duration<double>(t3 - t2).count();
    }
    const double n = double(state.iterations()) * double(bytes);
    state.counters["ours_us_per_byte"] = oursS / n * 1e6;
    state.counters["whole_us_per_byte"] = wholeS / n * 1e6;
    state.counters["idle_frame_us"] = idleS / n * 1e6;
}
BENCHMARK(BM_TypedLabel)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(1.0);

long residentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Draws the images into a new surface the size of the canvas, then releases the surface and
// the images and runs window frames until the backend's sweeps have let them go.
void drawIntoASurfaceAndRelease(Bench& b, const std::vector<Image>& pictures, const std::string& name) {
    constexpr int kSweepFrames = 130;  // two of the backend's sweeps
    TextureCache& cache = b.engine->textures();
    Texture* surface = cache.createRenderTarget(kW, kH);
    std::vector<Texture*> images;
    DrawList list;
    DrawCommand begin;
    begin.op = DrawOp::TargetBegin;
    begin.texture = surface;
    list.push(begin);
    for (const Image& picture : pictures) {
        images.push_back(cache.addImage(name + " " + std::to_string(images.size()), picture));
        list.quad(images.back(),
                  AffineTransform::translation(float(images.size() * 4), float(images.size() * 40)),
                  Rect(0, 0, float(picture.width), float(picture.height)), Rect(0, 0, 1, 1),
                  {255, 255, 255, 255}, BlendFunc::alphaPremultiplied());
    }
    DrawCommand end;
    end.op = DrawOp::TargetEnd;
    list.push(end);
    b.renderer->execute(list);
    b.renderer->present();
    b.waitForGpu();
    for (Texture* t : images) cache.release(t);
    cache.release(surface);
    for (int frame = 0; frame < kSweepFrames; ++frame) {
        b.renderer->execute(DrawList());
        b.renderer->present();
    }
    b.waitForGpu();
}

// Images drawn into a render surface (as the spa paints and the card is composed), then the
// surface and the images released, as a scene change does: the resident memory still held
// afterwards, against the images' own size. Mesa's software rasteriser keeps the images drawn
// into the last surface until a surface is drawn into again, which after the card never
// happens. Each round first draws one small picture into a small surface, so that whatever
// the round before left is let go before the round's own figure starts.
void BM_ImagesReleasedAfterASurfaceDraw(benchmark::State& state) {
    Bench& b = bench();
    if (!b.renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    constexpr int kImages = 10, kImageW = 720, kImageH = 500;
    const std::vector<Image> small{solid(32, 32, {250, 200, 90, 255})};
    const std::vector<Image> pictures(kImages, solid(kImageW, kImageH, {90, 160, 220, 255}));
    b.renderer->setRecentTextureBudget(0);
    double keptMb = 0;
    int round = 0;
    for (auto _ : state) {
        drawIntoASurfaceAndRelease(b, small, "small " + std::to_string(round));
        const long start = residentKb();
        drawIntoASurfaceAndRelease(b, pictures, "picture " + std::to_string(round));
        keptMb += double(residentKb() - start) / 1024.0;
        ++round;
    }
    state.counters["images_MB"] = kImages * kImageW * kImageH * 4 / 1048576.0;
    state.counters["kept_MB"] = keptMb / std::max(1, round);
    b.renderer->setRecentTextureBudget(size_t(2) << 20);
}
BENCHMARK(BM_ImagesReleasedAfterASurfaceDraw)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
