#pragma once

namespace petal {

struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

// The game's application object. The platform creates it, then calls launch once the engine
// is ready, and enterBackground / returnToForeground as the window loses and regains focus.
class Application {
public:
    virtual ~Application() = default;
    virtual SurfaceAttributes surfaceAttributes() const { return {}; }
    virtual bool launch() = 0;
    virtual void enterBackground() {}
    virtual void returnToForeground() {}
    // The player's sound switch, which the desktop remembers from one run to the next: read
    // when the program closes, set just after launch.
    virtual bool soundSwitchOn() const { return true; }
    virtual void setSoundSwitch(bool on) { (void)on; }
};

}  // namespace petal
