#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::tween {
namespace {

Ease EaseAt(int i) {
  return static_cast<Ease>(i);
}

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsTime) {
  for (int i = 0; i < kEaseCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(Evaluate(EaseAt(i), 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Evaluate(EaseAt(i), 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(Evaluate(EaseAt(i), -3.0f), 0.0f);
    EXPECT_FLOAT_EQ(Evaluate(EaseAt(i), 7.0f), 1.0f);
    EXPECT_FLOAT_EQ(Evaluate(EaseAt(i), NAN), 0.0f);
    // Close to the ends the curves are continuous (no jump at the clamped edges); Circ is steep there.
    EXPECT_NEAR(Evaluate(EaseAt(i), 1e-6f), 0.0f, 0.01f);
    EXPECT_NEAR(Evaluate(EaseAt(i), 1.0f - 1e-6f), 1.0f, 0.01f);
  }
}

struct Known {
  Ease ease;
  float t;
  float expected;
};

// Values worked out by hand from the textbook formulas.
TEST(EaseTest, KnownPoints) {
  const Known table[] = {
      {Ease::Linear, 0.3f, 0.3f},           {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f},    {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::InQuad, 0.5f, 0.25f},          {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},     {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},       {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},       {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},  {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},     {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InExpo, 0.5f, 0.03125f},       {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::OutExpo, 0.25f, 0.8232233f},   {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 0.1339746f},     {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::InOutCirc, 0.25f, 0.0669873f}, {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},    {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::InElastic, 0.5f, -0.015625f},  {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InBounce, 0.5f, 0.234375f},    {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.25f, 0.4726563f}, {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const Known& k : table) {
    SCOPED_TRACE(static_cast<int>(k.ease));
    EXPECT_NEAR(Evaluate(k.ease, k.t), k.expected, 1e-5f);
  }
}

// Each family is laid out In, Out, InOut. Out mirrors In, and InOut is point-symmetric about
// the middle; checking both catches a wrong sign or constant in any branch.
TEST(EaseTest, FamiliesAreMirrorImages) {
  for (int in = static_cast<int>(Ease::InSine); in < kEaseCount; in += 3) {
    SCOPED_TRACE(in);
    for (float t : {0.1f, 0.2f, 0.35f, 0.5f, 0.6f, 0.85f, 0.95f}) {
      EXPECT_NEAR(Evaluate(EaseAt(in), t), 1.0f - Evaluate(EaseAt(in + 1), 1.0f - t), 1e-5f);
      EXPECT_NEAR(Evaluate(EaseAt(in + 2), t), 1.0f - Evaluate(EaseAt(in + 2), 1.0f - t), 1e-5f);
      // The first half of InOut is In squeezed into half the time and half the height (Back and
      // Elastic use their own InOut constants).
      bool ownConstants = EaseAt(in) == Ease::InBack || EaseAt(in) == Ease::InElastic;
      if (t < 0.5f && !ownConstants) {
        EXPECT_NEAR(Evaluate(EaseAt(in + 2), t), Evaluate(EaseAt(in), 2 * t) / 2, 1e-5f);
      }
    }
  }
}

TEST(EaseTest, OnlyBackAndElasticLeaveTheUnitRange) {
  for (int i = 0; i < kEaseCount; ++i) {
    Ease e = EaseAt(i);
    bool overshoots = e == Ease::InBack || e == Ease::OutBack || e == Ease::InOutBack ||
                      e == Ease::InElastic || e == Ease::OutElastic || e == Ease::InOutElastic;
    float lo = 0, hi = 1;
    for (int k = 0; k <= 1000; ++k) {
      float v = Evaluate(e, k / 1000.0f);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    SCOPED_TRACE(i);
    if (overshoots) {
      EXPECT_TRUE(lo < -0.01f || hi > 1.01f);
    } else {
      EXPECT_GE(lo, -1e-6f);
      EXPECT_LE(hi, 1.0f + 1e-6f);
    }
  }
}

}  // namespace
}  // namespace engine::tween
