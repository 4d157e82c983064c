/*
 * Builds a small health bar from JSON, the way designer data would, and checks that the resulting
 * objects behave as the data says. Components are added one by one through ComponentRegistry.
 * References between objects are resolved in a separate pass once the target exists, and a frame
 * step plus a refresh come before the layout is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::ui::testing {
namespace {

using nlohmann::json;

class ComponentFieldsTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    UISystem::RegisterComponents();
  }
  // EXPECT_NE records a failure with the registry's message but does not stop the test, so a
  // failed add still returns null to the caller.
  runtime::Component* Add(runtime::GameObject& obj, const char* type, const json& fields) {
    std::string error;
    runtime::Component* c = io::ComponentRegistry::Add(obj, type, fields, &error, "test");
    EXPECT_NE(c, nullptr) << error;
    return c;
  }
};

TEST_F(ComponentFieldsTest, InterfaceObjectsCanBeBuiltFromDesignerData) {
  Canvas* canvas = Canvas::Create();
  runtime::GameObject* bar = runtime::GameObject::Create("HpBar", &canvas->gameObject());
  Add(*bar, "RectTransform",
      json::parse(R"({"anchorMin": {"x": 0, "y": 1}, "anchorMax": {"x": 0, "y": 1}, "pivot": {"x": 0, "y": 1},
                      "anchoredPosition": {"x": 40, "y": -40}, "sizeDelta": {"x": 400, "y": 30}})"));
  // Enums travel as numbers: 3 must come out as Image::Type::Filled, checked below.
  auto* image =
      static_cast<Image*>(Add(*bar, "Image", json::parse(R"({"color": {"r": 1, "g": 0, "b": 0, "a": 1},
      "type": 3, "fillAmount": 0.5})")));
  runtime::GameObject* fill = runtime::GameObject::Create("Fill", bar);
  Add(*fill, "RectTransform", json::parse(R"({"sizeDelta": {"x": 0, "y": 0}})"));
  auto* slider = static_cast<Slider*>(
      Add(*bar, "Slider",
          json::parse(R"({"interactable": false, "minValue": 0, "maxValue": 200, "value": 50})")));
  std::string error;
  // The lookup knows one path, "Fill", and returns a GameObject; the slider must end up holding
  // that object's RectTransform.
  ASSERT_TRUE(io::ComponentRegistry::ResolveReferences(
      *slider, "Slider", json::parse(R"({"fillRect": "Fill"})"),
      [&](std::string_view path) { return path == "Fill" ? fill : nullptr; }, &error, "test"))
      << error;
  runtime::GameObject* label = runtime::GameObject::Create("Label", bar);
  Add(*label, "RectTransform", json::object());
  auto* text = static_cast<Text*>(Add(*label, "Text", json::parse(R"({"text": "HP", "fontSize": 24})")));
  Step();  // starts: designer values take effect

  UISystem::Refresh();
  ExpectRect(bar->GetComponent<RectTransform>()->canvasBounds(), {40, 1080 - 40 - 30, 400, 30});
  EXPECT_EQ(image->type, Image::Type::Filled);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(slider->value(), 50);
  EXPECT_EQ(slider->fillRect, fill->GetComponent<RectTransform>());
  // 50 in the range 0 to 200 is a quarter, so the fill's right anchor sits at 0.25.
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax().x, 0.25f);
  EXPECT_EQ(text->text(), "HP");
  EXPECT_EQ(text->visibleCharacterCount(), 2);

  // Bad values are refused with the field named.
  runtime::GameObject* other = runtime::GameObject::Create("Other", &canvas->gameObject());
  // Calls the registry directly because Add would report the expected refusal as a test failure.
  io::ComponentRegistry::Add(*other, "Joystick", json::parse(R"({"deadZone": "wide"})"), &error, "test");
  EXPECT_NE(error.find("deadZone"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::ui::testing
