#include "engine/anim/Curve.h"

#include <gtest/gtest.h>

#include "AnimTestRigs.h"
#include "engine/anim/AnimationState.h"

namespace engine::anim {
namespace {

TEST(CurveTest, LinearAndSteppedShapes) {
  Curve linear = Curve::Linear();
  Curve stepped = Curve::Stepped();
  for (float t : {0.0f, 0.3f, 0.99f}) {
    EXPECT_FLOAT_EQ(linear.Apply(t), t);
    EXPECT_FLOAT_EQ(stepped.Apply(t), 0);
  }
  EXPECT_FLOAT_EQ(stepped.Apply(1), 1);
}

TEST(CurveTest, BezierMatchesTheCubicAtAKnownParameter) {
  // Ease-in (0.42, 0, 1, 1): at curve parameter s = 0.5, x = 0.6575 and y = 0.5.
  Curve easeIn = Curve::Bezier(0.42f, 0, 1, 1);
  EXPECT_NEAR(easeIn.Apply(0.6575f), 0.5f, 1e-4f);
  // Symmetric S-curve passes through the middle; handles on the diagonal are linear.
  EXPECT_NEAR(Curve::Bezier(0.5f, 0, 0.5f, 1).Apply(0.5f), 0.5f, 1e-4f);
  EXPECT_NEAR(Curve::Bezier(0.25f, 0.25f, 0.75f, 0.75f).Apply(0.3f), 0.3f, 1e-4f);
  EXPECT_FLOAT_EQ(easeIn.Apply(0), 0);
  EXPECT_FLOAT_EQ(easeIn.Apply(1), 1);
  float prev = 0;
  for (int i = 1; i <= 20; ++i) {
    float v = easeIn.Apply(i / 20.0f);
    EXPECT_GE(v, prev);
    prev = v;
  }
}

TEST(CurveTest, TimelineSegmentsUseTheirKeysCurve) {
  auto data = testing::ReadRig(R"({
    "bones": [{"name": "root"}, {"name": "b", "parent": "root", "x": 1}],
    "animations": {"a": {"bones": {"b": {
      "rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 1, "angle": 10, "curve": [0.42, 0, 1, 1]},
                 {"time": 3, "angle": 30}],
      "translate": [{"time": 1, "x": 2, "y": 4}, {"time": 2, "x": 4}]}}}}
  })");
  ASSERT_TRUE(data);
  Skeleton sk(data);
  AnimationState state(data);
  TrackEntry* e = state.SetAnimation(0, "a", false);
  auto at = [&](float t) {
    e->trackTime = t;
    state.Apply(sk);
    return sk.FindBone("b")->local();
  };
  EXPECT_FLOAT_EQ(at(0.9f).rotation, 0);                 // stepped holds
  EXPECT_NEAR(at(1 + 2 * 0.6575f).rotation, 20, 1e-3f);  // bezier: half the value at x 0.6575
  EXPECT_FLOAT_EQ(at(0.5f).x, 1 + 2);                    // before the first key: the first key
  EXPECT_FLOAT_EQ(at(1.5f).x, 1 + 3);                    // added to setup x 1
  EXPECT_FLOAT_EQ(at(1.5f).y, 2);                        // y 4 -> 0
  EXPECT_FLOAT_EQ(at(3).x, 1 + 4);
}

}  // namespace
}  // namespace engine::anim
