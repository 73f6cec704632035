#pragma once
// The dots per inch an X11 screen declares, for sizing the window on dense screens: the desktop's
// own font setting (Xft.dpi, what a desktop scaled to 200 % sets) when there is one, else the
// screen's size in pixels over its size in millimetres. 0 when no X display answers.
namespace petal {

float x11ScreenDpi();

}  // namespace petal
