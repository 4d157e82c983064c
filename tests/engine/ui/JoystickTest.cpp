/*
 * Drives an on-screen stick and a fire button with scripted touches and checks what they report.
 * Touches are written as canvas points, converted by Win, then fed in through Down, Held and Up
 * for one finger or Pointers for several. Stick values are read from the component and from the
 * shared VirtualInput axes. Button edges are queried after a NewFrame call that follows the
 * touches, so that order matters in the multi-touch tests.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/VirtualButton.h"

namespace engine::ui::testing {
namespace {

class JoystickTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    canvas = Canvas::Create("Canvas");
    RectTransform* zone = HitBox("Zone", canvas->rectTransform(), {0, 0, 960, 1080});
    ring = RectTransform::Create("Ring", zone);
    // The anchor is the zone's lower-left corner, which is also the canvas corner, so ring
    // positions can be compared directly with touch points.
    ring->SetAnchors({0, 0}, {0, 0});
    ring->SetSizeDelta({200, 200});  // radius 100
    ring->SetAnchoredPosition({200, 200});
    knob = RectTransform::Create("Knob", ring);
    knob->SetSizeDelta({80, 80});
    // The stick sits on the zone, not on the ring, so the left half of the canvas takes touches
    // and the ring can be deactivated without disabling the component that shows it again.
    stick = zone->gameObject().AddComponent<Joystick>();
    stick->background = ring;
    stick->handle = knob;
    stick->deadZone = 0.1f;
    RectTransform* fireRect = HitBox("Fire", canvas->rectTransform(), {1600, 100, 200, 200});
    fire = fireRect->gameObject().AddComponent<VirtualButton>();
    Step();
  }
  void ExpectInput(Vec2 expected) {
    EXPECT_NEAR(stick->Horizontal(), expected.x, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), expected.y, 1e-4f);
  }
  Canvas* canvas = nullptr;
  RectTransform* ring = nullptr;
  RectTransform* knob = nullptr;
  Joystick* stick = nullptr;
  VirtualButton* fire = nullptr;
};

TEST_F(JoystickTest, AxesFollowTheThumbFromWhereItLanded) {
  Down(1, Win({500, 400}));
  EXPECT_EQ(ring->localPosition(), Vec2(500, 400)) << "the ring appears under the thumb";
  ExpectInput({0, 0});
  struct Case {
    Vec2 thumb;
    Vec2 input;
  };
  // Offsets are measured from the landing point (500, 400) and divided by the radius. (560, 480)
  // is (60, 80) away, length exactly 1, so the ring stays put for the next cases. Values beyond
  // the dead zone are not rescaled: 50 units give 0.5, while 5 units give 0.05, below 0.1, and
  // read as zero.
  const Case cases[] = {
      {{550, 400}, {0.5f, 0}},    {{500, 330}, {0, -0.7f}},
      {{560, 480}, {0.6f, 0.8f}}, {{505, 400}, {0, 0}},  // inside the dead zone
      {{440, 400}, {-0.6f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.thumb.x << "," << c.thumb.y);
    Held(1, Win(c.thumb));
    ExpectInput(c.input);
    EXPECT_NEAR(VirtualInput::GetAxis("Horizontal"), c.input.x, 1e-4f);
    EXPECT_NEAR(VirtualInput::GetAxis("Vertical"), c.input.y, 1e-4f);
  }
  // Past the rim the dynamic ring is pulled along; the axes stay at full length.
  Held(1, Win({700, 400}));
  // The thumb is 200 units out, twice the radius, so the axis is clamped to 1 and the ring moves
  // to 700 - 100 = 600.
  ExpectInput({1, 0});
  EXPECT_NEAR(ring->localPosition().x, 600, 1e-3f);
  EXPECT_NEAR(knob->anchoredPosition().x, 100, 1e-3f) << "the handle sits on the rim";

  Up(1, Win({700, 400}));
  ExpectInput({0, 0});
  EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0);
  EXPECT_EQ(ring->anchoredPosition(), Vec2(200, 200)) << "back to its rest place";
  EXPECT_EQ(knob->anchoredPosition(), Vec2(0, 0));
}

TEST_F(JoystickTest, ModesAndAxisOptions) {
  stick->mode = Joystick::Mode::Fixed;
  Down(1, Win({250, 200}));  // the ring stays at (200, 200)
  // A fixed ring measures from its own centre, so the press alone already gives (250 - 200) / 100
  // = 0.5 without any drag.
  ExpectInput({0.5f, 0});
  Held(1, Win({500, 200}));  // far past the rim: clamped, the ring does not move
  ExpectInput({1, 0});
  EXPECT_EQ(ring->localPosition(), Vec2(200, 200));
  Up(1, Win({500, 200}));

  stick->mode = Joystick::Mode::Floating;
  stick->axisOptions = Joystick::AxisOptions::Horizontal;
  Down(1, Win({600, 600}));
  Held(1, Win({900, 680}));
  // The offset is (300, 80). The vertical part is dropped before the length is clamped; clamping
  // the diagonal first would leave x at about 0.97.
  ExpectInput({1, 0});
  EXPECT_EQ(ring->localPosition(), Vec2(600, 600)) << "floating rings do not follow";
  Up(1, Win({900, 680}));

  stick->hideWhenIdle = true;
  stick->ResetInput();
  EXPECT_FALSE(ring->gameObject().activeSelf());
  Down(1, Win({300, 300}));
  EXPECT_TRUE(ring->gameObject().activeSelf());
  Up(1, Win({300, 300}));
  EXPECT_FALSE(ring->gameObject().activeSelf());
}

TEST_F(JoystickTest, StickAndFireButtonWorkTogetherWithTwoPointers) {
  Pointers({{1, Win({500, 400}), PointerPhase::Down}, {2, Win({1700, 200}), PointerPhase::Down}});
  VirtualInput::NewFrame();
  EXPECT_TRUE(VirtualInput::GetButtonDown("Fire1"));
  EXPECT_TRUE(VirtualInput::GetButton("Fire1"));

  Pointers({{1, Win({560, 400}), PointerPhase::Held}, {2, Win({1700, 200}), PointerPhase::Held}});
  VirtualInput::NewFrame();
  ExpectInput({0.6f, 0});
  EXPECT_TRUE(VirtualInput::GetButton("Fire1"));
  // The down edge lasts for one frame: the second NewFrame clears it while the held state stays
  // true.
  EXPECT_FALSE(VirtualInput::GetButtonDown("Fire1"));

  // A third finger on the stick's zone does not steal the stick.
  Pointers({{1, Win({560, 400}), PointerPhase::Held},
            {2, Win({1900, 900}), PointerPhase::Held},  // slid off the button: still held
            {3, Win({100, 900}), PointerPhase::Down}});
  VirtualInput::NewFrame();
  ExpectInput({0.6f, 0});
  EXPECT_TRUE(VirtualInput::GetButton("Fire1"));
  EXPECT_EQ(ring->localPosition(), Vec2(500, 400));

  Pointers({{1, Win({500, 460}), PointerPhase::Held},
            {2, Win({1900, 900}), PointerPhase::Up},
            {3, Win({100, 900}), PointerPhase::Held}});
  VirtualInput::NewFrame();
  ExpectInput({0, 0.6f});
  // The finger lifts far from the button, yet the release still reaches it, because the press
  // belongs to the pointer that started it.
  EXPECT_TRUE(VirtualInput::GetButtonUp("Fire1"));
  EXPECT_FALSE(VirtualInput::GetButton("Fire1"));

  // Losing focus lets go of everything.
  Pointers({{1, Win({500, 460}), PointerPhase::Held}, {2, Win({1700, 200}), PointerPhase::Down}});
  VirtualInput::NewFrame();
  UIInput::CancelAll();
  // Cancelling sends no Up phase, but the next frame must still report a release edge, so code
  // waiting for GetButtonUp is not left hanging.
  VirtualInput::NewFrame();
  ExpectInput({0, 0});
  EXPECT_FALSE(fire->isHeld());
  EXPECT_FALSE(VirtualInput::GetButton("Fire1"));
  EXPECT_TRUE(VirtualInput::GetButtonUp("Fire1"));
}

TEST_F(JoystickTest, HidingTheControlsReleasesThem) {
  Pointers({{1, Win({500, 400}), PointerPhase::Down}, {2, Win({1700, 200}), PointerPhase::Down}});
  Pointers({{1, Win({580, 400}), PointerPhase::Held}, {2, Win({1700, 200}), PointerPhase::Held}});
  VirtualInput::NewFrame();
  // Without this check the later expectations of "not held" would pass even if the press had never
  // registered.
  ASSERT_TRUE(VirtualInput::GetButton("Fire1"));
  stick->gameObject().SetActive(false);
  fire->gameObject().SetActive(false);
  VirtualInput::NewFrame();
  EXPECT_FALSE(VirtualInput::GetButton("Fire1"));
  EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0);
  EXPECT_EQ(stick->Horizontal(), 0);
}

}  // namespace
}  // namespace engine::ui::testing
