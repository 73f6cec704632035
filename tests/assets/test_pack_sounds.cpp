// The pack's sounds as the game's decoder plays them: the music as long as its recipe, the loops
// turning with no gap or dip, and every dinner line understood by a speech recogniser.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <thread>

#include "tests/assets/PackIndex.h"
#include "tests/assets/SoundMeasures.h"
#include "tools/assetgen/src/music.h"
#include "tools/assetgen/src/speech.h"

namespace fs = std::filesystem;
using namespace soundcheck;

namespace {

const fs::path kPack = ROSELUNE_ASSET_DIR;
const char* const kLoops[] = {"music.mp3", "shower.mp3", "steam machine.mp3"};
constexpr double kQuietDbfs = -45, kLongestQuiet = 1.0, kDipDb = 3;

class PackSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() { mixer_ = new GameMixer(); }
    static void TearDownTestSuite() {
        delete mixer_;
        mixer_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(mixer_->ok()) << mixer_->error(); }
    static Samples decode(const std::string& file) { return mixer_->decode((kPack / file).string()); }
    static GameMixer* mixer_;
};
GameMixer* PackSounds::mixer_ = nullptr;

// A made-up loop of steady noise, and the same with the faults the measures are there to catch.
Samples noiseLoop(double seconds, double gapSeconds, double fadeSeconds) {
    Samples s;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.3f, 0.3f);
    s.data.resize(size_t(seconds * s.rate));
    for (auto& v : s.data) v = noise(random);
    const size_t gap = size_t(gapSeconds * s.rate), fade = size_t(fadeSeconds * s.rate);
    for (size_t i = 0; i < gap && i < s.data.size(); ++i) s.data[i] = 0;
    for (size_t i = 0; i < fade; ++i) {
        const float k = float(i) / float(fade);
        s.data[gap + i] *= k;
        s.data[s.data.size() - 1 - i] *= k;
    }
    return s;
}

TEST(SoundMeasures, FindTheGapsAndDipsOfALoop) {
    struct Case {
        const char* what;
        double gap, fade;
        bool quiet, dip;  // over the limits
    } cases[] = {
        {"seamless", 0, 0, false, false},
        {"10 ms fades at both ends", 0, 0.010, false, true},
        {"a 6 ms gap at the start", 0.006, 0, false, true},
        // As quiet inside as at its turn: the stretch under -45 dBFS is what tells.
        {"a 1.2 s silence", 1.2, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Samples s = noiseLoop(4, c.gap, c.fade);
        EXPECT_EQ(longestQuietInLoop(s, kQuietDbfs) > kLongestQuiet, c.quiet);
        EXPECT_EQ(dipAtTurn(s) > kDipDb, c.dip) << dipAtTurn(s) << " dB";
    }
}

TEST(SoundMeasures, ScoreWordsByTheirBestAlignment) {
    auto words = [](const char* text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string w; in >> w;) out.push_back(w);
        return out;
    };
    struct Case {
        const char* meant;
        const char* heard;
        int right, errors;
    } cases[] = {
        {"welcome baby thanks for coming", "welcome baby thanks for coming", 5, 0},
        {"welcome baby thanks for coming", "welcome baby stamps for coming", 4, 1},
        {"welcome baby thanks for coming", "we we the sport on the", 0, 6},
        {"okay now tell me", "now tell me", 3, 1},
        {"wait", "wait who", 1, 1},
        {"love you", "", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heard);
        const WordScore score = scoreWords(words(c.meant), words(c.heard));
        EXPECT_EQ(score.words, int(words(c.meant).size()));
        EXPECT_EQ(score.right, c.right);
        EXPECT_EQ(score.errors, c.errors);
    }
}

TEST(SpeechText, LinesAreFittedForSpeakingAndScoredByTheirWords) {
    struct Case {
        const char* line;
        const char* spoken;
    } cases[] = {
        {"Welcome Baby\xE2\x80\xA6 Thanks for coming", "Welcome Baby, Thanks for coming"},
        {"Waiter\xE2\x80\xA6.", "Waiter."},
        {"Will you be my valentine\xE2\x80\xA6?", "Will you be my valentine?"},
        {"Ohh!!! Yes Yes Yes.", "Oh, Yes Yes Yes."},
        {"And the best husband\xE2\x80\xA6.:)", "And the best husband."},
        {"Let\xE2\x80\x99s have a look on menu, order something you do like.",
         "Let's have a look on menu, order something you do like."},
        {"Ok, now tell me", "Okay, now tell me"},
        {"You call and I do not come, It dose not happen", "You call and I do not come, It does not happen"},
        {"Okay.", "Okay."},
    };
    for (const Case& c : cases) EXPECT_EQ(assetgen::speakableText(c.line), c.spoken) << c.line;
    EXPECT_EQ(assetgen::spokenWords("Let\xE2\x80\x99s see\xE2\x80\xA6 Ohh!!! Yes:)"),
              (std::vector<std::string>{"let's", "see", "oh", "yes"}));
}

