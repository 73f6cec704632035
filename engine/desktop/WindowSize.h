#pragma once
// Every size the desktop window takes at start, in one place: the default (the application's
// shape at the screen's density, fitted to its usable area), a size asked for (--window, or one
// remembered from an earlier run) capped to the display, and the smallest size the window may
// be resized to. The headless runner's picture size goes through the same shape and cap. Plain
// arithmetic: what the screen offers is asked of SDL in ScreenDpi.h.
#include "engine/base/Geometry.h"

namespace petal {

struct AppInfo;
struct LaunchOptions;

// What the screen the window opens on offers, in window points.
struct ScreenArea {
    Size usable;          // the display less its panels and docks; 0 x 0: unknown
    Size display;         // the whole display; 0 x 0: unknown
    float density = 1.f;  // window points the screen wants for one point of the shape (its dpi / 96)
};

struct WindowSizes {
    Size size;
    Size minimum;
};

// The window's shape before fitting: the application's portrait shape, turned for --landscape
// (the canvas itself when the application names none).
Size defaultWindowSize(const LaunchOptions& options, const AppInfo& info);

// The size a window of `shape` opens at on `screen`: `asked` when given (width > 0), at least the
// minimum and at most the display, keeping its proportions so its orientation stays; otherwise
// the shape at the screen's density, scaled down to fit the usable area with room for the
// window's frame. The minimum shows the shape at half its size (the buttons stay big enough to
// touch), and no more than the usable area.
WindowSizes chooseWindowSize(Size shape, Size asked, const ScreenArea& screen);

// `size` scaled down, proportions kept, so that neither side exceeds `limit` (no change when it
// fits; a limit of 0 x 0 is no limit).
Size capKeepingShape(Size size, Size limit);

}  // namespace petal
