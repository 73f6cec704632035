// Effect ids and what stopping them reaches, missing files, volumes and the journal.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/base/Journal.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "tests/support/TempDir.h"

namespace petal {
namespace {

// A mixer with few channels: like a real one, it hands out the lowest channel that is free,
// and a finished sound frees its channel.
class SmallMixer : public AudioBackend {
public:
    explicit SmallMixer(int channels) : busy_(channels, false) {}
    bool playMusic(const std::string& path, bool) override {
        music = path;
        return true;
    }
    void stopMusic() override { music.clear(); }
    void setMusicVolume(float v) override { musicVolumes.push_back(v); }
    int playEffect(const std::string& path, bool, float, float, float) override {
        if (path.find("broken") != std::string::npos) return -1;
        for (int c = 0; c < int(busy_.size()); ++c)
            if (!busy_[c]) {
                busy_[c] = true;
                return c;
            }
        return -1;
    }
    void stopChannel(int c) override {
        stopped.push_back(c);
        busy_[c] = false;
    }
    void stopAllChannels() override { busy_.assign(busy_.size(), false); }
    void setEffectsVolume(float) override {}
    bool channelPlaying(int c) const override { return busy_[c]; }
    double soundSeconds(const std::string& path) override {
        const auto it = lengths.find(std::filesystem::path(path).filename().string());
        return it == lengths.end() ? -1 : it->second;
    }
    void finish(int c) { busy_[c] = false; }  // the sound ran out

    std::map<std::string, double> lengths;  // by file name; others: unknown
    std::vector<float> musicVolumes;        // every volume the music was given
    std::string music;
    std::vector<int> stopped;

private:
    std::vector<bool> busy_;
};

class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        for (const char* f : {"tap.mp3", "voice.mp3", "line.mp3", "music.mp3", "broken.mp3"})
            assets.write(f, "x");
        files.addAssetDir(assets.path());
        auto backend = std::make_unique<SmallMixer>(1);
        mixer = backend.get();
        audio = std::make_unique<Audio>(std::move(backend), files, log, &journal);
    }
    testsupport::TempDir assets;
    FileUtils files;
    Log log;
    LogCapture captured{log};
    double now = 0;
    Journal journal{[this] { return now; }};
    SmallMixer* mixer = nullptr;
    std::unique_ptr<Audio> audio;

    // Runs the engine's frames of 1/60 s for `seconds`.
    void frames(double seconds) {
        for (int i = 0; i < int(std::lround(seconds * 60)); ++i) {
            now += 1.0 / 60;
            audio->update(1.0 / 60);
        }
    }
    std::vector<std::string> ducks() const {
        std::vector<std::string> out;
        for (const auto& e : journal.ofType("duck")) out.push_back(e.toJson());
        return out;
    }
};

TEST_F(AudioTest, StoppingAnOldIdNeverStopsTheNewerSoundOnItsChannel) {
    const unsigned first = audio->playEffect("tap.mp3");
    mixer->finish(0);
    const unsigned second = audio->playEffect("voice.mp3");  // same channel 0
    // The first id's sound has ended and channel 0 now plays voice.mp3; a stop that went by
    // channel alone would cut off the wrong sound.
    audio->stopEffect(first);
    EXPECT_TRUE(mixer->stopped.empty());
    EXPECT_TRUE(mixer->channelPlaying(0));
    audio->stopEffect(second);
    EXPECT_EQ(mixer->stopped, std::vector<int>{0});
    audio->stopEffect(second);  // twice: nothing more
    audio->stopEffect(0);       // "no effect yet"
    EXPECT_EQ(mixer->stopped, std::vector<int>{0});
}

