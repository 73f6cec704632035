/*
 * Turns requests made by asset name into backend calls. Play, stop and volume requests go to the
 * journal first, when there is one, so those that then fail are recorded too. Running effects live
 * in two maps that mirror each other, id to channel and channel to id, and whatever changes one
 * must change the other. Finished effects stay in both until a stop, a reuse of their channel or a
 * sweep removes them.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/base/Journal.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace petal {

namespace {

constexpr size_t kSweepThreshold = 64;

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
    // The clamped value is journalled: a request for 1.5 is recorded as 1.
    if (journal_)
        journal_->record("volume", {{"which", "\"music\""}, {"value", Journal::numberFloat(musicVolume_)}});
    backend_->setMusicVolume(musicVolume_);
}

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
    if (auto old = owners_.find(channel); old != owners_.end()) channels_.erase(old->second);
    owners_[channel] = id;
    channels_[id] = channel;
    // With 64 as the limit, the 65th tracked effect triggers a sweep.
    if (channels_.size() > kSweepThreshold) forgetFinished();
    return id;
}

void Audio::stopEffect(unsigned id) {
    if (journal_) journal_->record("stop", {{"id", std::to_string(id)}});
    auto it = channels_.find(id);
    // Unknown ids end here: effects that failed to start, were already stopped or have been
    // forgotten.
    if (it == channels_.end()) return;
    const int channel = it->second;
    channels_.erase(it);
    owners_.erase(channel);
    backend_->stopChannel(channel);
}

void Audio::stopAllEffects() {
    if (journal_) journal_->record("stop", {{"id", "\"all\""}});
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

void Audio::pauseAll() { backend_->pauseAll(); }
void Audio::resumeAll() { backend_->resumeAll(); }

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
