/*
 * Pushes points and boxes through affine transforms and rectangles and compares them with results
 * worked out by hand, with a tolerance where rotation or inversion rounds.
 */
#include <gtest/gtest.h>

#include "engine/base/Geometry.h"

using namespace petal;

namespace {

void expectNear(Vec2 got, Vec2 want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

TEST(Geometry, RotationIsClockwiseWithYUp) {
    const auto r = AffineTransform::rotationClockwise(90.f);
    expectNear(r.apply({1, 0}), {0, -1});
    expectNear(r.apply({0, 1}), {1, 0});
}

TEST(Geometry, ProductAppliesRightOperandFirst) {
    const auto t = AffineTransform::translation(10, 0) * AffineTransform::scaling(2, 3);
    // The point (1, 1) is scaled to (2, 3), then moved to (12, 3); the other order would give (22,
    // 3).
    expectNear(t.apply({1, 1}), {12, 3});
}

TEST(Geometry, InverseUndoesTheTransform) {
    const auto t = AffineTransform::translation(5, -7) * AffineTransform::rotationClockwise(33.f) *
                   AffineTransform::scaling(-1.5f, 0.25f);
    const auto round = t.inverted() * t;
    for (Vec2 p : {Vec2{0, 0}, Vec2{123, -45}, Vec2{-3.5f, 800}}) expectNear(round.apply(p), p, 1e-3f);
}

TEST(Geometry, CollapsedTransformHasNoInsideToHit) {
    // A zero x scale cannot be undone, so the inverse must send points outside even this huge
    // rectangle.
    const auto inv = AffineTransform::scaling(0, 1).inverted();
    EXPECT_FALSE(Rect(-1e6f, -1e6f, 2e6f, 2e6f).containsPoint(inv.apply({0, 0})));
}

TEST(Geometry, ApplyToRectGivesAxisAlignedBounds) {
    const auto t = AffineTransform::rotationClockwise(45.f);
    // The corners land at about (0, 0), (7.07, -7.07), (7.07, 7.07) and (14.14, 0), hence a box
    // starting at x = 0 and centred on y = 0.
    const Rect box = t.applyToRect({0, 0, 10, 10});
    const float h = 10.f * std::sqrt(2.f);
    EXPECT_NEAR(box.size.width, h, 1e-4f);
    EXPECT_NEAR(box.size.height, h, 1e-4f);
    EXPECT_NEAR(box.minX(), 0.f, 1e-4f);
    EXPECT_NEAR(box.midY(), 0.f, 1e-4f);
    // Mirroring flips corners but not the box.
    EXPECT_EQ(AffineTransform::scaling(-1, 1).applyToRect({0, 0, 4, 2}), Rect(-4, 0, 4, 2));
}

TEST(Geometry, EmptyRectContainsNothing) {
    EXPECT_FALSE(Rect(0, 0, 0, 10).containsPoint({0, 5}));
    EXPECT_FALSE(Rect(0, 0, 10, 0).containsPoint({5, 0}));
    EXPECT_TRUE(Rect(0, 0, 10, 10).containsPoint({10, 10}));
}

}  // namespace
