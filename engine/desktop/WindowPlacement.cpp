#include "engine/desktop/WindowPlacement.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/Texture.h"

namespace petal {

Size rememberedWindowSize(const DesktopSettings& s, bool landscape) {
    if (s.windowWidth <= 0 || s.windowHeight <= 0) return {};
    if ((s.windowWidth > s.windowHeight) != landscape) return {};
    return Size(float(s.windowWidth), float(s.windowHeight));
}

bool rememberedPosition(const DesktopSettings& s, Size size, int& x, int& y) {
    if (!s.position) return false;
    // The strip along the window's top where the title bar is.
    const SDL_Rect title{s.position->first, s.position->second, std::min(int(size.width), 200), 32};
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_HasIntersection(&title, &bounds)) {
            x = s.position->first;
            y = s.position->second;
            return true;
        }
    }
    return false;
}

void rememberWindow(SDL_Window* window, DesktopSettings& s) {
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowPosition(window, &x, &y);
    // The position read is the inside's, the one a window manager places is its frame's: keep
    // the frame's, or the window would creep down by its title bar at every start.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0) {
        x -= left;
        y -= top;
    }
    if (w > 0 && h > 0) {
        s.windowWidth = w;
        s.windowHeight = h;
    }
    s.position = {x, y};
}

bool setWindowIcon(SDL_Window* window, const std::string& png, std::string& why) {
    Image image = decodePng(png, &why);
    if (image.width <= 0 || image.height <= 0) return false;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                           image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) {
        why = SDL_GetError();
        return false;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
    return true;
}

}  // namespace petal
