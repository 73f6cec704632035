#include "engine/desktop/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace petal {

namespace {
constexpr int kChannels = 32;

int level(float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::create(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error) *error = std::string("cannot open the audio device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    b->gains_.assign(size_t(Mix_AllocateChannels(kChannels)), 1.f);
    return b;
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, d] : chunks_) Mix_FreeChunk(d.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::playMusic(const std::string& path, bool loop) {
    Mix_Music* next = Mix_LoadMUS(path.c_str());
    if (!next) return false;
    stopMusic();
    music_ = next;
    Mix_VolumeMusic(level(musicVolume_));
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) {
        stopMusic();
        return false;
    }
    return true;
}

void SdlAudioBackend::stopMusic() {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
}

void SdlAudioBackend::setMusicVolume(float v) {
    musicVolume_ = std::clamp(v, 0.f, 1.f);
    Mix_VolumeMusic(level(musicVolume_));
}

Mix_Chunk* SdlAudioBackend::chunk(const std::string& path) {
    ++plays_;
    if (auto it = chunks_.find(path); it != chunks_.end()) {
        it->second.lastPlayed = plays_;
        return it->second.chunk;
    }
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) return nullptr;  // failures are not kept: the engine reports them and moves on
    chunks_[path] = Decoded{c, plays_};
    trimDecoded(c);
    return c;
}

bool SdlAudioBackend::inUse(const Mix_Chunk* c) const {
    for (int ch = 0; ch < int(gains_.size()); ++ch)
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == c) return true;
    return false;
}

size_t SdlAudioBackend::decodedBytes() const {
    size_t n = 0;
    for (const auto& [path, d] : chunks_) n += d.chunk->alen;
    return n;
}

// A session's effects decoded are several megabytes of samples; the scenes left behind do not
// play theirs again soon, so only the recent ones stay.
void SdlAudioBackend::trimDecoded(const Mix_Chunk* keep) {
    size_t total = decodedBytes();
    while (total > decodedBudget_) {
        auto oldest = chunks_.end();
        for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
            const Decoded& d = it->second;
            if (d.chunk == keep || inUse(d.chunk)) continue;
            if (oldest == chunks_.end() || d.lastPlayed < oldest->second.lastPlayed) oldest = it;
        }
        if (oldest == chunks_.end()) return;  // the rest are playing
        total -= oldest->second.chunk->alen;
        Mix_FreeChunk(oldest->second.chunk);
        chunks_.erase(oldest);
    }
}

int SdlAudioBackend::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    (void)pitch;  // the mixer plays at the recorded pitch
    Mix_Chunk* c = chunk(path);
    if (!c) return -1;
    const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) return -1;
    if (size_t(channel) >= gains_.size()) gains_.resize(size_t(channel) + 1, 1.f);
    gains_[size_t(channel)] = std::clamp(gain, 0.f, 1.f);
    Mix_Volume(channel, level(gains_[size_t(channel)] * effectsVolume_));
    // pan -1 (left) .. 1 (right); the louder side stays at full level.
    const float p = std::clamp(pan, -1.f, 1.f);
    const int left = int(std::lround(255.f * std::min(1.f, 1.f - p)));
    const int right = int(std::lround(255.f * std::min(1.f, 1.f + p)));
    Mix_SetPanning(channel, uint8_t(left), uint8_t(right));
    return channel;
}

void SdlAudioBackend::stopChannel(int channel) {
    if (channel >= 0 && channel < int(gains_.size())) Mix_HaltChannel(channel);
}

void SdlAudioBackend::stopAllChannels() { Mix_HaltChannel(-1); }

void SdlAudioBackend::setEffectsVolume(float v) {
    effectsVolume_ = std::clamp(v, 0.f, 1.f);
    for (size_t ch = 0; ch < gains_.size(); ++ch) Mix_Volume(int(ch), level(gains_[ch] * effectsVolume_));
}

bool SdlAudioBackend::channelPlaying(int channel) const {
    return channel >= 0 && channel < int(gains_.size()) && Mix_Playing(channel) != 0;
}

double SdlAudioBackend::soundSeconds(const std::string& path) {
    const auto it = chunks_.find(path);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (it == chunks_.end() || !Mix_QuerySpec(&rate, &format, &channels)) return -1;
    return double(it->second.chunk->alen) / (double(rate) * channels * (SDL_AUDIO_BITSIZE(format) / 8));
}

void SdlAudioBackend::pauseAll() {
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlAudioBackend::resumeAll() {
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

bool SdlAudioBackend::musicPlaying() const { return Mix_PlayingMusic() != 0; }

int SdlAudioBackend::channelVolume(int channel) const { return Mix_Volume(channel, -1); }

int SdlAudioBackend::musicVolumeLevel() const { return Mix_VolumeMusic(-1); }

}  // namespace petal
