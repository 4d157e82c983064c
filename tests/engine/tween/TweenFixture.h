#pragma once

#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace engine::tween {

// Every test starts and ends with no tweens, and steps frames by hand.
class TweenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    TweenManager::Instance().KillAll();
    Tweens::SetDefaultEase(Ease::OutQuad);
  }
  void TearDown() override { TweenManager::Instance().KillAll(); }

  static void Step(float dt, int frames = 1) {
    for (int i = 0; i < frames; ++i) TweenManager::Instance().Update(dt, dt);
  }
  static int Active() { return TweenManager::Instance().ActiveCount(); }

  // A float property with the usual getter and setter.
  struct Prop {
    float v = 0;
    int writes = 0;
    auto Get() {
      return [this] { return v; };
    }
    auto Set() {
      return [this](float x) {
        v = x;
        ++writes;
      };
    }
  };
  static TweenHandle Linear(Prop& p, float end, float duration) {
    return Tweens::To(p.Get(), p.Set(), end, duration).SetEase(Ease::Linear);
  }
};

}  // namespace engine::tween
