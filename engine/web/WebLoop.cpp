#include "engine/web/WebLoop.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>

#include "engine/autoplay/AutoplayDriver.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/desktop/FrameStep.h"
#include "engine/desktop/LateAudioBackend.h"
#include "engine/desktop/SdlRenderBackend.h"
#include "engine/render/Texture.h"
#include "engine/web/WebHost.h"
#include "engine/web/WebPage.h"

namespace petal {

namespace {

// Everything of one page's game: it lives as long as the page, since the browser's main loop
// never returns to the caller.
struct WebRun {
    LaunchOptions options;
    AppInfo info;
    AppFactory makeApp;
    SDL_Window* window = nullptr;
    SdlRenderBackend* renderer = nullptr;
    LateAudioBackend* audio = nullptr;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Application> app;
    std::unique_ptr<FrameStep> frames;
    bool touching = false, background = false, screenshot = false, savesDirty = false;
    unsigned screenshots = 0;
};

Size windowSize(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return Size(float(w), float(h));
}

void setBackground(WebRun& run, bool on) {
    if (on == run.background || !run.app) return;
    run.background = on;
    if (on) {
        if (run.touching) {
            run.touching = false;
            run.engine->queueTouchCancelled();
        }
        run.app->enterBackground();
    } else {
        run.app->returnToForeground();
    }
}

// A hidden tab gets no animation frames, so the game hears of it at once, not at its next frame.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void* arg) {
    setBackground(*static_cast<WebRun*>(arg), e->hidden != 0);
    return EM_FALSE;
}

void handle(WebRun& run, const SDL_Event& e) {
    Engine& engine = *run.engine;
    Director& director = engine.director();
    const bool handsOff = run.options.autoplay;
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                director.setWindowSize(windowSize(run.window));
            break;
        // A touch arrives as the mouse too (SDL's touch-to-mouse), so the mouse is the one touch.
        case SDL_MOUSEBUTTONDOWN: {
            const Vec2 at(float(e.button.x), float(e.button.y));
            if (e.button.button != SDL_BUTTON_LEFT || run.touching || handsOff || !director.viewContains(at))
                break;
            run.touching = true;
            engine.queueTouchBegan(director.viewToCanvas(at));
            break;
        }
        case SDL_MOUSEMOTION:
            if (run.touching)
                engine.queueTouchMoved(director.viewToCanvas(Vec2(float(e.motion.x), float(e.motion.y))));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !run.touching) break;
            run.touching = false;
            engine.queueTouchEnded(director.viewToCanvas(Vec2(float(e.button.x), float(e.button.y))));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode key = e.key.keysym.sym;
            if ((key == SDLK_ESCAPE || key == SDLK_BACKSPACE) && !e.key.repeat && !handsOff)
                engine.queueKey(KeyCode::Back, e.type == SDL_KEYDOWN);
            if (key == SDLK_F12 && e.type == SDL_KEYDOWN && !e.key.repeat) run.screenshot = true;
            break;
        }
        default:
            break;
    }
}

void saveScreenshot(WebRun& run) {
    if (!run.screenshot) return;
    run.screenshot = false;
    const std::string name = "screenshot-" + std::to_string(++run.screenshots) + ".png";
    const std::string path = "/tmp/" + name;
    std::string error;
    if (!encodePng(run.renderer->readFrame(), path, &error)) {
        run.engine->log().write("web", "cannot make screenshot: " + error);
        return;
    }
    web::download(path, name);
    std::remove(path.c_str());
    run.engine->log().write("web", "screenshot offered as a download: " + name);
}

// The game has ended (the quit popup's yes, or the autoplay done): the page shows its end screen.
void finish(WebRun& run) {
    emscripten_cancel_main_loop();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    run.engine->log().write("web", "game ended");
    run.frames.reset();
    run.engine->setApplication(nullptr);
    run.app.reset();
    web::flushSaves();
    web::showEnd();
}

