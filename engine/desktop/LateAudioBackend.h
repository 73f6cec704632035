#pragma once
// Audio whose device is opened only once the window shows its first frame: opening it (the
// driver probing its servers and cards) would otherwise hold the first frame back. Until then
// it remembers the music and volumes asked for and hands them to the device when it opens;
// effects asked for before that are not played.
#include <memory>
#include <string>

#include "engine/audio/Audio.h"

namespace petal {

class LateAudioBackend : public AudioBackend {
public:
    // Opens the SDL device (once); with none, sound stays silent. Returns what went wrong, or "".
    std::string open();
    bool opened() const { return real_ != nullptr; }
    // The music asked for before the device opened, when the device then could not play it
    // (the caller logs it as the audio front would have); "" otherwise.
    const std::string& refusedMusic() const { return refusedMusic_; }

    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void setMusicVolume(float v) override;
    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopChannel(int channel) override;
    void stopAllChannels() override;
    void setEffectsVolume(float v) override;
    bool channelPlaying(int channel) const override;
    double soundSeconds(const std::string& path) override;
    void pauseAll() override;
    void resumeAll() override;

private:
    std::unique_ptr<AudioBackend> real_;
    std::string music_;  // "" when none
    std::string refusedMusic_;
    bool loop_ = false, paused_ = false;
    float musicVolume_ = 1.f, effectsVolume_ = 1.f;
};

}  // namespace petal
