#include "game/levels/spa/SprayDropFlight.h"

#include <algorithm>

#include "engine/actions/Tween.h"
#include "engine/scene/Node.h"

using namespace petal;

namespace {
constexpr uint8_t kLanded = 100;  // the drop's opacity as it lands
}

void SprayDropFlight::start(Node* target) {
    Action::start(target);
    stage_ = Stage::Fall;
    stopped_ = false;
    elapsed_ = 0;
    from_ = previous_ = target->position();
    turnFrom_ = tween::shortTurnStart(target->rotation(), 0.f);
    scaleFromX_ = target->scaleX();
    scaleFromY_ = target->scaleY();
    opacityFrom_ = target->opacity();
}

double SprayDropFlight::span() const { return double(path_.fall) + double(kSplash) + double(kFade); }

std::unique_ptr<Action> SprayDropFlight::clone() const {
    return std::make_unique<SprayDropFlight>(path_, splash_);
}

// The arc: what every frame of a drop's first and longest stage sets.
inline void SprayDropFlight::fall(Node& drop, float t) {
    // Another action's move of the drop meanwhile is kept, as a relative move keeps it.
    from_ += drop.position() - previous_;
    previous_ = from_ + tween::jump(path_.by, path_.arc, 1, t);
    drop.setPosition(previous_);
    drop.setRotation(tween::turn(turnFrom_, 0.f, t));
    drop.setScale(tween::lerp(scaleFromX_, path_.grow, t), tween::lerp(scaleFromY_, path_.grow, t));
    drop.setOpacity(tween::fade(opacityFrom_, kLanded, t));
}

inline void SprayDropFlight::burst(Node& drop, float t) {
    drop.setOpacity(tween::fade(opacityFrom_, 0, t));
    drop.setScale(tween::lerp(scaleFromX_, path_.burst, t), tween::lerp(scaleFromY_, path_.burst, t));
}

// A frame within a stage takes the short way; a stage that ends within a frame hands the time
// past its end to the next, as a sequence does, so the next one starts in that same frame.
inline double SprayDropFlight::advance(double dt) {
    if (done_ || stopped_) return dt;
    Node& drop = *target_;
    float t;
    double left;
    switch (stage_) {
        case Stage::Fall: {
            const bool landed = IntervalAction::advanceClock(elapsed_, path_.fall, dt, t, left);
            fall(drop, t);
            return landed ? afterLanding(std::min(dt, left)) : 0;
        }
        case Stage::Splash: {
            const bool splashed = IntervalAction::advanceClock(elapsed_, kSplash, dt, t, left);
            burst(drop, t);
            return splashed ? afterSplash(std::min(dt, left)) : 0;
        }
        case Stage::Fade: {
            const bool over = IntervalAction::advanceClock(elapsed_, kFade, dt, t, left);
            drop.setOpacity(tween::fade(opacityFrom_, 0, t));
            return over ? afterFade(left) : 0;
        }
    }
    return 0;
}

// The splash starts from where the arc left the drop.
double SprayDropFlight::afterLanding(double remaining) {
    Node& drop = *target_;
    stage_ = Stage::Splash;
    elapsed_ = 0;
    scaleFromX_ = drop.scaleX();
    scaleFromY_ = drop.scaleY();
    opacityFrom_ = drop.opacity();
    float t;
    double left;
    const bool splashed = IntervalAction::advanceClock(elapsed_, kSplash, remaining, t, left);
    burst(drop, t);
    return splashed ? afterSplash(std::min(remaining, left)) : 0;
}

// The mark on the face, then the fade from what the splash left.
double SprayDropFlight::afterSplash(double remaining) {
    Node& drop = *target_;
    stage_ = Stage::Fade;
    if (splash_) splash_(drop.position());
    if (stopped_) return 0;  // the mark took the drop away
    elapsed_ = 0;
    opacityFrom_ = drop.opacity();
    float t;
    double left;
    const bool over = IntervalAction::advanceClock(elapsed_, kFade, remaining, t, left);
    drop.setOpacity(tween::fade(opacityFrom_, 0, t));
    return over ? afterFade(left) : 0;
}

double SprayDropFlight::afterFade(double left) {
    target_->removeFromParent();
    if (stopped_) return 0;
    done_ = true;
    return left;
}

template class petal::ActionGroupOf<SprayDropFlight>;
