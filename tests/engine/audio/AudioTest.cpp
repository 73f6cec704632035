// Effect ids and what stopping them reaches, missing files, volumes and the journal.
#include <gtest/gtest.h>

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
    // All channels start free, and their number stays fixed for the mixer's life.
    explicit SmallMixer(int channels) : busy_(channels, false) {}
    bool playMusic(const std::string& path, bool) override {
        music = path;
        return true;
    }
    void stopMusic() override { music.clear(); }
    void setMusicVolume(float) override {}
    // Returns -1 for a path containing "broken" before any channel is touched, and also when every
    // channel is busy. With one channel, a second sound started while the first still plays gets
    // -1.
    int playEffect(const std::string& path, bool, float, float, float) override {
        if (path.find("broken") != std::string::npos) return -1;
        for (int c = 0; c < int(busy_.size()); ++c)
            if (!busy_[c]) {
                busy_[c] = true;
                return c;
            }
        return -1;
    }
    // Records the call as well as freeing the channel, so a test can tell a stop that came through
    // here from a sound that merely ended. The index is not checked, so c must be a channel that
    // playEffect handed out.
    void stopChannel(int c) override {
        stopped.push_back(c);
        busy_[c] = false;
    }
    void stopAllChannels() override { busy_.assign(busy_.size(), false); }
    void setEffectsVolume(float) override {}
    bool channelPlaying(int c) const override { return busy_[c]; }
    void finish(int c) { busy_[c] = false; }  // the sound ran out

    std::string music;
    std::vector<int> stopped;

private:
    std::vector<bool> busy_;
};

class AudioTest : public ::testing::Test {
protected:
    // broken.mp3 is written like the others so that it is found on disk and fails only in the
    // mixer, while missing.mp3 and nowhere.mp3 are left out on purpose.
    AudioTest() {
        for (const char* f : {"tap.mp3", "voice.mp3", "music.mp3", "broken.mp3"}) assets.write(f, "x");
        files.addAssetDir(assets.path());
        auto backend = std::make_unique<SmallMixer>(1);
        // Taken before the move, since backend is empty afterwards; the pointer holds as long as
        // audio owns the mixer.
        mixer = backend.get();
        audio = std::make_unique<Audio>(std::move(backend), files, log, &journal);
    }
    // The order matters: audio is declared last and so destroyed first, while the files, log and
    // journal it was given still stand.
    testsupport::TempDir assets;
    FileUtils files;
    Log log;
    LogCapture captured{log};
    // A clock fixed at zero gives every entry "t":0, so the journal text can be compared whole.
    Journal journal{[] { return 0.0; }};
    SmallMixer* mixer = nullptr;
    std::unique_ptr<Audio> audio;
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

}  // namespace
}  // namespace petal
