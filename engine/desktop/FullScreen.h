#pragma once
// Full screen for the desktop window: the window manager's own when one runs; on a bare X server
// (no window manager, as under Xvfb) the window itself, made borderless and as large as its
// display, since nothing else would ever resize it.
struct SDL_Window;

namespace petal {

class FullScreen {
public:
    explicit FullScreen(SDL_Window* window) : window_(window) {}
    bool isOn() const;
    void toggle();

private:
    SDL_Window* window_;
    bool byHand_ = false;             // full screen made here, not by a window manager
    int windowed_[4] = {0, 0, 0, 0};  // x, y, w, h to come back to
};

}  // namespace petal
