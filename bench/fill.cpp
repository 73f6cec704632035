// How many pixels each screen fills a frame, as the draw list has them and as the renderer's fill
// pass (engine/render/FillPass.h) sends them: the autoplayed story headless, each screen's list
// read every tenth frame and its quads measured at the page's pixels, portrait 960 x 1280 and
// landscape 1600 x 1200 (480 x 640 and 800 x 600 CSS pixels at ratio 2). A software rasteriser
// (SwiftShader in the browser, llvmpipe on the desktop) spends most of a frame filling, so these
// say what each screen costs there.
//   BM_FillPerScreen/0 (portrait), /1 (landscape)   a table per screen: the list's commands, its
//        pixels filled (millions), blended or not, and the clips; counters: the worst screen's
//        pixels as listed and as sent.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/StoryRun.h"
#include "engine/desktop/SdlRenderBackend.h"
#include "engine/render/FillPass.h"

using namespace petal;

namespace {

struct Fill {
    double listed = 0, sent = 0, sentBlended = 0, clips = 0, commands = 0, sentCommands = 0;
    int frames = 0;
};

// The area in pixels of the quad's part that lies in the view (Sutherland-Hodgman against its edges).
double pixelsIn(const DrawCommand& c, const WindowPixels& w) {
    std::vector<Vec2> poly;
    for (const Vertex& v : c.v) poly.emplace_back(w.originX + v.pos.x * w.sx, w.originY - v.pos.y * w.sy);
    const auto clip = [&](auto inside, auto cut) {
        std::vector<Vec2> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
            if (inside(a)) out.push_back(a);
            if (inside(a) != inside(b)) out.push_back(cut(a, b));
        }
        poly = out;
    };
    const auto atX = [](float x) {
        return [x](Vec2 a, Vec2 b) { return Vec2(x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)); };
    };
    const auto atY = [](float y) {
        return [y](Vec2 a, Vec2 b) { return Vec2(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y); };
    };
    clip([&](Vec2 p) { return p.x >= w.viewX0; }, atX(w.viewX0));
    clip([&](Vec2 p) { return p.x <= w.viewX1; }, atX(w.viewX1));
    clip([&](Vec2 p) { return p.y >= w.viewY0; }, atY(w.viewY0));
    clip([&](Vec2 p) { return p.y <= w.viewY1; }, atY(w.viewY1));
    double area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    return std::fabs(area) / 2;
}

WindowPixels windowOf(const Director& d, Size output) {
    const Size canvas = d.designSize();
    const Vec2 stretch = d.canvasStretch();
    const Rect view = fitCanvasToView(Size(canvas.width * stretch.x, canvas.height * stretch.y), output,
                                      d.resolutionPolicy());
    WindowPixels w;
    w.sx = float(std::lround(view.maxX()) - std::lround(view.minX())) / canvas.width;
    w.sy = float(std::lround(view.maxY()) - std::lround(view.minY())) / canvas.height;
    w.originX = float(std::lround(view.minX()));
    w.originY = float(std::lround(view.maxY()));
    w.viewX0 = w.originX, w.viewX1 = float(std::lround(view.maxX()));
    w.viewY0 = float(std::lround(view.minY())), w.viewY1 = w.originY;
    return w;
}

double pixelsOf(const std::vector<DrawCommand>& cmds, const WindowPixels& w, double* blended) {
    double all = 0;
    for (const DrawCommand& c : cmds) {
        if (c.op != DrawOp::Quad && c.op != DrawOp::Text) continue;
        const double px = pixelsIn(c, w);
        all += px;
        if (blended && !(c.blend == kReplaceBlend)) *blended += px;
    }
    return all;
}

// Plays the story headless (no pixels) and hands every `every`-th frame's list outside the fades
// to `look`, with the screen's name and how the list lands on `output`'s pixels.
// Takes no frames, but what the scene draws into render surfaces, for `onSurface`.
class SurfaceTap : public RenderBackend {
public:
    explicit SurfaceTap(std::function<void(const DrawList&)> onSurface) : onSurface_(std::move(onSurface)) {}
    void execute(const DrawList&) override {}
    void flushToTarget(const DrawList& list) override { onSurface_(list); }
    bool wantsFrame() const override { return false; }

private:
    std::function<void(const DrawList&)> onSurface_;
};

template <class Look>
void walkStory(Size output, int every, std::function<void(const DrawList&)> onSurface, Look look) {
    storybench::resetGlobals();
    SessionOptions options;
    options.seed = 1;
    options.windowSize = output;
    options.renderer = std::make_unique<SurfaceTap>(std::move(onSurface));
    HeadlessSession session(std::move(options));
    Engine& engine = session.engine();
    session.startApp(std::make_unique<GameApp>());
    AutoplayOptions play;
    play.seed = 1;
    play.print = [](const std::string&) {};
    AutoplayDriver driver(engine, makeStoryPlayer(), std::move(play));
    DrawList list;
    for (long frame = 0; !driver.finished(); ++frame) {
        driver.beforeFrame();
        if (driver.finished()) break;
        engine.frame(HeadlessSession::kStep);
        driver.afterFrame();
        if (frame % every != 0 || engine.director().isInTransition()) continue;
        list.clear();
        engine.director().drawScene(list);
        look(storybench::screenName(session.runningScene()), list, windowOf(engine.director(), output));
    }
    storybench::resetGlobals();
}

