// SDL_mixer on SDL's dummy audio driver: MP3 music and effects, ids, channel reuse, volumes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/desktop/SdlAudioBackend.h"
#include "engine/platform/HeadlessSession.h"
#include "engine/platform/SilentTimedAudio.h"
#include "tests/support/TempDir.h"

namespace petal {
namespace {

// Tiny MP3 files made for the test with sox; the asset pack's click stands in when sox is missing.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The chain stops at the first tone that fails, so a failure can leave some of the three
        // files already made.
        const bool made = tone("short.mp3", 0.1) && tone("long.mp3", 3.0) && tone("music.mp3", 1.0);
        if (!made) {
            const std::string click = ROSELUNE_TEST_ASSET_DIR "/TapButton.mp3";
            // The skip returns from SetUp before backend_ is created; gtest then leaves the test
            // body out, so no test meets the null pointer.
            if (!std::filesystem::exists(click)) GTEST_SKIP() << "neither sox nor the asset pack is here";
            // All three names are replaced, and overwriting is needed because a tone made before
            // the failure may already hold its name.
            for (const char* name : {"short.mp3", "long.mp3", "music.mp3"})
                std::filesystem::copy_file(click, dir_.file(name),
                                           std::filesystem::copy_options::overwrite_existing);
        }
        // This file exists and can be read, so playing it fails at decoding, unlike a name that is
        // absent from the directory.
        dir_.write("bad.mp3", "this is no sound at all, just words in a file with a sound's name\n");
        std::string error;
        backend_ = SdlAudioBackend::create(&error);
        ASSERT_TRUE(backend_) << error;
    }

    bool tone(const std::string& name, double seconds) {
        // The quotes keep a path with spaces in one piece for the shell. With stderr dropped, a
        // missing sox shows only as a nonzero status, which tone() turns into false.
        const std::string cmd = "sox -q -n -r 22050 -c 1 '" + dir_.file(name) + "' synth " +
                                std::to_string(seconds) + " sine 440 2>/dev/null";
        return std::system(cmd.c_str()) == 0 && std::filesystem::exists(dir_.file(name));
    }

    // Waits (real time: the dummy driver plays at the device's pace) until the channel is quiet.
    bool waitUntilQuiet(int channel, int maxMs = 3000) {
        // Counts the requested delays, not a clock: 3000 ms makes at most 300 polls, and the real
        // wait can run somewhat longer.
        for (int t = 0; t < maxMs; t += 10) {
            if (!backend_->channelPlaying(channel)) return true;
            SDL_Delay(10);
        }
        return false;
    }

    // Declared before backend_, so it is destroyed after it: the sound files outlive a backend
    // still owned by the fixture.
    testsupport::TempDir dir_;
    std::unique_ptr<SdlAudioBackend> backend_;
};

TEST_F(SdlAudioTest, Mp3MusicAndEffectsPlay) {
    EXPECT_TRUE(backend_->playMusic(dir_.file("music.mp3"), true));
    EXPECT_TRUE(backend_->musicPlaying());
    const int channel = backend_->playEffect(dir_.file("long.mp3"), false, 1.f, 0.f, 1.f);
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(backend_->channelPlaying(channel));
    backend_->stopAllChannels();
    EXPECT_FALSE(backend_->channelPlaying(channel));
    EXPECT_TRUE(backend_->musicPlaying());  // stopping every effect leaves the music alone
    backend_->stopMusic();
    EXPECT_FALSE(backend_->musicPlaying());
}

