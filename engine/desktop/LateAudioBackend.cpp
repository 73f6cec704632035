#include "engine/desktop/LateAudioBackend.h"

#include "engine/desktop/SdlAudioBackend.h"

namespace petal {

std::string LateAudioBackend::open() {
    if (real_) return {};
    std::string error;
    real_ = SdlAudioBackend::create(&error);
    if (!real_) real_ = std::make_unique<NullAudioBackend>();
    real_->setMusicVolume(musicVolume_);
    real_->setEffectsVolume(effectsVolume_);
    if (!music_.empty() && !real_->playMusic(music_, loop_)) refusedMusic_ = music_;
    if (paused_) real_->pauseAll();
    return error;
}

bool LateAudioBackend::playMusic(const std::string& path, bool loop) {
    if (real_) return real_->playMusic(path, loop);
    music_ = path;
    loop_ = loop;
    return true;
}

void LateAudioBackend::stopMusic() {
    if (real_) return real_->stopMusic();
    music_.clear();
}

void LateAudioBackend::setMusicVolume(float v) {
    musicVolume_ = v;
    if (real_) real_->setMusicVolume(v);
}

int LateAudioBackend::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    return real_ ? real_->playEffect(path, loop, pitch, pan, gain) : -1;
}

void LateAudioBackend::stopChannel(int channel) {
    if (real_) real_->stopChannel(channel);
}

void LateAudioBackend::stopAllChannels() {
    if (real_) real_->stopAllChannels();
}

void LateAudioBackend::setEffectsVolume(float v) {
    effectsVolume_ = v;
    if (real_) real_->setEffectsVolume(v);
}

bool LateAudioBackend::channelPlaying(int channel) const { return real_ && real_->channelPlaying(channel); }

double LateAudioBackend::soundSeconds(const std::string& path) {
    return real_ ? real_->soundSeconds(path) : -1;
}

void LateAudioBackend::pauseAll() {
    paused_ = true;
    if (real_) real_->pauseAll();
}

void LateAudioBackend::resumeAll() {
    paused_ = false;
    if (real_) real_->resumeAll();
}

}  // namespace petal