TEST_F(AudioTest, IdsAreNeverZeroAndNeverRepeatWhateverHappensToTheSound) {
    std::set<unsigned> seen;
    for (int i = 0; i < 300; ++i) {
        // Three outcomes in turn: i = 0 plays, i = 1 finds no file, i = 2 finds the file but gets
        // -1 from the mixer.
        const char* file = i % 3 == 0 ? "tap.mp3" : i % 3 == 1 ? "missing.mp3" : "broken.mp3";
        const unsigned id = audio->playEffect(file);
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(seen.insert(id).second) << id;
        if (i % 7 == 0) audio->stopAllEffects();
        mixer->finish(0);
    }
    // A backend that never reuses a channel: finished effects are still forgotten.
    Audio silent(std::make_unique<NullAudioBackend>(), files, log, nullptr);
    // Nothing is stopped by hand here, so the count can stay within 65 after 300 plays only if
    // finished sounds are dropped along the way.
    for (int i = 0; i < 300; ++i) silent.playEffect("tap.mp3");
    EXPECT_LE(silent.trackedEffects(), 65u);
}

TEST_F(AudioTest, AMissingSoundPlaysNothingAndLogsOneLineNamingIt) {
    const unsigned id = audio->playEffect("nowhere.mp3");
    EXPECT_NE(id, 0u);
    EXPECT_FALSE(mixer->channelPlaying(0));
    EXPECT_EQ(captured.lines().size(), 1u);
    EXPECT_EQ(captured.count("nowhere.mp3"), 1u);
    // The id is valid but has no channel behind it, so the stop must not reach the mixer.
    audio->stopEffect(id);
    EXPECT_TRUE(mixer->stopped.empty());
    audio->playMusic("../music.mp3", true);  // refused like any name leaving the assets
    EXPECT_EQ(captured.count("../music.mp3"), 1u);
    EXPECT_EQ(mixer->music, "");
}

TEST_F(AudioTest, EveryCallIsJournalledAndVolumesStayInRange) {
    audio->playMusic("music.mp3", true);
    const unsigned id = audio->playEffect("tap.mp3", true);
    audio->stopEffect(id);
    audio->stopAllEffects();
    audio->setMusicVolume(1.1754944e-38f);
    // 3 is brought down to 1, and the journal's last line shows the value after that limit, not
    // the one asked for.
    audio->setEffectsVolume(3.f);
    EXPECT_EQ(mixer->music, assets.file("music.mp3"));
    EXPECT_EQ(audio->effectsVolume(), 1.f);
    std::string lines;
    for (const auto& e : journal.entries()) lines += e.toJson() + "\n";
    EXPECT_EQ(lines,
              "{\"t\":0,\"event\":\"music\",\"file\":\"music.mp3\",\"loop\":true}\n"
              "{\"t\":0,\"event\":\"sound\",\"file\":\"tap.mp3\",\"id\":1,\"loop\":true}\n"
              "{\"t\":0,\"event\":\"stop\",\"id\":1}\n"
              "{\"t\":0,\"event\":\"stop\",\"id\":\"all\"}\n"
              "{\"t\":0,\"event\":\"volume\",\"which\":\"music\",\"value\":1.1754944e-38}\n"
              "{\"t\":0,\"event\":\"volume\",\"which\":\"effects\",\"value\":1}\n");
}

const float kDucked = std::pow(10.f, Audio::kDuckDb / 20.f);  // 12 dB down: 0.251

TEST_F(AudioTest, SpeechLowersTheMusicSmoothlyWhileItPlaysAndBringsItBackAfter) {
    mixer->lengths["voice.mp3"] = 2.0;
    audio->playMusic("music.mp3", true);
    audio->setMusicVolume(0.5f);
    mixer->musicVolumes.clear();
    const unsigned id = audio->playSpeech("voice.mp3");
    EXPECT_TRUE(audio->speaking());
    frames(0.5);
    EXPECT_FLOAT_EQ(audio->musicDuck(), kDucked);
    EXPECT_FLOAT_EQ(mixer->musicVolumes.back(), 0.5f * kDucked);
    EXPECT_EQ(audio->musicVolume(), 0.5f);  // the game's own setting is untouched
    frames(1.5 + Audio::kDuckHoldSeconds + Audio::kDuckUpSeconds + 0.1);
    EXPECT_FALSE(audio->speaking());
    EXPECT_EQ(audio->musicDuck(), 1.f);
    EXPECT_EQ(mixer->musicVolumes.back(), 0.5f);
    EXPECT_EQ(ducks(), (std::vector<std::string>{"{\"t\":0,\"event\":\"duck\",\"music\":0.25118864,\"id\":" +
                                                     std::to_string(id) + "}",
                                                 "{\"t\":2.3,\"event\":\"duck\",\"music\":1}"}));
    // Down and up in small even steps, never past either end: no jump the ear hears as a click.
    const std::vector<float>& v = mixer->musicVolumes;
    ASSERT_GT(v.size(), 40u);
    for (size_t i = 1; i < v.size(); ++i) {
        const double stepDb = std::abs(20 * std::log10(v[i] / v[i - 1]));
        EXPECT_LE(stepDb, 1.4) << "frame " << i;
        EXPECT_GE(v[i], 0.5f * kDucked * 0.999f);
        EXPECT_LE(v[i], 0.5f);
    }
}

