// Level 7, the dinner date: the player reads each line and taps the continue button once it
// has grown in (a button that shrinks took the tap). When the menu card comes up, the player
// picks two different dishes, wherever the finger happens to land on the card, and picks again
// until the confirm button beckons, a pair being complete; then confirms, and the dishes show
// on the plates. The table is cleared for the proposal, the lines go on, and after the last one
// the player taps the pulsing next button.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "game/autoplay/Policies.h"
#include "game/autoplay/PolicyKit.h"

namespace autoplay {

namespace {

constexpr const char* kDishPrefix = "RV_food_";  // the dishes on the card, and later on the plates

int dishNumber(const SeenNode& dish) {
    int n = 0;
    return std::sscanf(std::string(dish.texture()).c_str(), "RV_food_%d.png", &n) == 1 ? n : 0;
}

class RestaurantPolicy : public petal::ScreenPolicy {
public:
    void look(const Sight& sight, Hands& hands) override {
        if (sight.fading()) return;
        if (next_.look(sight, hands)) {
            waiting_ = next_.waitingFor();
            return;
        }
        if (sight.firstPrefix("RV_back_boy")) sawProposal_ = true;
        if (const SeenNode* card = sight.find("RV_FOODPOPPUP.png"); inPlay(card, sight)) {
            order(*card, sight, hands);
            return;
        }
        if (confirmTap_.taps() > 0 && plates_.empty()) {
            // The card has gone: the dishes are on the plates, the first one picked on the left.
            std::vector<const SeenNode*> plates;
            sight.eachPrefix(kDishPrefix, true,
                             [&plates](const SeenNode& plate) { plates.push_back(&plate); });
            std::sort(plates.begin(), plates.end(),
                      [](const SeenNode* a, const SeenNode* b) { return a->centre().x < b->centre().x; });
            for (const SeenNode* plate : plates) plates_ += " " + std::to_string(dishNumber(*plate));
        }
        waiting_ = continue_.look(sight, hands)
                       ? Waiting("the continue button to take the tap")
                       : Waiting("the continue button under line ", continue_.lines() + 1, " to grow");
    }
    std::string waitingFor() const override { return waiting_.text(); }
    std::string didWhat() const override {
        std::string s = "tapped continue under " + counted(continue_.lines(), "line");
        s += confirmTap_.taps() ? ", picked dishes " + counted(dishTaps_, "time") + " and confirmed"
                                : ", never confirmed dishes";
        if (!plates_.empty()) s += " (on the plates:" + plates_ + ")";
        if (sawProposal_) s += ", saw the proposal";
        s += next_.tapped() ? ", tapped next" : ", never saw the next button";
        return s;
    }

private:
    // The menu card: a pair of different dishes, then the beckoning confirm button.
    void order(const SeenNode& card, const Sight& sight, Hands& hands) {
        if (const SeenNode* confirm = sight.find("setting_Right.png");
            inPlay(confirm, sight) && confirm->busy()) {
            confirmTap_.tap(*confirm, sight, hands);
            waiting_ = "the menu card to go with the order";
            return;
        }
        // The finger lands somewhere on the card; the dish nearest to it, not the one just picked.
        const petal::Vec2 finger = hands.aim(card);
        const SeenNode* choice = nullptr;
        float nearest = std::numeric_limits<float>::max();
        sight.eachPrefix(kDishPrefix, true, [&](const SeenNode& dish) {
            if (!ready(&dish, sight) || dishNumber(dish) == lastDish_) return;
            if (const float d = distanceSquared(dish.centre(), finger); d < nearest) {
                nearest = d;
                choice = &dish;
            }
        });
        if (!choice) {
            waiting_ = "the dishes on the menu card";
            return;
        }
        hands.tap(hands.aim(*choice));
        lastDish_ = dishNumber(*choice);
        ++dishTaps_;
        waiting_ = "the confirm button to beckon after a pair of dishes";
    }

    NextButtonTap next_{"the level select"};
    LineButton continue_{kArrow};
    PatientTap confirmTap_;
    int dishTaps_ = 0, lastDish_ = 0;
    bool sawProposal_ = false;
    std::string plates_;
    Waiting waiting_ = "the first line";
};

}  // namespace

std::unique_ptr<petal::ScreenPolicy> makeRestaurantPolicy() { return std::make_unique<RestaurantPolicy>(); }

}  // namespace autoplay
