/*
 * Runs the game in a headless session whose host and sound device write each recorded request into
 * one shared Recording. SetUp builds the Recording first, since both doubles keep a reference to
 * it, then the session, then the log capture on the session's engine; TearDown undoes them in
 * reverse. Tests drive the game through the session, and the finders answer from a fresh scene
 * dump or by filtering the recorded lists.
 */
#include "tests/game/GameFixture.h"

#include <algorithm>

#include "engine/core/Host.h"
#include "engine/scene/Node.h"
#include "game/app/GameApp.h"
#include "game/app/Globals.h"
#include "game/app/Layout.h"

namespace {
using gametest::Recording;
using gametest::SoundEvent;

// Keeps what follows the last slash, so "a/b/tap.mp3" becomes "tap.mp3"; a path without a slash
// comes back whole. Tests can then name a sound without its directory.
std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

class RecordingHost : public petal::Host {
public:
    explicit RecordingHost(Recording& r) : r_(r) {}
    bool callStatic(std::string_view method, std::string_view signature,
                    const std::vector<std::string>& args) override {
        // Recorded before the answer is chosen, so a call to a method the host claims not to have
        // still shows up in the list.
        r_.hostCalls.push_back({std::string(method), std::string(signature), args});
        // Read on each call, so a test can switch it midway and affect only later calls.
        return r_.hostHasMethods;
    }
    std::string_view name() const override { return "recording"; }

private:
    Recording& r_;
};

// Plays nothing; remembers every request. Channels are never reused.
class RecordingAudio : public petal::AudioBackend {
public:
    explicit RecordingAudio(Recording& r) : r_(r) {}
    bool playMusic(const std::string& path, bool loop) override {
        SoundEvent e{SoundEvent::Music, baseName(path)};
        e.loop = loop;
        r_.sounds.push_back(e);
        return true;
    }
    // Leaves no event, so a test cannot see music stopping in the recorded sounds.
    void stopMusic() override {}
    void setMusicVolume(float v) override { push(SoundEvent::MusicVolume, v); }
    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override {
        SoundEvent e{SoundEvent::Effect, baseName(path)};
        e.loop = loop;
        e.pitch = pitch;
        e.pan = pan;
        e.gain = gain;
        r_.sounds.push_back(e);
        // No sound ever runs out here: even an effect that doesn't loop counts as playing until
        // its channel or all channels are stopped.
        playing_.push_back(next_);
        // The first effect gets channel 0, the next 1. Stopping doesn't rewind the counter, so an
        // old number can't come to mean a newer sound.
        return next_++;
    }
    void stopChannel(int channel) override {
        // Recorded even when the channel is unknown or already stopped; the event doesn't carry
        // the channel number.
        r_.sounds.push_back({SoundEvent::StopEffect, ""});
        std::erase(playing_, channel);
    }
    void stopAllChannels() override {
        r_.sounds.push_back({SoundEvent::StopAll, ""});
        playing_.clear();
    }
    void setEffectsVolume(float v) override { push(SoundEvent::EffectsVolume, v); }
    bool channelPlaying(int channel) const override {
        return std::find(playing_.begin(), playing_.end(), channel) != playing_.end();
    }

private:
    void push(SoundEvent::Kind kind, float v) {
        SoundEvent e{kind, ""};
        e.volume = v;
        r_.sounds.push_back(e);
    }
    Recording& r_;
    std::vector<int> playing_;
    int next_ = 0;
};
}  // namespace

void GameFixture::resetGameGlobals() {
    Music = 1;
    whichLevel = 1;
    isIphone5 = false;
    SFX = 0;
    std::fill(std::begin(makeupMaintain), std::end(makeupMaintain), 0);
}

void GameFixture::SetUp() {
    resetGameGlobals();
    recording_ = std::make_unique<Recording>();
    petal::SessionOptions options;
    options.assetDirs = {ROSELUNE_TEST_ASSET_DIR};
    options.windowSize = window_;
    options.host = std::make_unique<RecordingHost>(*recording_);
    options.audio = std::make_unique<RecordingAudio>(*recording_);
    // The move leaves renderer_ null, so a fixture that wants to inspect its renderer later must
    // keep its own pointer to it.
    options.renderer = std::move(renderer_);
    session_ = std::make_unique<petal::HeadlessSession>(std::move(options));
    log_ = std::make_unique<petal::LogCapture>(engine().log());

    // As the launch leaves things: the tall layout and the canvas for the window's orientation.
    isIphone5 = true;
    fixDesignCanvas();
}

void GameFixture::TearDown() {
    // The capture is attached to the log of the session's engine, so it goes before the session;
    // the Recording goes last because the host and audio refer to it.
    log_.reset();
    session_.reset();
    recording_.reset();
    resetGameGlobals();
}

void GameFixture::startLevel(std::unique_ptr<petal::Scene> scene) { session_->startScene(std::move(scene)); }

void GameFixture::startApp() { session_->startApp(std::make_unique<GameApp>()); }

void GameFixture::tapNode(const std::string& texture) {
    for (const petal::NodeInfo& n : nodesWithTexture(texture)) {
        if (!n.visible) continue;
        tap(n.box.midX(), n.box.midY());
        return;
    }
    // A non-fatal failure: the test carries on without the tap.
    ADD_FAILURE() << "no visible node shows " << texture;
}

std::vector<petal::NodeInfo> GameFixture::nodesWithTexture(const std::string& texture) const {
    std::vector<petal::NodeInfo> found;
    for (const petal::NodeInfo& n : dump())
        if (n.texture == texture) found.push_back(n);
    return found;
}

// Takes the first match in dump order even if it is hidden, unlike tapNode, which skips invisible
// nodes.
std::optional<petal::NodeInfo> GameFixture::findTexture(const std::string& texture) const {
    for (const petal::NodeInfo& n : dump())
        if (n.texture == texture) return n;
    return std::nullopt;
}

std::string GameFixture::screenName() const {
    petal::Scene* scene = runningScene();
    if (!scene || scene->children().empty()) return "";
    return scene->children().front()->typeName();
}

std::vector<std::string> GameFixture::effectsPlayed() const {
    std::vector<std::string> files;
    for (const SoundEvent& e : recording_->sounds)
        if (e.kind == SoundEvent::Effect) files.push_back(e.file);
    return files;
}

size_t GameFixture::effectCount(const std::string& file) const {
    const auto files = effectsPlayed();
    return static_cast<size_t>(std::count(files.begin(), files.end(), file));
}

std::vector<std::string> GameFixture::hostMethods() const {
    std::vector<std::string> methods;
    for (const gametest::HostCall& c : recording_->hostCalls) methods.push_back(c.method);
    return methods;
}

size_t GameFixture::hostCallCount(const std::string& method) const {
    const auto methods = hostMethods();
    return static_cast<size_t>(std::count(methods.begin(), methods.end(), method));
}

// Empties the lists only: hostHasMethods, the playing channels and the channel numbering carry on
// as they were.
void GameFixture::clearRecords() {
    recording_->hostCalls.clear();
    recording_->sounds.clear();
    log_->clear();
}
