#pragma once
// Sound through SDL_mixer: looped music with a volume, effects on mixer channels with loop, pan
// and gain. A channel is handed out again only by a later playEffect, as the engine expects.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace petal {

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the audio device (SDL's audio driver decides which); null and *error set when
    // there is none, so the caller can fall back to silence.
    static std::unique_ptr<SdlAudioBackend> create(std::string* error = nullptr);
    ~SdlAudioBackend() override;

    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void setMusicVolume(float v) override;
    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopChannel(int channel) override;
    void stopAllChannels() override;
    void setEffectsVolume(float v) override;
    bool channelPlaying(int channel) const override;
    double soundSeconds(const std::string& path) override;  // of a decoded effect, else -1
    void pauseAll() override;
    void resumeAll() override;

    bool musicPlaying() const;
    // Decoded effects are kept for replay up to `bytes` of samples; past that the least recently
    // played ones that no channel plays are freed (and decoded again when played).
    void setDecodedBudget(size_t bytes) { decodedBudget_ = bytes; }
    size_t decodedBytes() const;
    int channelVolume(int channel) const;  // 0..128, as the mixer holds it
    int musicVolumeLevel() const;          // 0..128

private:
    SdlAudioBackend() = default;
    struct Decoded {
        Mix_Chunk* chunk = nullptr;
        uint64_t lastPlayed = 0;  // in plays since the start
    };
    Mix_Chunk* chunk(const std::string& path);
    bool inUse(const Mix_Chunk* c) const;
    void trimDecoded(const Mix_Chunk* keep);

    Mix_Music* music_ = nullptr;
    float musicVolume_ = 1.f, effectsVolume_ = 1.f;
    std::unordered_map<std::string, Decoded> chunks_;  // decoded effects by path
    uint64_t plays_ = 0;
    // The taps and sparkles every scene plays stay decoded; a voice line (250-650 KB as the
    // device plays it) is mostly heard once, and a loop of 1.4 MB is kept while it plays.
    size_t decodedBudget_ = size_t(1536) << 10;  // 1.5 MB
    std::vector<float> gains_;                   // per channel, for volume changes
};

}  // namespace petal
