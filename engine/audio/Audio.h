#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace petal {

class Journal;
class Log;
class FileUtils;

// What a sound device does. Channels are the backend's own handles; the engine maps its
// effect ids onto them. A backend may hand a channel out again only from a later playEffect
// call (never on its own), so the engine always knows which of its effects owns a channel and
// never stops a newer sound through an old id.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // False (and nothing plays) when the file is missing or cannot be decoded.
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float v) = 0;
    // `path` is a full path that exists. Returns a channel handle >= 0, or -1 when nothing
    // plays (undecodable file, no free channel).
    virtual int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopChannel(int channel) = 0;
    virtual void stopAllChannels() = 0;  // every effect; music keeps playing
    virtual void setEffectsVolume(float v) = 0;
    // Whether the channel still plays the effect last started on it (false once it finished or
    // was stopped). The engine uses it to forget finished effects; it is never required for
    // correctness of stopEffect.
    virtual bool channelPlaying(int channel) const = 0;
    virtual void pauseAll() {}
    virtual void resumeAll() {}
};

// Silent backend that accepts every existing file; channels are never reused.
class NullAudioBackend : public AudioBackend {
public:
    bool playMusic(const std::string&, bool) override { return true; }
    void stopMusic() override {}
    void setMusicVolume(float) override {}
    int playEffect(const std::string&, bool, float, float, float) override { return next_++; }
    void stopChannel(int) override {}
    void stopAllChannels() override {}
    void setEffectsVolume(float) override {}
    bool channelPlaying(int) const override { return false; }

private:
    int next_ = 0;
};

// The engine's audio: music and effects by asset name. Effect ids are never 0 and never
// reused in a process, so stopping an old id never stops a newer sound. Every call is
// journalled. A missing or undecodable sound plays nothing and logs one line naming it; its
// playEffect still returns a fresh id (which stops nothing), so callers that keep ids to stop
// them later need no special case. Volumes are clamped to [0, 1].
class Audio {
public:
    Audio(std::unique_ptr<AudioBackend> backend, FileUtils& files, Log& log, Journal* journal);
    void playMusic(const std::string& file, bool loop);
    void stopMusic();
    void setMusicVolume(float v);
    float musicVolume() const { return musicVolume_; }
    const std::string& currentMusic() const { return music_; }
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.f, float pan = 0.f,
                        float gain = 1.f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void setEffectsVolume(float v);
    float effectsVolume() const { return effectsVolume_; }
    void pauseAll();
    void resumeAll();
    AudioBackend& backend() { return *backend_; }
    // Effects the engine still believes are playing (finished ones are forgotten lazily).
    size_t trackedEffects() const { return channels_.size(); }

private:
    void forgetFinished();

    std::unique_ptr<AudioBackend> backend_;
    FileUtils& files_;
    Log& log_;
    Journal* journal_;
    std::string music_;
    float musicVolume_ = 1.f, effectsVolume_ = 1.f;
    unsigned nextId_ = 1;
    std::unordered_map<unsigned, int> channels_;  // live effect id -> backend channel
    std::unordered_map<int, unsigned> owners_;    // backend channel -> effect last started on it
};

}  // namespace petal
