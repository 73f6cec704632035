// The level select: the player reads the level number shown, pages with the arrows towards
// the level it wants, and taps the picture when that level is shown.
#include <cstdio>

#include "game/autoplay/Policies.h"
#include "game/autoplay/PolicyKit.h"

namespace autoplay {

namespace {

class LevelSelectPolicy : public petal::ScreenPolicy {
public:
    explicit LevelSelectPolicy(int level) : wanted_(level) {}

    void look(const Sight& sight, Hands& hands) override {
        if (sight.fading() || started_) return;
        const SeenNode* number = sight.firstPrefix("level_NO_");
        const SeenNode* picture = sight.firstPrefix("LS_level_");
        if (!number || !picture) return;
        int shown = 0;
        if (std::sscanf(std::string(number->texture()).c_str(), "level_NO_%d.png", &shown) != 1) return;
        if (shown_ != 0 && shown != shown_) ++pages_;
        shown_ = shown;
        const PanelArrows arrows = panelArrows(sight);
        const SeenNode* next = arrows.forth;
        const SeenNode* prev = arrows.back;
        // An arrow still pulses: the pictures change when it stops.
        if ((next && next->busy()) || (prev && prev->busy())) return;
        if (picture->busy()) {  // the picture pulses: the level is on its way
            started_ = true;
            return;
        }
        const SeenNode* arrow = shown < wanted_ ? next : shown > wanted_ ? prev : nullptr;
        if (arrow) {
            if (ready(arrow, sight) && arrow->opacity() == 255) hands.tap(hands.aim(*arrow));
            return;
        }
        if (!ready(picture, sight)) return;
        hands.keepPicture();
        hands.tap(hands.aim(*picture));
    }
    std::string waitingFor() const override {
        return started_ ? "level " + std::to_string(wanted_) + " to start"
                        : "level " + std::to_string(wanted_) + " to be shown (level " +
                              std::to_string(shown_) + " is)";
    }
    std::string didWhat() const override {
        std::string s = pages_ ? "paged " + counted(pages_, "time") + " to level " : "chose level ";
        return s + std::to_string(wanted_) + ", tapped its picture";
    }

private:
    int wanted_;
    int shown_ = 0, pages_ = 0;
    bool started_ = false;
};

}  // namespace

std::unique_ptr<petal::ScreenPolicy> makeLevelSelectPolicy(int level) {
    return std::make_unique<LevelSelectPolicy>(level);
}

}  // namespace autoplay
