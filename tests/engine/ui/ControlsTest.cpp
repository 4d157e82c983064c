/*
 * Drives sliders, toggles, input fields and scroll views through pointer frames, typed text and
 * their setters, then reads back values, events and layout. Each test builds its control under a
 * fresh canvas root and links the parts it moves or shows, such as a fill, checkmark, label or
 * content. Points are given in canvas units and turned into pointer positions by Win.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::ui::testing {
namespace {

class ControlsTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    root = Canvas::Create()->rectTransform();
  }
  RectTransform* root = nullptr;
};

TEST_F(ControlsTest, SliderValuesMoveTheFillAndFollowThePointer) {
  RectTransform* rt = HitBox("Slider", root, {100, 100, 400, 40});
  RectTransform* area = Box("FillArea", rt, {0, 0, 400, 40});
  area->Stretch();
  RectTransform* fill = RectTransform::Create("Fill", area);
  fill->SetSizeDelta({0, 0});  // the fill spans its anchors exactly
  auto* slider = rt->gameObject().AddComponent<Slider>();
  slider->fillRect = fill;
  std::vector<float> changes;
  slider->onValueChanged += [&](float v) { changes.push_back(v); };
  // Setting the range raises no event here: the recorded changes start with the 50 set next.
  slider->SetRange(0, 200);
  slider->SetValue(50);
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f);
  EXPECT_FLOAT_EQ(fill->rect().w, 100);

  // The slider spans x 100 to 500, so 400 gives (400 - 100) / 400 = 0.75, or 150 of 200.
  Down(0, Win({400, 120}));  // three quarters along
  EXPECT_FLOAT_EQ(slider->value(), 150);
  Held(0, Win({700, 120}));  // beyond the end
  EXPECT_FLOAT_EQ(slider->value(), 200);
  Up(0, Win({700, 120}));
  EXPECT_EQ(changes, (std::vector<float>{50, 150, 200}));

  // Mirrored, a value of 50 fills the right-hand quarter, so the left anchor moves to 0.75 instead
  // of the right one to 0.25.
  slider->direction = Slider::Direction::RightToLeft;
  slider->SetValue(50);
  EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.75f);
  slider->wholeNumbers = true;
  slider->SetValue(10.6f);
  EXPECT_FLOAT_EQ(slider->value(), 11);
  // NaN must leave the last good value, 11, in place.
  slider->SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider->value(), 11);

  // A bar (not interactable) ignores pointers.
  slider->interactable = false;
  // An interactable slider would react here, since x 150 is on its track and far from the position
  // for 11.
  Tap(Win({150, 120}));
  EXPECT_FLOAT_EQ(slider->value(), 11);
}

TEST_F(ControlsTest, TogglesFlipOnClickAndShowTheirCheckmark) {
  RectTransform* rt = HitBox("Toggle", root, {0, 0, 100, 100});
  RectTransform* check = HitBox("Check", rt, {10, 10, 80, 80});
  auto* toggle = rt->gameObject().AddComponent<Toggle>();
  toggle->graphic = check->GetComponent<Graphic>();
  std::vector<bool> changes;
  toggle->onValueChanged += [&](bool on) { changes.push_back(on); };
  int sounds = 0;
  // The click sound is a static hook on Button, yet toggles play it too: two taps, two sounds.
  Button::clickSound = [&] { ++sounds; };
  Tap(Win({50, 50}));
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(toggle->graphic->enabled());
  Tap(Win({50, 50}));
  EXPECT_TRUE(toggle->isOn());
  // The second argument false suppresses the event, so only the two taps appear in the changes; no
  // sound is played either.
  toggle->SetIsOn(false, false);
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  EXPECT_EQ(sounds, 2);
}

TEST_F(ControlsTest, InputFieldsTakeTypedTextWhileFocused) {
  RectTransform* rt = HitBox("Field", root, {0, 0, 300, 60});
  RectTransform* label = Box("Label", rt, {0, 0, 300, 60});
  auto* field = rt->gameObject().AddComponent<InputField>();
  field->textComponent = label->gameObject().AddComponent<Text>();
  // The limit counts code points, not bytes: the accented letter takes two bytes but one of the
  // five places.
  field->characterLimit = 5;
  std::vector<std::string> ended;
  field->onEndEdit += [&](const std::string& s) { ended.push_back(s); };
  UIInput::FeedText("ignored");
  EXPECT_EQ(field->text(), "");
  Tap(Win({100, 30}));
  ASSERT_TRUE(UIInput::wantsTextInput());
  UIInput::FeedText("h\xC3\xA9llo world");
  EXPECT_EQ(field->text(), "h\xC3\xA9llo") << "five code points";
  UIInput::FeedKey(UIKey::Backspace);
  EXPECT_EQ(field->textComponent->text(), "h\xC3\xA9ll");
  Tap(Win({800, 800}));  // elsewhere
  EXPECT_FALSE(UIInput::wantsTextInput());
  EXPECT_EQ(ended, std::vector<std::string>{"h\xC3\xA9ll"});

  field->contentType = InputField::ContentType::IntegerNumber;
  // The letter and the line break are dropped, and the remaining five characters just fit the
  // limit set above.
  field->SetText("-12a3\n4");
  EXPECT_EQ(field->text(), "-1234");
}

TEST_F(ControlsTest, ScrollViewsStopAtTheirEdgesAndCoastInRealTime) {
  RectTransform* view = HitBox("View", root, {0, 0, 400, 400});
  RectTransform* content = RectTransform::Create("Content", view);
  // Anchors and pivot at the top make y 0 the top of the list. With 1000 units of content in a 400
  // unit view, y 600 is the bottom.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 1000});
  auto* scroll = view->gameObject().AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  UISystem::Refresh();
  EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4f) << "starts at the top";

  Down(0, Win({200, 100}));
  Held(0, Win({200, 5000}));
  Up(0, Win({200, 5000}));
  EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-3f) << "clamped at the bottom of the content";
  EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-4f);

  scroll->SetNormalizedPosition({0, 0.5f});
  EXPECT_NEAR(content->anchoredPosition().y, 300, 1e-3f);
  // With game time stopped, any movement below must come from real time. The scale stays 0 for the
  // rest of the test, so the elastic return is checked under it too.
  runtime::Time::SetTimeScale(0);
  scroll->SetVelocity({0, 200});
  for (int i = 0; i < 60; ++i) Step();
  float moved = content->anchoredPosition().y - 300;
  // Speed decays to 0.135 of itself per second, which is exp(-t / tau) with tau about 0.5. Over
  // one second the distance is 200 * tau * (1 - 0.135), about 86; the tolerance of 8 allows for
  // stepping in frames. From 300 that stays short of the edge at 600.
  float tau = -1 / std::log(0.135f);
  EXPECT_NEAR(moved, 200 * tau * (1 - 0.135f), 8) << "inertia on real time";

  // Elastic views spring back after being pulled past an edge.
  scroll->movementType = ScrollRect::MovementType::Elastic;
  scroll->SetNormalizedPosition({0, 1});
  Down(0, Win({200, 300}));
  Held(0, Win({200, 100}));  // pull down past the top
  float pulled = content->anchoredPosition().y;
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -200) << "rubber band: less than the finger moved";
  Up(0, Win({200, 100}));
  for (int i = 0; i < 120; ++i) Step();
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
}

}  // namespace
}  // namespace engine::ui::testing
