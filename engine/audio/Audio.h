#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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
    // How long the sound at `path` plays, in seconds, or a negative number when the backend
    // cannot tell (speech then lowers the music for as long as its channel plays).
    virtual double soundSeconds(const std::string& path) {
        (void)path;
        return -1;
    }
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
//
// Speech over music: an effect played as speech lowers the music by 12 dB while it plays, and
// the music comes back after it. Both moves are short ramps (down in 0.15 s, up in 0.6 s after
// a 0.3 s hold, so lines close together do not pump it), so the music never clicks. The
// music volume the game sets stays its own (musicVolume()); the backend hears it times the
// lowering. The journal records each move as a "duck" entry with the music's new factor.
class Audio {
public:
    static constexpr float kDuckDb = -12.f;
    static constexpr double kDuckDownSeconds = 0.15, kDuckHoldSeconds = 0.3, kDuckUpSeconds = 0.6;

    Audio(std::unique_ptr<AudioBackend> backend, FileUtils& files, Log& log, Journal* journal);
    void playMusic(const std::string& file, bool loop);
    void stopMusic();
    void setMusicVolume(float v);
    float musicVolume() const { return musicVolume_; }
    const std::string& currentMusic() const { return music_; }
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.f, float pan = 0.f,
                        float gain = 1.f);
    // Played as playEffect (once, pitch 1, pan 0) and marked as speech.
    unsigned playSpeech(const std::string& file, float gain = 1.f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void setEffectsVolume(float v);
    float effectsVolume() const { return effectsVolume_; }
    void pauseAll();
    void resumeAll();
    // Advances the audio's own clock by dt seconds: ends the speech whose sound has run out and
    // moves the music's lowering. The engine calls it every frame, paused or not (the music
    // plays on in the background); while pauseAll holds, speech stands still.
    void update(double dt);
    // The factor the music is lowered by now: 1 when no speech plays, 10^(-12/20) under speech.
    float musicDuck() const { return duck_; }
    bool speaking() const { return !speech_.empty(); }
    AudioBackend& backend() { return *backend_; }
    // Effects the engine still believes are playing (finished ones are forgotten lazily).
    size_t trackedEffects() const { return channels_.size(); }

private:
    struct Speech {
        unsigned id;
        int channel;
        double endsAt;  // on the audio clock; negative: while its channel plays
    };
    void forgetFinished();
    void applyMusicVolume();
    void speechEnded();

    double clock_ = 0;
    bool paused_ = false;
    std::vector<Speech> speech_;
    float duckDb_ = 0.f, duck_ = 1.f;
    double quietSince_ = -1;  // when the last speech ended; -1 while one plays or none did
    bool ducked_ = false;     // what the journal last said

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
