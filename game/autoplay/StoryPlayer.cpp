#include "game/autoplay/StoryPlayer.h"

#include <string>
#include <string_view>

#include "game/autoplay/Policies.h"
#include "game/screens/LevelChain.h"

namespace {

using PolicyFactory = std::unique_ptr<petal::ScreenPolicy> (*)();

// How each level's screen is played. Which screens are levels, their order and their count come
// from the level table; a level with no policy here is one the player cannot play.
PolicyFactory levelPolicy(std::string_view screen) {
    struct Row {
        std::string_view screen;
        PolicyFactory make;
    };
    static constexpr Row kPolicies[] = {
        {"HouseClaim", autoplay::makeHouseClimbPolicy},
        {"ChatView", autoplay::makeChatPolicy},
        {"SpaView", autoplay::makeSpaPolicy},
        {"MakeupView", autoplay::makeMakeupPolicy},
        {"DressUp", autoplay::makeDressUpPolicy},
        {"cardView", autoplay::makeCardPolicy},
        {"RestorentView", autoplay::makeRestaurantPolicy},
    };
    for (const Row& row : kPolicies)
        if (row.screen == screen) return row.make;
    return nullptr;
}

class StoryPlayer : public petal::Autoplayer {
public:
    std::unique_ptr<petal::ScreenPolicy> screenStarted(const std::string& screen) override {
        if (const int level = levelNumberOf(screen)) {
            lastLevel_ = level;
            const PolicyFactory make = levelPolicy(screen);
            return make ? make() : nullptr;
        }
        if (screen == "LevelScreen") {
            // After the dinner the story is over; before it, the level select starts the level
            // after the last one played (the first one at the start).
            if (lastLevel_ == kLevelCount) {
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
        std::string played, unplayable;
        for (const LevelEntry& level : levelTable())
            (levelPolicy(level.screen) ? played : unplayable) += " " + std::to_string(level.number);
        std::string s = done_ ? "the story is done" : "the story is not done";
        s += "; levels played through:" + played;
        if (!unplayable.empty()) s += "; levels the player has no policy for:" + unplayable;
        return s;
    }

private:
    int lastLevel_ = 0;
    bool done_ = false;
};

}  // namespace

std::unique_ptr<petal::Autoplayer> makeStoryPlayer() { return std::make_unique<StoryPlayer>(); }
