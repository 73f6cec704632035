#include "engine/desktop/DesktopLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/autoplay/AutoplayDriver.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/desktop/DesktopHost.h"
#include "engine/desktop/DesktopSettings.h"
#include "engine/desktop/FrameStep.h"
#include "engine/desktop/FullScreen.h"
#include "engine/desktop/LateAudioBackend.h"
#include "engine/desktop/ScreenDpi.h"
#include "engine/desktop/SdlRenderBackend.h"
#include "engine/desktop/SoftwareRasterizer.h"
#include "engine/desktop/WindowPlacement.h"
#include "engine/desktop/WindowSize.h"
#include "engine/platform/JournalFile.h"
#include "engine/platform/StopSignals.h"

namespace petal {

namespace {

void noDisplay(const AppInfo& info, const std::string& why) {
    std::fprintf(stderr, "%s: no display available (%s); run with --headless to play without a window\n",
                 info.name.c_str(), why.c_str());
}

// Window events, mouse and keys to engine input.
class DesktopInput {
public:
    // `handsOff`: the game plays itself, so the mouse and the back key are not passed on.
    DesktopInput(Engine& engine, SDL_Window* window, SdlRenderBackend& renderer, bool handsOff)
        : engine_(engine), window_(window), renderer_(renderer), handsOff_(handsOff) {}

    void handle(const SDL_Event& e) {
        Director& director = engine_.director();
        switch (e.type) {
            case SDL_QUIT:
                director.end();
                break;
            case SDL_WINDOWEVENT:
                window(e.window);
                break;
            case SDL_MOUSEBUTTONDOWN: {
                const Vec2 at(float(e.button.x), float(e.button.y));
                // A press on a bar beside the canvas touches nothing.
                if (e.button.button != SDL_BUTTON_LEFT || touching_ || handsOff_ ||
                    !director.viewContains(at))
                    break;
                touching_ = true;
                SDL_CaptureMouse(SDL_TRUE);  // the release arrives even outside the window
                engine_.queueTouchBegan(director.viewToCanvas(at));
                break;
            }
            case SDL_MOUSEMOTION:
                if (touching_)
                    engine_.queueTouchMoved(
                        director.viewToCanvas(Vec2(float(e.motion.x), float(e.motion.y))));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT || !touching_) break;
                touching_ = false;
                SDL_CaptureMouse(SDL_FALSE);
                engine_.queueTouchEnded(director.viewToCanvas(Vec2(float(e.button.x), float(e.button.y))));
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                key(e.key);
                break;
            default:
                break;
        }
    }

    bool takeScreenshotRequest() {
        const bool r = screenshot_;
        screenshot_ = false;
        return r;
    }
    bool inBackground() const { return background_; }
    bool fullScreenOn() const { return fullScreen_.isOn(); }

    // The canvas stays the one chosen at launch; the director shows it whole in the new size.
    void toggleFullscreen() {
        fullScreen_.toggle();
        updateWindowSize();
    }

private:
    void window(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                setBackground(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                setBackground(false);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                updateWindowSize();
                break;
            default:
                break;
        }
    }

    void updateWindowSize() {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        engine_.director().setWindowSize(Size(float(ww), float(wh)));
    }

    void setBackground(bool on) {
        if (on == background_) return;  // focus and minimise events come in pairs
        background_ = on;
        Application* app = engine_.application();
        if (!app) return;
        if (on) {
            if (touching_) {
                touching_ = false;
                SDL_CaptureMouse(SDL_FALSE);
                engine_.queueTouchCancelled();
            }
            app->enterBackground();
        } else {
            app->returnToForeground();
        }
    }

    void key(const SDL_KeyboardEvent& k) {
        const bool down = k.type == SDL_KEYDOWN;
        switch (k.keysym.sym) {
            case SDLK_ESCAPE:
            case SDLK_BACKSPACE:
            case SDLK_AC_BACK:
                if (!k.repeat && !handsOff_) engine_.queueKey(KeyCode::Back, down);
                break;
            case SDLK_F11:
                if (down && !k.repeat) toggleFullscreen();
                break;
            case SDLK_F12:
                if (down && !k.repeat) screenshot_ = true;
                break;
            default:
                break;
        }
    }

    Engine& engine_;
    SDL_Window* window_;
    SdlRenderBackend& renderer_;
    FullScreen fullScreen_{window_};
    bool handsOff_ = false;
    bool touching_ = false, background_ = false, screenshot_ = false;
};

}  // namespace