Size outputOf(const benchmark::State& state) {
    return state.range(0) == 1 ? Size(1600, 1200) : Size(960, 1280);
}

void BM_FillPerScreen(benchmark::State& state) {
    const Size output = outputOf(state);
    std::map<std::string, Fill> perScreen;
    std::vector<std::string> order;
    for (auto _ : state) {
        CoverageCache coverage;
        std::vector<DrawCommand> sent, intoSurface;
        const auto onSurface = [&](const DrawList& l) {
            planFill(l.commands(), coverage, nullptr, intoSurface);
        };
        walkStory(output, 10, onSurface,
                  [&](const std::string& screen, const DrawList& list, const WindowPixels& w) {
                      planFill(list.commands(), coverage, &w, sent);
                      auto [it, isNew] = perScreen.try_emplace(screen);
                      if (isNew) order.push_back(screen);
                      Fill& f = it->second;
                      ++f.frames;
                      f.commands += double(list.size());
                      f.sentCommands += double(sent.size());
                      f.listed += pixelsOf(list.commands(), w, nullptr);
                      f.sent += pixelsOf(sent, w, &f.sentBlended);
                      f.clips += double(
                          std::count_if(list.commands().begin(), list.commands().end(),
                                        [](const DrawCommand& c) { return c.op == DrawOp::ClipBegin; }));
                  });
    }
    const double screenPixels = output.width * output.height;
    std::printf("%.0f x %.0f pixels (%.2f M); pixels filled a frame in millions, and in screens\n",
                output.width, output.height, screenPixels / 1e6);
    std::printf("%-15s %7s %9s %9s %9s %9s %9s %6s\n", "screen", "frames", "commands", "sent", "listed",
                "sent", "blended", "clips");
    double worstListed = 0, worstSent = 0;
    for (const std::string& screen : order) {
        const Fill& f = perScreen.at(screen);
        const double n = f.frames;
        std::printf("%-15s %7d %9.0f %9.0f %5.2f %4.1f %5.2f %4.1f %9.2f %6.1f\n", screen.c_str(), f.frames,
                    f.commands / n, f.sentCommands / n, f.listed / n / 1e6, f.listed / n / screenPixels,
                    f.sent / n / 1e6, f.sent / n / screenPixels, f.sentBlended / n / 1e6, f.clips / n);
        worstListed = std::max(worstListed, f.listed / n / 1e6);
        worstSent = std::max(worstSent, f.sent / n / 1e6);
    }
    state.counters["worst_listed_Mpx"] = worstListed;
    state.counters["worst_sent_Mpx"] = worstSent;
}
BENCHMARK(BM_FillPerScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

struct Times {
    double with = 0, without = 0;
    int frames = 0;
};

void BM_FrameTimePerScreen(benchmark::State& state) {
    const Size output = outputOf(state);
    std::map<std::string, Times> perScreen;
    std::vector<std::string> order;
    for (auto _ : state) {
        // One renderer with the pass, one without; both draw what goes into surfaces.
        std::string error;
        std::unique_ptr<SdlRenderBackend> gl[2] = {SdlRenderBackend::createOffscreen(output, &error),
                                                   SdlRenderBackend::createOffscreen(output, &error)};
        if (!gl[0] || !gl[1]) {
            state.SkipWithError(error.c_str());
            return;
        }
        gl[0]->setFillPass(false);
        using Clock = std::chrono::steady_clock;
        const auto draw = [&](const DrawList& list, bool pass) {
            const Clock::time_point start = Clock::now();
            gl[pass]->execute(list);
            gl[pass]->present();
            return std::chrono::duration<double>(Clock::now() - start).count();
        };
        const auto onSurface = [&](const DrawList& l) {
            for (auto& r : gl) r->flushToTarget(l);
        };
        long sample = 0;
        walkStory(output, 30, onSurface,
                  [&](const std::string& screen, const DrawList& list, const WindowPixels&) {
                      draw(list, false), draw(list, true);  // upload what is new
                      auto [it, isNew] = perScreen.try_emplace(screen);
                      if (isNew) order.push_back(screen);
                      Times& t = it->second;
                      const bool passFirst = ++sample % 2 == 0;
                      const double first = draw(list, passFirst), second = draw(list, !passFirst);
                      t.with += passFirst ? first : second;
                      t.without += passFirst ? second : first;
                      ++t.frames;
                  });
    }
    std::printf("%.0f x %.0f pixels: the frame drawn and waited for, in ms\n", output.width, output.height);
    std::printf("%-15s %7s %9s %9s\n", "screen", "frames", "without", "with");
    double worst = 0;
    for (const std::string& screen : order) {
        const Times& t = perScreen.at(screen);
        std::printf("%-15s %7d %9.2f %9.2f\n", screen.c_str(), t.frames, t.without / t.frames * 1e3,
                    t.with / t.frames * 1e3);
        worst = std::max(worst, t.with / t.frames * 1e3);
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_FrameTimePerScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