TEST_F(SdlAudioTest, MissingOrUndecodableFilesPlayNothing) {
    for (const std::string name : {"bad.mp3", "absent.mp3"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(backend_->playMusic(dir_.file(name), true));
        // Failure is -1 because 0 is a valid channel.
        EXPECT_EQ(backend_->playEffect(dir_.file(name), false, 1.f, 0.f, 1.f), -1);
    }
    EXPECT_FALSE(backend_->musicPlaying());
}

TEST_F(SdlAudioTest, VolumesScaleMusicAndEachEffectsGain) {
    ASSERT_TRUE(backend_->playMusic(dir_.file("music.mp3"), true));
    backend_->setMusicVolume(0.5f);
    // SDL_mixer's full volume is 128, so 0.5 gives 64.
    EXPECT_EQ(backend_->musicVolumeLevel(), 64);
    // Both effects loop so that their channels are still in use when the volumes are read again
    // below. The last argument is the gain: 0.5 * 128 = 64 here, 1 * 128 = 128 for the next.
    const int quiet = backend_->playEffect(dir_.file("long.mp3"), true, 1.f, -1.f, 0.5f);
    const int loud = backend_->playEffect(dir_.file("long.mp3"), true, 1.f, 1.f, 1.f);
    ASSERT_GE(quiet, 0);
    ASSERT_GE(loud, 0);
    EXPECT_EQ(backend_->channelVolume(quiet), 64);
    EXPECT_EQ(backend_->channelVolume(loud), 128);
    // Reaches channels already playing and multiplies with each one's own gain: 128 * 0.5 * 0.5 =
    // 32 and 128 * 1 * 0.5 = 64.
    backend_->setEffectsVolume(0.5f);
    EXPECT_EQ(backend_->channelVolume(quiet), 32);
    EXPECT_EQ(backend_->channelVolume(loud), 64);
    // A later effect starts at the current effects volume.
    const int later = backend_->playEffect(dir_.file("long.mp3"), false, 1.f, 0.f, 1.f);
    EXPECT_EQ(backend_->channelVolume(later), 64);
    backend_->setMusicVolume(2.f);  // clamped
    EXPECT_EQ(backend_->musicVolumeLevel(), 128);
}

// What the front times speech by: the decoded length of an effect it played, and nothing for
// one it did not.
TEST_F(SdlAudioTest, TellsHowLongAPlayedEffectLasts) {
    EXPECT_LT(backend_->soundSeconds(dir_.file("long.mp3")), 0);
    ASSERT_GE(backend_->playEffect(dir_.file("long.mp3"), false, 1.f, 0.f, 1.f), 0);
    EXPECT_NEAR(backend_->soundSeconds(dir_.file("long.mp3")), 3.0, 0.1);
    EXPECT_LT(backend_->soundSeconds(dir_.file("bad.mp3")), 0);
    backend_->stopAllChannels();
    // The headless device times a voice line of the pack as long as the desktop plays it (to
    // within a frame), so the virtual clock hears it as the desktop does.
    const std::string line = ROSELUNE_TEST_ASSET_DIR "/Welcome Baby.mp3";
    SilentTimedAudio headless;
    EXPECT_LT(headless.soundSeconds(dir_.file("bad.mp3")), 0);
    EXPECT_LT(headless.soundSeconds(dir_.file("absent.mp3")), 0);
    if (!std::filesystem::exists(line)) GTEST_SKIP() << "no asset pack here";
    ASSERT_GE(backend_->playEffect(line, false, 1.f, 0.f, 1.f), 0);
    EXPECT_GT(headless.soundSeconds(line), 1.0);
    EXPECT_NEAR(headless.soundSeconds(line), backend_->soundSeconds(line), 1.0 / 60);
    backend_->stopAllChannels();
}

TEST_F(SdlAudioTest, LoopedEffectKeepsPlayingUntilStopped) {
    // The loop starts first and from the same file, so once the single play has ended, the loop is
    // past its own first round too.
    const int looped = backend_->playEffect(dir_.file("short.mp3"), true, 1.f, 0.f, 1.f);
    const int once = backend_->playEffect(dir_.file("short.mp3"), false, 1.f, 0.f, 1.f);
    ASSERT_GE(looped, 0);
    ASSERT_GE(once, 0);
    ASSERT_TRUE(waitUntilQuiet(once));
    EXPECT_TRUE(backend_->channelPlaying(looped));
    backend_->stopChannel(looped);
    EXPECT_FALSE(backend_->channelPlaying(looped));
}

// Over the budget the least recently played effect goes, unless a channel still plays it.
TEST_F(SdlAudioTest, DecodedEffectsOverTheBudgetAreFreedButNeverWhilePlaying) {
    // With no budget at all, an effect stays decoded only while a channel plays it.
    backend_->setDecodedBudget(0);
    const int once = backend_->playEffect(dir_.file("short.mp3"), false, 1.f, 0.f, 1.f);
    ASSERT_GE(once, 0);
    const size_t shortBytes = backend_->decodedBytes();
    // The short effect must be over before the next one loads, or it would count as playing and
    // stay.
    ASSERT_TRUE(waitUntilQuiet(once));
    const int looped = backend_->playEffect(dir_.file("long.mp3"), true, 1.f, 0.f, 1.f);
    ASSERT_GE(looped, 0);
    const size_t longBytes = backend_->decodedBytes();
    EXPECT_GT(longBytes, shortBytes) << "the finished short effect is freed, the long one kept";
    const int again = backend_->playEffect(dir_.file("short.mp3"), false, 1.f, 0.f, 1.f);
    ASSERT_GE(again, 0) << "a freed effect is decoded again";
    EXPECT_TRUE(backend_->channelPlaying(looped)) << "the playing loop was not freed under it";
    // This sum also proves the earlier release: had the short effect stayed decoded, longBytes
    // would already include it and playing it again would add nothing.
    EXPECT_EQ(backend_->decodedBytes(), longBytes + shortBytes);
    backend_->stopAllChannels();
}

TEST_F(SdlAudioTest, AnOldIdNeverStopsANewerSoundOnItsChannel) {
    // Taken before the move below empties backend_. The session owns the backend from then on, so
    // this pointer is good only while the session lives.
    SdlAudioBackend* backend = backend_.get();
    SessionOptions options;
    options.assetDirs = {dir_.path()};
    options.audio = std::move(backend_);
    HeadlessSession session(std::move(options));
    Audio& audio = session.engine().audio();

    const unsigned first = audio.playEffect("short.mp3");
    ASSERT_TRUE(backend->channelPlaying(0));  // the mixer hands out its lowest free channel
    // Polls by hand because waitUntilQuiet() goes through backend_, which is null by now.
    for (int t = 0; t < 3000 && backend->channelPlaying(0); t += 10) SDL_Delay(10);
    ASSERT_FALSE(backend->channelPlaying(0));  // the first effect is over, its channel free
    const unsigned second = audio.playEffect("long.mp3", true);
    ASSERT_TRUE(backend->channelPlaying(0));  // the same channel, now the newer sound's
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);

    // The old id once stood for channel 0, where the second sound now plays, so stopping it must
    // change nothing.
    audio.stopEffect(first);
    EXPECT_TRUE(backend->channelPlaying(0));
    audio.stopEffect(second);
    EXPECT_FALSE(backend->channelPlaying(0));

    // Many effects: every id is new.
    std::set<unsigned> ids{first, second};
    // The two earlier ids and 50 new ones make 52; a single repeat would leave the set smaller.
    for (int i = 0; i < 50; ++i) ids.insert(audio.playEffect("short.mp3"));
    EXPECT_EQ(ids.size(), 52u);
    EXPECT_EQ(ids.count(0u), 0u);
    audio.stopAllEffects();
}