bool start(WebRun& run) {
    std::string error;
    std::unique_ptr<SdlRenderBackend> renderer = SdlRenderBackend::createForWindow(run.window, &error);
    if (!renderer) {
        std::fprintf(stderr, "%s: %s\n", run.info.name.c_str(), error.c_str());
        return false;
    }
    run.renderer = renderer.get();
    auto audio = std::make_unique<LateAudioBackend>();
    run.audio = audio.get();

    EngineConfig config;
    config.assetDirs = {run.options.assetDir.empty() ? run.info.defaultAssetDir : run.options.assetDir};
    config.writableDir = kWebSavesDir;
    config.seed = run.options.seed;
    config.windowSize = windowSize(run.window);
    config.renderer = std::move(renderer);
    config.audio = std::move(audio);
    config.host = std::make_unique<WebHost>(kWebSavesDir);
    config.logToStderr = true;
    run.engine = std::make_unique<Engine>(std::move(config));
    Engine& engine = *run.engine;
    engine.journal().setKeepEntries(false);
    engine.journal().setListener([&run](const JournalEntry& entry) {
        web::journalLine(entry.toJson());
        if (entry.event == "store") run.savesDirty = true;
    });
    engine.log().write("web", "renderer " + run.renderer->rendererName());

    run.app = run.makeApp ? run.makeApp() : nullptr;
    if (!run.app) {
        std::fprintf(stderr, "%s: no application to run\n", run.info.name.c_str());
        return false;
    }
    engine.setApplication(run.app.get());
    if (!run.app->launch()) {
        std::fprintf(stderr, "%s: the application did not launch\n", run.info.name.c_str());
        return false;
    }
    std::unique_ptr<AutoplayDriver> autoplay;
    if (run.options.autoplay && run.info.autoplayer) {
        AutoplayOptions play;
        play.seed = run.options.seed;
        autoplay = std::make_unique<AutoplayDriver>(engine, run.info.autoplayer(), std::move(play));
    }
    run.frames = std::make_unique<FrameStep>(engine, *run.renderer, *run.audio, std::move(autoplay),
                                             run.options.seconds);
    run.frames->onFrameDrawn = [&run] { saveScreenshot(run); };
    emscripten_set_visibilitychange_callback(&run, EM_FALSE, visibilityChanged);
    return true;
}

void tick(void* arg) {
    WebRun& run = *static_cast<WebRun*>(arg);
    if (!run.engine) {
        // The saves are read from IndexedDB first: the store is read once, at the start.
        if (!web::savesReady()) return;
        if (!start(run)) {
            emscripten_cancel_main_loop();
            return;
        }
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(run, e);
    const bool more = run.frames->step();
    web::frameShown();
    if (run.savesDirty) {
        run.savesDirty = false;
        web::flushSaves();
    }
    if (!more) finish(run);
}

}  // namespace

int runWeb(const LaunchOptions& options, const AppInfo& info, const AppFactory& makeApp) {
    // The canvas's size is the page's to choose; SDL follows it and draws at the device's
    // pixel ratio.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "%s: %s\n", info.name.c_str(), SDL_GetError());
        return 1;
    }
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    if (cssWidth < 1 || cssHeight < 1) {
        const Size canvas = options.canvas();
        cssWidth = canvas.width;
        cssHeight = canvas.height;
    }
    auto* run = new WebRun;  // the page's for as long as it is open
    run->options = options;
    run->info = info;
    run->makeApp = makeApp;
    run->window =
        SDL_CreateWindow(info.name.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, int(cssWidth),
                         int(cssHeight), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!run->window) {
        std::fprintf(stderr, "%s: %s\n", info.name.c_str(), SDL_GetError());
        return 1;
    }
    web::mountSaves(kWebSavesDir);
    emscripten_set_main_loop_arg(tick, run, 0, EM_TRUE);
    return 0;
}

}  // namespace petal
