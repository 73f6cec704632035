#include "engine/desktop/ScreenDpi.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#endif

namespace petal {

float x11ScreenDpi() {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 0.f;
    float dpi = 0.f;
    if (const char* resources = XResourceManagerString(display)) {
        XrmInitialize();
        if (XrmDatabase db = XrmGetStringDatabase(resources)) {
            char* type = nullptr;
            XrmValue value{};
            if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
                dpi = float(std::strtod(value.addr, nullptr));
            XrmDestroyDatabase(db);
        }
    }
    const int screen = DefaultScreen(display);
    if (!(dpi > 0.f) && DisplayWidthMM(display, screen) > 0)
        dpi = float(DisplayWidth(display, screen)) * 25.4f / float(DisplayWidthMM(display, screen));
    XCloseDisplay(display);
    return dpi > 0.f ? dpi : 0.f;
#else
    return 0.f;
#endif
}

namespace {
constexpr float kPointDpi = 96.f;  // the dpi at which a window point is one shape point
}  // namespace

ScreenArea queryScreen(int index) {
    ScreenArea screen;
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(index, &r) == 0) screen.usable = Size(float(r.w), float(r.h));
    if (SDL_GetDisplayBounds(index, &r) == 0) screen.display = Size(float(r.w), float(r.h));
    // On X11 a window point is a pixel, so a dense screen wants more of them; Wayland and other
    // systems scale points to the screen themselves.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) {
        float ddpi = 0.f, hdpi = 0.f, vdpi = 0.f;
        if (SDL_GetDisplayDPI(index, &ddpi, &hdpi, &vdpi) != 0 || !(hdpi > 0.f)) hdpi = x11ScreenDpi();
        // Quarter steps: a screen a few dpi off 96 keeps the plain size.
        if (hdpi > 0.f) screen.density = std::clamp(std::round(hdpi / kPointDpi * 4.f) / 4.f, 1.f, 4.f);
    }
    return screen;
}

}  // namespace petal
