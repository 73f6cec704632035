#include "game/autoplay/StoryPlayer.h"

#include <string>

#include "game/autoplay/Policies.h"

namespace {

constexpr int kLevels = 7;

struct LevelPolicy {
    const char* screen;
    std::unique_ptr<petal::ScreenPolicy> (*make)();
    bool played;  // false: the level cannot be played through yet; the player passes over it
};

// Level n's screen and its policy, in the story's order.
const LevelPolicy kLevelPolicies[kLevels] = {
    {"HouseClaim", autoplay::makeHouseClimbPolicy, true},
    {"ChatView", autoplay::makeChatPolicy, true},
    {"SpaView", autoplay::makeSpaPolicy, true},
    {"MakeupView", autoplay::makeMakeupPolicy, true},
    {"DressUp", autoplay::makeDressUpPolicy, true},
    {"cardView", autoplay::makeCardPolicy, true},
    {"RestorentView", autoplay::makeRestaurantPolicy, true},
};

int levelOf(const std::string& screen) {
    for (int i = 0; i < kLevels; ++i)
        if (screen == kLevelPolicies[i].screen) return i + 1;
    return 0;
}

class StoryPlayer : public petal::Autoplayer {
public:
    std::unique_ptr<petal::ScreenPolicy> screenStarted(const std::string& screen) override {
        if (const int level = levelOf(screen)) {
            lastLevel_ = level;
            return kLevelPolicies[level - 1].make();
        }
        if (screen == "LevelScreen") {
            // After the dinner the story is over; before it, the level select starts the level
            // after the last one played (the first one at the start).
            if (lastLevel_ == kLevels) {
                done_ = true;
                return nullptr;
            }
            return autoplay::makeLevelSelectPolicy(lastLevel_ + 1);
        }
        if (screen == "MainScreen") return autoplay::makeMainMenuPolicy();
        return nullptr;  // the splash: nothing to do but watch
    }

    bool storyDone() const override { return done_; }
    std::string captionFont() const override { return "ARLRDBD.ttf"; }

    std::string summary() const override {
        std::string played, passed;
        for (int i = 0; i < kLevels; ++i)
            (kLevelPolicies[i].played ? played : passed) += " " + std::to_string(i + 1);
        std::string s = done_ ? "the story is done" : "the story is not done";
        s += "; levels played through:" + played;
        if (!passed.empty())
            s += "; passed over through the level select (no way to play them yet):" + passed;
        return s;
    }

private:
    int lastLevel_ = 0;
    bool done_ = false;
};

}  // namespace

std::unique_ptr<petal::Autoplayer> makeStoryPlayer() { return std::make_unique<StoryPlayer>(); }
