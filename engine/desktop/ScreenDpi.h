#pragma once
// The dots per inch an X11 screen declares, for sizing the window on dense screens: the desktop's
// own font setting (Xft.dpi, what a desktop scaled to 200 % sets) when there is one, else the
// screen's size in pixels over its size in millimetres. 0 when no X display answers. Kept apart
// from the window-size arithmetic, which the headless launcher uses without SDL.
#include "engine/desktop/WindowSize.h"

namespace petal {

float x11ScreenDpi();

// The screen SDL reports for the display `index` (video must be up), its density from its dpi.
ScreenArea queryScreen(int index);

}  // namespace petal