TEST_F(PackSounds, MusicIsAsLongAsItsRecipeAndStereo) {
    const Samples music = decode("music.mp3");
    EXPECT_NEAR(music.seconds(), assetgen::kMusicPassSeconds, assetgen::kMusicPassSeconds * 0.01);
    // Its parts panned apart: the two sides differ by more than a mono sound's coding noise.
    EXPECT_GT(music.sideDb, -20) << "the music is (nearly) mono";
}

TEST_F(PackSounds, LoopsNeverFallQuietAndTurnWithoutADip) {
    for (const char* file : kLoops) {
        SCOPED_TRACE(file);
        const Samples s = decode(file);
        ASSERT_GT(s.seconds(), 1.0);
        const double quiet = longestQuietInLoop(s, kQuietDbfs), dip = dipAtTurn(s);
        std::printf(
            "%-18s %6.2f s, longest under %.0f dBFS %.2f s, quietest 5 ms at the turn %+.1f dB "
            "under the quietest elsewhere\n",
            file, s.seconds(), kQuietDbfs, quiet, dip);
        EXPECT_LE(quiet, kLongestQuiet);
        EXPECT_LE(dip, kDipDb);
    }
}

// Runs the recogniser on each dinner line as the game decodes it, all lines at once.
TEST_F(PackSounds, EveryDinnerLineIsUnderstood) {
    std::vector<std::pair<std::string, std::string>> lines;  // file, line
    for (const auto& [file, row] : packIndex())
        if (row.kind == "voice" && file != "roselune.mp3") lines.push_back({file, row.what});
    ASSERT_EQ(lines.size(), 14u);
    ASSERT_TRUE(fs::exists(POCKETSPHINX_PROGRAM))
        << "pocketsphinx is not installed (scripts/install-deps.sh)";

    const fs::path dir = fs::temp_directory_path() / ("roselune-voices-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<std::string> heard(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const Samples s = decode(lines[i].first);
        ASSERT_FALSE(s.data.empty()) << lines[i].first;
        ASSERT_TRUE(writeWav((dir / (std::to_string(i) + ".wav")).string(), s));
    }
    std::vector<std::thread> jobs;
    for (size_t i = 0; i < lines.size(); ++i)
        jobs.emplace_back([&, i] {
            // The recogniser hears 16 kHz; sox's resampler keeps what it listens for (SDL's
            // quicker one loses enough to cost it words).
            const std::string model = POCKETSPHINX_MODEL_DIR, wav = (dir / std::to_string(i)).string();
            const std::string cmd = "sox '" + wav + ".wav' -r 16000 '" + wav + "-16k.wav' && " +
                                    POCKETSPHINX_PROGRAM + " -infile '" + wav + "-16k.wav' -hmm " + model +
                                    "/en-us -lm " + model + "/en-us.lm.bin -dict " + model +
                                    "/cmudict-en-us.dict -logfn /dev/null 2>/dev/null";
            if (FILE* p = popen(cmd.c_str(), "r")) {
                char buf[512];
                while (std::fgets(buf, sizeof buf, p)) heard[i] += std::string(buf) + " ";
                pclose(p);
            }
        });
    for (auto& j : jobs) j.join();
    fs::remove_all(dir);

    int words = 0, right = 0, errors = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> got;
        std::istringstream in(heard[i]);
        for (std::string w; in >> w;) got.push_back(w);
        const WordScore s = scoreWords(assetgen::spokenWords(lines[i].second), got);
        std::printf("%d/%d right  %-32s heard as \"%s\"\n", s.right, s.words, lines[i].first.c_str(),
                    heard[i].substr(0, heard[i].find_last_not_of(" \n") + 1).c_str());
        EXPECT_GE(2 * s.right, s.words) << lines[i].first << " heard as: " << heard[i];
        words += s.words;
        right += s.right;
        errors += s.errors;
    }
    const double wer = double(errors) / words;
    std::printf("%d of %d words right, word error rate %.0f %%\n", right, words, 100 * wer);
    EXPECT_LE(wer, 0.35);
}

}  // namespace