std::string screenshotFileName(std::chrono::system_clock::time_point when, unsigned counter) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(when);
    const long long millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&secs, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    char name[80];
    std::snprintf(name, sizeof name, "screenshot-%s.%03lld-%u.png", stamp, millis, counter);
    return name;
}

int runDesktop(const LaunchOptions& options, const AppInfo& info, const AppFactory& makeApp) {
    if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        noDisplay(info, "neither DISPLAY nor WAYLAND_DISPLAY is set");
        return 1;
    }
    // Asked for before the GL driver opens, given back once the renderer is made.
    auto rasterizerThreads = std::make_unique<SoftwareRasterizerThreads>();
    std::string why;
    if (!keepVideoUp(nullptr, &why)) {
        noDisplay(info, why);
        return 1;
    }
    // SDL falls back to its offscreen driver when no display answers; a window there is
    // invisible, so only someone who asked for that driver gets it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        noDisplay(info, "no X11 or Wayland display could be opened");
        return 1;
    }

    // What the player left last time: sound, full screen, the window's size and place.
    const XdgDirs xdg(processEnvironment());
    const std::string settingsPath = settingsFilePath(xdg, info.settingsName);
    std::string settingsComplaint;
    DesktopSettings settings =
        settingsPath.empty() ? DesktopSettings{} : loadSettings(settingsPath, settingsComplaint);

    // An asked size wins over a remembered one; either goes through the same fitting as the default.
    Size wanted(float(options.windowWidth), float(options.windowHeight));
    if (options.windowWidth == 0) wanted = rememberedWindowSize(settings, options.landscape);
    const WindowSizes sizes = chooseWindowSize(defaultWindowSize(options, info), wanted, queryScreen(0));
    const Size size = sizes.size;
    // Full screen comes after the launch: the game picks its canvas from the window's own shape.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (options.windowWidth == 0) rememberedPosition(settings, size, x, y);
    SDL_Window* window = SDL_CreateWindow(info.name.c_str(), x, y, int(size.width), int(size.height), flags);
    if (!window) {
        noDisplay(info, SDL_GetError());
        return 1;
    }
    std::string iconError;
    if (!info.windowIcon.empty() &&
        !setWindowIcon(window, options.assetDir + "/" + info.windowIcon, iconError))
        std::fprintf(stderr, "%s: no window icon: %s\n", info.name.c_str(), iconError.c_str());
    std::string error;
    std::unique_ptr<SdlRenderBackend> renderer = SdlRenderBackend::createForWindow(window, &error);
    const std::string rasterizerNote = softwareRasterizerNote(currentGlRenderer(), *rasterizerThreads);
    rasterizerThreads.reset();
    if (!renderer) {
        std::fprintf(stderr, "%s: %s\n", info.name.c_str(), error.c_str());
        SDL_DestroyWindow(window);
        return 1;
    }
    // After the renderer, which may make the window anew for OpenGL and lose its hints.
    SDL_SetWindowMinimumSize(window, int(sizes.minimum.width), int(sizes.minimum.height));
    SdlRenderBackend* rendererRaw = renderer.get();
    auto audio = std::make_unique<LateAudioBackend>();
    LateAudioBackend* audioRaw = audio.get();

    JournalFile journalOut;
    if (!options.journalFile.empty() && !journalOut.open(options.journalFile)) {
        std::fprintf(stderr, "%s: cannot write journal %s: %s\n", info.name.c_str(),
                     options.journalFile.c_str(), journalOut.error().c_str());
        rendererRaw = nullptr;
        renderer.reset();
        SDL_DestroyWindow(window);
        return 1;
    }

    int status = 0;
    {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        EngineConfig config;
        config.assetDirs = {options.assetDir};
        config.writableDir =
            options.dataDir.empty() ? FileUtils::defaultWritableDir(info.name) : options.dataDir;
        config.seed = options.seed;
        config.windowSize = Size(float(ww), float(wh));
        config.renderer = std::move(renderer);
        config.audio = std::move(audio);
        config.logToStderr = true;
        config.debugToStderr = options.verbose;
        DesktopHostSetup hostSetup;
        hostSetup.shareImage = info.shareImage;
        hostSetup.picturesDir = xdg.picturesDir();
        hostSetup.pictureName = info.settingsName.empty() ? info.name : info.settingsName;
        hostSetup.moreAppsUrl = options.moreAppsUrl.empty() ? settings.moreAppsUrl : options.moreAppsUrl;
        hostSetup.whereToSetUrl =
            "give one with --more-apps-url URL" +
            (settingsPath.empty() ? std::string() : " or more-apps-url= in " + settingsPath);
        hostSetup.noticeFont = info.noticeFont;
        if (const char* home = SDL_getenv("HOME")) hostSetup.home = home;
        config.host = std::make_unique<DesktopHost>(std::move(hostSetup));
        Engine engine(std::move(config));
        journalOut.follow(engine.journal(), true);
        if (!settingsComplaint.empty()) engine.log().write("settings", settingsComplaint);
        // Nothing reads the journal back in the window; kept, it would grow with every touch.
        engine.journal().setKeepEntries(false);
        for (const std::string& dir : engine.files().assetDirs())
            engine.log().debug("files", "asset pack " + dir);
        engine.log().debug("desktop",
                           "renderer " + rendererRaw->rendererName() + " on " + SDL_GetCurrentVideoDriver());
        if (!rasterizerNote.empty()) engine.log().debug("desktop", rasterizerNote);

        std::unique_ptr<Application> app = makeApp ? makeApp() : nullptr;
        DesktopInput input(engine, window, *rendererRaw, options.autoplay);
        if (!app) {
            std::fprintf(stderr, "%s: no application to run\n", info.name.c_str());
            status = 1;
        } else {
            engine.setApplication(app.get());
            if (!app->launch()) {
                std::fprintf(stderr, "%s: the application did not launch\n", info.name.c_str());
                status = 1;
            }
        }
        if (status == 0 && !settings.soundOn) app->setSoundSwitch(false);
        if (status == 0 && (options.fullscreen || settings.fullscreen)) input.toggleFullscreen();
        std::unique_ptr<AutoplayDriver> autoplay;
        if (status == 0 && options.autoplay && info.autoplayer) {
            AutoplayOptions play;
            play.seed = options.seed;
            play.shotsDir = options.autoplayShots;
            autoplay = std::make_unique<AutoplayDriver>(engine, info.autoplayer(), std::move(play));
        }
        FrameStep frames(engine, *rendererRaw, *audioRaw, std::move(autoplay), options.seconds);
        unsigned screenshots = 0;
        frames.onFrameDrawn = [&] {
            if (!input.takeScreenshotRequest()) return;
            const std::string name = screenshotFileName(std::chrono::system_clock::now(), ++screenshots);
            const std::string path = engine.files().writableDir() + name;
            std::string saveError;
            if (encodePng(rendererRaw->readFrame(), path, &saveError))
                engine.log().write("desktop", "screenshot saved: " + path);
            else
                engine.log().write("desktop", "cannot save screenshot " + path + ": " + saveError);
        };
        while (status == 0 && !engine.director().isEnded() && !StopSignals::received()) {
            SDL_Event e;
            // A minimised game waits for events instead of spinning.
            if (input.inBackground() && SDL_WaitEventTimeout(&e, 100)) input.handle(e);
            while (SDL_PollEvent(&e)) input.handle(e);
            if (engine.director().isEnded()) break;
            // The size and place to come back to: the window's own, not full screen's.
            if (!input.fullScreenOn()) rememberWindow(window, settings);

            const bool more = frames.step();
            status = frames.status();
            if (!more) break;
            // Hold the frame rate the director asks for.
            if (const double wait = frames.timeToNextFrame(); wait > 0) SDL_Delay(Uint32(wait * 1000.0));
        }
        if (StopSignals::received()) {
            engine.log().write("desktop", "stopped by signal " + std::to_string(StopSignals::received()));
            status = StopSignals::exitStatus();
        }
        if (!settingsPath.empty() && app) {
            settings.soundOn = app->soundSwitchOn();
            settings.fullscreen = input.fullScreenOn();
            if (std::string writeError; !writeSettings(settingsPath, settings, writeError))
                engine.log().write("settings", "cannot write " + settingsPath + ": " + writeError);
        }
        if (!journalOut.finish(engine.journal())) {
            std::fprintf(stderr, "%s: cannot write journal %s: %s\n", info.name.c_str(),
                         options.journalFile.c_str(), journalOut.error().c_str());
            if (status == 0) status = 1;
        }
        engine.setApplication(nullptr);
        app.reset();
    }
    SDL_DestroyWindow(window);
    return status;
}

}  // namespace petal