TEST_F(SdlAudioTest, TheEngineLogsAnUndecodableSoundByName) {
    SessionOptions options;
    options.assetDirs = {dir_.path()};
    options.audio = std::move(backend_);
    HeadlessSession session(std::move(options));
    // Attached before the effect is played, so that the message is caught; the name must turn up
    // exactly once.
    LogCapture log(session.engine().log());
    session.engine().audio().playEffect("bad.mp3");
    EXPECT_EQ(log.count("bad.mp3"), 1u);
}

// The mixer's own output, written to a file by SDL's disk driver as it plays in real time: a
// steady tone as the music, a silent line as speech. The tone goes down by 12 dB while the line
// plays and back after it, in steps too small to click.
TEST(SdlAudioOutputTest, SpeechLowersTheMusicInWhatTheMixerPlays) {
    testsupport::TempDir dir;
    const auto make = [&](const std::string& name, const std::string& synth) {
        const std::string cmd = "sox -q -n -r 44100 -c 1 '" + dir.file(name) + "' " + synth + " 2>/dev/null";
        return std::system(cmd.c_str()) == 0;
    };
    if (!make("music.mp3", "synth 8 sine 440 vol 0.3") || !make("line.mp3", "trim 0 1.5"))
        GTEST_SKIP() << "no sox to make the sounds";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", dir.file("out.raw").c_str(), 1);
    std::string error;
    auto backend = SdlAudioBackend::create(&error);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(backend) << error;
    {
        SessionOptions options;
        options.assetDirs = {dir.path()};
        options.audio = std::move(backend);
        HeadlessSession session(std::move(options));
        Audio& audio = session.engine().audio();
        // The audio's clock on real time, as the desktop loop gives it.
        const auto play = [&](double seconds) {
            const Uint64 start = SDL_GetTicks64();
            Uint64 last = start;
            while (SDL_GetTicks64() - start < Uint64(seconds * 1000)) {
                SDL_Delay(10);
                const Uint64 now = SDL_GetTicks64();
                audio.update(double(now - last) / 1000);
                last = now;
            }
        };
        audio.playMusic("music.mp3", true);
        play(1.0);
        audio.playSpeech("line.mp3");
        play(1.5 + Audio::kDuckHoldSeconds + Audio::kDuckUpSeconds + 1.0);
    }
    // 10 ms levels of what was played.
    const std::string raw = dir.read("out.raw");
    const auto* pcm = reinterpret_cast<const int16_t*>(raw.data());
    const size_t frames = raw.size() / 4, window = 441;
    std::vector<double> levels;
    for (size_t at = 0; at + window <= frames; at += window) {
        double sum = 0;
        for (size_t i = at; i < at + window; ++i) sum += double(pcm[2 * i]) * pcm[2 * i];
        levels.push_back(10 * std::log10(std::max(sum / double(window), 1e-9)));
    }
    ASSERT_GT(levels.size(), 300u);
    const auto first = std::find_if(levels.begin(), levels.end(), [](double l) { return l > 40; });
    ASSERT_NE(first, levels.end()) << "the music never played";
    const size_t from = size_t(first - levels.begin()) + 10;
    const double full = levels[from + 20];
    const double lowest = *std::min_element(levels.begin() + long(from), levels.end() - 1);
    EXPECT_NEAR(lowest, full + Audio::kDuckDb, 1.5) << "lowered by 12 dB under the line";
    EXPECT_NEAR(levels[levels.size() - 20], full, 0.5) << "back to full after it";
    double biggestStep = 0;
    for (size_t i = from + 1; i + 1 < levels.size(); ++i)
        biggestStep = std::max(biggestStep, std::abs(levels[i] - levels[i - 1]));
    EXPECT_LT(biggestStep, 3.0) << "a jump in the music's level";
}

}  // namespace
}  // namespace petal