TEST_F(AudioTest, OverlappingLinesLowerTheMusicOnceAndItComesBackAfterTheLast) {
    auto backend = std::make_unique<SmallMixer>(4);
    SmallMixer* four = backend.get();
    four->lengths = {{"voice.mp3", 1.0}, {"line.mp3", 2.0}};
    audio = std::make_unique<Audio>(std::move(backend), files, log, &journal);
    audio->playSpeech("voice.mp3");
    frames(0.5);
    audio->playSpeech("line.mp3");  // ends at 2.5 s
    frames(1.0);
    audio->playSpeech("voice.mp3");  // the first again, 1.5-2.5 s
    frames(1.0 + Audio::kDuckHoldSeconds - 1.0 / 60);
    EXPECT_EQ(ducks().size(), 1u) << "still lowered within the hold after the last line";
    frames(2.0 / 60);
    EXPECT_EQ(ducks().size(), 2u);
    EXPECT_NE(ducks().back().find("\"t\":2.8"), std::string::npos) << ducks().back();
}

TEST_F(AudioTest, SpeechEndsWhenStoppedOrWhenItsChannelFallsQuietAndNothingDucksForSilence) {
    // Stopped by its id, and by stopping every effect.
    mixer->lengths["voice.mp3"] = 5.0;
    audio->stopEffect(audio->playSpeech("voice.mp3"));
    EXPECT_FALSE(audio->speaking());
    audio->playSpeech("voice.mp3");
    audio->stopAllEffects();
    EXPECT_FALSE(audio->speaking());
    // A length the backend cannot tell: the line lasts while its channel plays.
    audio->playSpeech("tap.mp3");
    frames(1.0);
    EXPECT_TRUE(audio->speaking());
    mixer->finish(0);
    frames(1.0 / 60);
    EXPECT_FALSE(audio->speaking());
    // A channel handed to a later effect ends the line that had it.
    audio->playSpeech("tap.mp3");
    mixer->finish(0);
    audio->playEffect("line.mp3");
    EXPECT_FALSE(audio->speaking());
    // A line that is missing, or does not decode, plays nothing and lowers nothing.
    frames(1.0);
    journal.clear();
    audio->playSpeech("nowhere.mp3");
    audio->playSpeech("broken.mp3");
    EXPECT_FALSE(audio->speaking());
    EXPECT_TRUE(ducks().empty());
}

TEST_F(AudioTest, TheSoundSwitchAndAPauseHoldUnderSpeech) {
    mixer->lengths["voice.mp3"] = 1.0;
    audio->playMusic("music.mp3", true);
    audio->setMusicVolume(1.1754944e-38f);  // sound off
    audio->playSpeech("voice.mp3");
    frames(0.5);
    EXPECT_LE(mixer->musicVolumes.back(), 1.1754944e-38f);
    audio->setMusicVolume(1.f);  // switched on mid-line: the music comes in lowered
    EXPECT_FLOAT_EQ(mixer->musicVolumes.back(), kDucked);
    // Paused, the line stands still: it is still heard once play resumes.
    audio->pauseAll();
    frames(3.0);
    EXPECT_TRUE(audio->speaking());
    audio->resumeAll();
    frames(0.6);
    EXPECT_FALSE(audio->speaking());
}

}  // namespace
}  // namespace petal
