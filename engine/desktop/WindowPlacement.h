#pragma once
// The desktop window's remembered size and place, and its icon.
#include <string>

#include "engine/base/Geometry.h"
#include "engine/desktop/DesktopSettings.h"

struct SDL_Window;

namespace petal {

// The remembered size when it is of the shape the launch asks for (taller than wide unless
// landscape), since the game picks its canvas from the window's shape; 0 by 0 otherwise.
Size rememberedWindowSize(const DesktopSettings& settings, bool landscape);

// The remembered top-left corner when a window of `size` there would show its title bar on a
// display now attached; false otherwise (a screen since unplugged), and the window is centred.
bool rememberedPosition(const DesktopSettings& settings, Size size, int& x, int& y);

// The window's present size and place into settings.
void rememberWindow(SDL_Window* window, DesktopSettings& settings);

// Sets the window's icon from a PNG; false with why when the picture cannot be read.
bool setWindowIcon(SDL_Window* window, const std::string& png, std::string& why);

}  // namespace petal
