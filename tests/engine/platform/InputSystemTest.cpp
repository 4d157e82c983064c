/*
 * Injects keys and touches into InputSystem and checks the virtual axes, buttons, back action and
 * UI clicks they produce. Each test injects, polls once or more through Frame, then reads the
 * result. The input state outlives a test, so the fixture resets it before and after.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/platform/InputSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/VirtualInput.h"

namespace engine::platform {
namespace {

using ui::VirtualInput;

class InputSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VirtualInput::Reset();
    ui::UIInput::Reset();
    InputSystem::Instance().Reset();
  }
  void TearDown() override { SetUp(); }
  static void Frame() { InputSystem::Instance().Poll(); }
};

TEST_F(InputSystemTest, KeysDriveTheJoystickAxesAndButtons) {
  auto& in = InputSystem::Instance();
  in.InjectKey(SDLK_d, true);
  in.InjectKey(SDLK_j, true);
  Frame();
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 1.0f);
  EXPECT_TRUE(VirtualInput::GetButtonDown("Fire1"));
  Frame();
  EXPECT_TRUE(VirtualInput::GetButton("Fire1"));
  // The press shows for a single poll, while GetButton stays true as long as the key is held.
  EXPECT_FALSE(VirtualInput::GetButtonDown("Fire1"));
  in.InjectKey(SDLK_a, true);  // both directions cancel out
  Frame();
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 0.0f);
  in.InjectKey(SDLK_d, false);
  in.InjectKey(SDLK_j, false);
  Frame();
  // A is still held, so letting go of D leaves the axis at -1, not 0.
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), -1.0f);
  EXPECT_TRUE(VirtualInput::GetButtonUp("Fire1"));
}

TEST_F(InputSystemTest, EscapeIsTheBackActionForOneFrame) {
  auto& in = InputSystem::Instance();
  in.InjectKey(SDLK_ESCAPE, true);
  Frame();
  EXPECT_TRUE(in.backPressed());
  // The key is never released, so this shows that holding it does not repeat the action.
  Frame();
  EXPECT_FALSE(in.backPressed());
}

TEST_F(InputSystemTest, InjectedTapsClickButtonsEvenWithinOneFrame) {
  // The fixture resets input only, so this test clears the runtime objects itself, here and at its
  // end.
  runtime::Runtime::Instance().Reset();
  ui::Canvas* canvas = ui::Canvas::Create("Canvas");
  ui::RectTransform* rt = ui::RectTransform::Create("Button", canvas->rectTransform());
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetAnchoredPosition({0, 0});
  rt->SetSizeDelta({400, 400});  // the lower-left corner of the screen
  rt->gameObject().AddComponent<ui::Graphic>();
  int clicks = 0;
  rt->gameObject().AddComponent<ui::Button>()->onClick += [&] { ++clicks; };
  auto& in = InputSystem::Instance();
  // Reference pixels are y down: (100, 900) is inside the button.
  in.InjectDown(1, {100, 900});
  Frame();
  EXPECT_EQ(clicks, 0);
  // The release carries no position, only the finger's id, and it is the release that clicks.
  in.InjectUp(1);
  Frame();
  EXPECT_EQ(clicks, 1);
  // Press and release arrive before the same poll; the tap must count once, neither lost nor
  // doubled.
  in.InjectDown(2, {200, 1000});
  in.InjectUp(2);
  Frame();
  Frame();
  EXPECT_EQ(clicks, 2);
  // A second finger held elsewhere does not stop the first from clicking.
  in.InjectDown(3, {1800, 100});
  // Finger 3 stays down outside the button throughout, while finger 4 presses and releases inside
  // it.
  in.InjectDown(4, {150, 950});
  Frame();
  in.InjectUp(4);
  Frame();
  EXPECT_EQ(clicks, 3);
  runtime::Runtime::Instance().Reset();
}

}  // namespace
}  // namespace engine::platform
