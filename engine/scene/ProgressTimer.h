#pragma once
#include <memory>

#include "engine/scene/Node.h"

namespace petal {

class Sprite;

enum class ProgressType { Radial, Bar };

// Shows a part of its sprite: a bar growing from the midpoint along the change rate, or a
// radial sweep. Percentage runs 0 to 100.
class ProgressTimer : public Node {
public:
    explicit ProgressTimer(std::unique_ptr<Sprite> sprite);
    static std::unique_ptr<ProgressTimer> create(std::unique_ptr<Sprite> sprite) {
        return std::make_unique<ProgressTimer>(std::move(sprite));
    }
    Sprite* sprite() const { return sprite_.get(); }
    ProgressType type() const { return type_; }
    void setType(ProgressType t) { type_ = t; }
    Vec2 midpoint() const { return midpoint_; }
    void setMidpoint(Vec2 m) { midpoint_ = m; }
    Vec2 barChangeRate() const { return changeRate_; }
    void setBarChangeRate(Vec2 r) { changeRate_ = r; }
    float percentage() const { return percentage_; }
    void setPercentage(float p);
    bool isReverse() const { return reverse_; }
    void setReverse(bool r) { reverse_ = r; }

    void draw(DrawContext& ctx, const AffineTransform& world, uint8_t displayedOpacity) override;

private:
    std::unique_ptr<Sprite> sprite_;
    ProgressType type_ = ProgressType::Radial;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 changeRate_{1.f, 1.f};
    float percentage_ = 0.f;
    bool reverse_ = false;
};

}  // namespace petal
