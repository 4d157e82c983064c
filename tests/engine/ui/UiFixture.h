#pragma once
// Shared set-up for interface tests: a clean runtime, UI registries and input, a screen of a
// given size, frames stepped like the loop steps them and pointers fed in window pixels.

#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VirtualInput.h"

namespace engine::ui::testing {

using runtime::Rect;
using runtime::Vec2;

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }

  static void ResetAll() {
    runtime::Runtime::Instance().Reset();
    runtime::SceneManager::Reset();
    runtime::Time::Reset();
    UIInput::Reset();
    UISystem::Reset();
    VirtualInput::Reset();
    Localization::Reset();
    Button::clickSound = nullptr;
  }

  static void Step(float dt = 1.0f / 60.0f) {
    runtime::Time::BeginFrame(dt);
    runtime::SceneManager::Update();
    auto& rt = runtime::Runtime::Instance();
    rt.RunStarts();
    rt.RunFixedUpdate();
    rt.RunUpdate();
    rt.RunCoroutines();
    rt.RunLateUpdate();
    rt.RunEndOfFrame();
    rt.FlushDestroyed();
  }

  // The pointers of one frame, in window pixels (y down), on a window of the fixture's size.
  void Pointers(std::vector<PointerInput> list) { UIInput::ProcessPointers(list, screen); }
  void Down(int id, Vec2 at) { Pointers({{id, at, PointerPhase::Down}}); }
  void Held(int id, Vec2 at) { Pointers({{id, at, PointerPhase::Held}}); }
  void Up(int id, Vec2 at) { Pointers({{id, at, PointerPhase::Up}}); }
  // A press and release at one point, a frame apart.
  void Tap(Vec2 at) {
    Down(0, at);
    Up(0, at);
  }

  // Window pixel of a canvas point on a 1:1 canvas (y flipped).
  Vec2 Win(Vec2 canvasPoint) const { return {canvasPoint.x, screen.screenSize.y - canvasPoint.y}; }

  // A rectangle under parent with point anchors at the parent's lower-left corner.
  static RectTransform* Box(const char* name, RectTransform* parent, Rect r) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({r.x, r.y});
    rt->SetSizeDelta({r.w, r.h});
    return rt;
  }
  // A box that takes pointers.
  static RectTransform* HitBox(const char* name, RectTransform* parent, Rect r) {
    RectTransform* rt = Box(name, parent, r);
    rt->gameObject().AddComponent<Graphic>();
    return rt;
  }

  ScreenMapping screen = ScreenMapping::ForWindow(1920, 1080);
};

inline void ExpectRect(const Rect& actual, const Rect& expected, float tol = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.w, expected.w, tol);
  EXPECT_NEAR(actual.h, expected.h, tol);
}

}  // namespace engine::ui::testing
