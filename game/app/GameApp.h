#pragma once
#include "engine/core/Application.h"

// The application object: fixes the drawing surface and the design canvas at launch, resets
// the advert keys, starts the music and shows the splash; mutes and restores the sound as the
// host goes to the background and comes back.
class GameApp : public petal::Application {
public:
    petal::SurfaceAttributes surfaceAttributes() const override;
    bool launch() override;
    void enterBackground() override;
    void returnToForeground() override;
    // The sound switch is `Music`; the desktop restores the player's last choice after launch.
    bool soundSwitchOn() const override;
    void setSoundSwitch(bool on) override;
};
