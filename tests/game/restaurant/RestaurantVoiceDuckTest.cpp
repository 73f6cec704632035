// The dinner's voice lines over the music: each one lowers the music as it starts, and the music
// comes back once the line has been heard, as the journal of the level played through tells.
#include <algorithm>
#include <regex>

#include "engine/platform/SilentTimedAudio.h"
#include "game/levels/restaurant/RestorentScript.h"
#include "tests/game/ScriptRun.h"

namespace {

double timeOf(const std::string& line) {
    std::smatch m;
    return std::regex_search(line, m, std::regex("\"t\":([0-9.e+-]+)")) ? std::stod(m[1]) : -1;
}

TEST(RestaurantVoiceDuckTest, EveryVoiceLineLowersTheMusicAndItComesBackAfterTheLine) {
    ScriptRun run;
    playScript("restaurant_full.txt", run);
    ASSERT_EQ(run.status, 0);
    const std::vector<std::string> dinner = run.after("\"class\":\"RestorentView\"");
    ASSERT_FALSE(dinner.empty());

    petal::SilentTimedAudio lengths;  // how long each line plays, decoded from the pack
    size_t voices = 0;
    for (const RestorentLine& step : restorentScript()) {
        if (!step.voice || !*step.voice) continue;  // the food menu and the end
        ++voices;
        SCOPED_TRACE(step.voice);
        const std::string sound = std::string("\"event\":\"sound\",\"file\":\"") + step.voice + "\"";
        auto at = std::find_if(dinner.begin(), dinner.end(),
                               [&](const std::string& l) { return l.find(sound) != std::string::npos; });
        ASSERT_NE(at, dinner.end()) << "never spoken";
        const double start = timeOf(*at);
        const double seconds = lengths.soundSeconds(std::string(ROSELUNE_TEST_ASSET_DIR) + "/" + step.voice);
        ASSERT_GT(seconds, 0.3);

        // Lowered as it starts: the journal says so right after the sound, unless the music
        // is still down from the line before.
        bool lowered = false;
        for (auto it = dinner.begin(); it <= at; ++it) {
            if (it->find("\"event\":\"duck\",\"music\":1}") != std::string::npos)
                lowered = false;
            else if (it->find("\"event\":\"duck\"") != std::string::npos)
                lowered = true;
        }
        const bool lowersNow = at + 1 != dinner.end() &&
                               (at + 1)->find("\"event\":\"duck\",\"music\":0.251") != std::string::npos;
        EXPECT_TRUE(lowersNow || lowered) << "the music plays on at full over " << *at;
        if (lowersNow) {
            EXPECT_EQ(timeOf(*(at + 1)), start);
        }

        // Back up after the line, not before it ends.
        auto back = std::find_if(at, dinner.end(), [](const std::string& l) {
            return l.find("\"event\":\"duck\",\"music\":1}") != std::string::npos;
        });
        ASSERT_NE(back, dinner.end()) << "the music never comes back";
        EXPECT_GE(timeOf(*back), start + seconds - 1e-6);
        EXPECT_LE(timeOf(*back), start + seconds + 0.5) << *back;
    }
    EXPECT_EQ(voices, 14u);
    // Lowered and brought back in pairs, and the level ends with the music at full.
    const size_t downs = ScriptRun::count(dinner, "\"event\":\"duck\",\"music\":0.251");
    EXPECT_EQ(ScriptRun::count(dinner, "\"event\":\"duck\",\"music\":1}"), downs);
    EXPECT_GE(downs, 10u);
}

}  // namespace
