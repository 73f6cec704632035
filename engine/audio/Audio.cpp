#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Journal.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace petal {

namespace {

constexpr size_t kSweepThreshold = 64;
// The clock adds up frames of 1/60 s, which binary fractions never hit exactly.
constexpr double kClockSlack = 1e-9;

float clampVolume(float v) { return std::clamp(v, 0.f, 1.f); }

}  // namespace

// A null backend is replaced by the silent one, so backend_ can be used without a check; journal
// may be null and is tested before each use.
Audio::Audio(std::unique_ptr<AudioBackend> backend, FileUtils& files, Log& log, Journal* journal)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()),
      files_(files),
      log_(log),
      journal_(journal) {}

void Audio::playMusic(const std::string& file, bool loop) {
    if (journal_)
        journal_->record("music", {{"file", Journal::quote(file)}, {"loop", Journal::boolean(loop)}});
    // Set before the lookup, so currentMusic() names the last request even when nothing could be
    // played.
    music_ = file;
    const std::string path = files_.assetPath(file);
    if (path.empty()) {
        backend_->stopMusic();  // the request replaces whatever played before
        log_.write("audio", "missing sound " + file);
        return;
    }
    if (!backend_->playMusic(path, loop)) log_.write("audio", "cannot play " + file);
}

void Audio::stopMusic() {
    if (journal_) journal_->record("music", {{"file", "null"}, {"loop", "false"}});
    music_.clear();
    backend_->stopMusic();
}

void Audio::setMusicVolume(float v) {
    musicVolume_ = clampVolume(v);
    if (journal_)
        journal_->record("volume", {{"which", "\"music\""}, {"value", Journal::numberFloat(musicVolume_)}});
    applyMusicVolume();
}

void Audio::applyMusicVolume() { backend_->setMusicVolume(musicVolume_ * duck_); }

unsigned Audio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    unsigned id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;  // after four billion effects; 0 stays "no effect"
    if (journal_)
        journal_->record(
            "sound",
            {{"file", Journal::quote(file)}, {"id", std::to_string(id)}, {"loop", Journal::boolean(loop)}});
    const std::string path = files_.assetPath(file);
    if (path.empty()) {
        log_.write("audio", "missing sound " + file);
        return id;
    }
    const int channel = backend_->playEffect(path, loop, pitch, pan, gain);
    if (channel < 0) {
        log_.write("audio", "cannot play " + file);
        return id;
    }
    // The channel now belongs to this effect; whichever effect had it before is over.
    if (auto old = owners_.find(channel); old != owners_.end()) {
        channels_.erase(old->second);
        std::erase_if(speech_, [&](const Speech& s) { return s.id == old->second; });
    }
    owners_[channel] = id;
    channels_[id] = channel;
    if (channels_.size() > kSweepThreshold) forgetFinished();
    return id;
}

unsigned Audio::playSpeech(const std::string& file, float gain) {
    const unsigned id = playEffect(file, false, 1.f, 0.f, gain);
    const auto channel = channels_.find(id);
    if (channel == channels_.end()) return id;  // nothing plays, so nothing to speak over
    const double seconds = backend_->soundSeconds(files_.assetPath(file));
    speech_.push_back({id, channel->second, seconds >= 0 ? clock_ + seconds : -1});
    quietSince_ = -1;
    if (!ducked_) {
        ducked_ = true;
        if (journal_)
            journal_->record("duck", {{"music", Journal::numberFloat(std::pow(10.f, kDuckDb / 20.f))},
                                      {"id", std::to_string(id)}});
    }
    return id;
}

void Audio::speechEnded() {
    if (speech_.empty() && quietSince_ < 0) quietSince_ = clock_;
}

void Audio::update(double dt) {
    if (!paused_) clock_ += dt;
    // Speech that ran out: by its length when the backend knows it, else by its channel.
    std::erase_if(speech_, [&](const Speech& s) {
        if (s.endsAt >= 0) return clock_ + kClockSlack >= s.endsAt;
        return !paused_ && !backend_->channelPlaying(s.channel);
    });
    speechEnded();
    if (ducked_ && speech_.empty() && clock_ - quietSince_ + kClockSlack >= kDuckHoldSeconds) {
        ducked_ = false;
        if (journal_) journal_->record("duck", {{"music", "1"}});
    }
    // The ramp, even in dB so the ear hears it move evenly.
    const float target = ducked_ ? kDuckDb : 0.f;
    const float step = float(dt * -kDuckDb / (ducked_ ? kDuckDownSeconds : kDuckUpSeconds));
    const float next = duckDb_ > target ? std::max(target, duckDb_ - step) : std::min(target, duckDb_ + step);
    if (next == duckDb_) return;
    duckDb_ = next;
    duck_ = duckDb_ == 0.f ? 1.f : std::pow(10.f, duckDb_ / 20.f);
    applyMusicVolume();
}

void Audio::stopEffect(unsigned id) {
    if (journal_) journal_->record("stop", {{"id", std::to_string(id)}});
    if (std::erase_if(speech_, [id](const Speech& s) { return s.id == id; })) speechEnded();
    auto it = channels_.find(id);
    if (it == channels_.end()) return;
    const int channel = it->second;
    channels_.erase(it);
    owners_.erase(channel);
    backend_->stopChannel(channel);
}

void Audio::stopAllEffects() {
    if (journal_) journal_->record("stop", {{"id", "\"all\""}});
    speech_.clear();
    speechEnded();
    channels_.clear();
    owners_.clear();
    backend_->stopAllChannels();
}

void Audio::setEffectsVolume(float v) {
    effectsVolume_ = clampVolume(v);
    if (journal_)
        journal_->record("volume",
                         {{"which", "\"effects\""}, {"value", Journal::numberFloat(effectsVolume_)}});
    backend_->setEffectsVolume(effectsVolume_);
}

void Audio::pauseAll() {
    paused_ = true;
    backend_->pauseAll();
}

void Audio::resumeAll() {
    paused_ = false;
    backend_->resumeAll();
}

// Drops from both maps the effects whose channel no longer plays; erase() returns the next
// iterator, which keeps the walk valid.
void Audio::forgetFinished() {
    for (auto it = owners_.begin(); it != owners_.end();) {
        if (backend_->channelPlaying(it->first)) {
            ++it;
        } else {
            channels_.erase(it->second);
            it = owners_.erase(it);
        }
    }
}

}  // namespace petal
