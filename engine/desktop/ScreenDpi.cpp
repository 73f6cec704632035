#include "engine/desktop/ScreenDpi.h"

#include <SDL.h>

#include <cstdlib>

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

}  // namespace petal
