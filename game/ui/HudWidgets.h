#pragma once
// Small builders for the play scene's interface: rounded panels, outlined labels, bars and
// buttons drawn from vector shapes in the game's palette, all in 1920x1080 reference units.

#include <functional>
#include <string_view>

#include "engine/runtime/Math.h"
#include "engine/ui/Text.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
}  // namespace engine::ui

namespace game::hud {

using engine::runtime::Color;
using engine::runtime::Vec2;

// The palette of the interface.
inline constexpr uint32_t kInk = 0x141a26;        // outlines
inline constexpr uint32_t kPanel = 0x263352;      // panel fill
inline constexpr uint32_t kPanelDark = 0x18203a;  // bar troughs
inline constexpr uint32_t kGold = 0xffc93c;
inline constexpr uint32_t kGreen = 0x4cd964;
inline constexpr uint32_t kRed = 0xf0483e;
inline constexpr uint32_t kBlue = 0x3fa7ff;
inline constexpr uint32_t kCyan = 0x38e0e8;
inline constexpr uint32_t kWhite = 0xf4f7ff;

// A rectangle at `anchor` (both anchors there), centred on its position.
engine::ui::RectTransform* Box(std::string_view name, engine::ui::RectTransform* parent, Vec2 anchor,
                               Vec2 size, Vec2 position = {}, Vec2 pivot = {0.5f, 0.5f});
// Fills its parent, inset by `inset` on every side.
engine::ui::RectTransform* Fill(std::string_view name, engine::ui::RectTransform* parent, float inset = 0);

// A rounded box shape on rt (sliced, so it keeps its corners at any size).
engine::ui::Image* RoundedShape(engine::ui::RectTransform* rt, Color fill, float radius,
                                Color outline = Color::Hex(kInk), float outlineWidth = 6);
engine::ui::Image* EllipseShape(engine::ui::RectTransform* rt, Color fill, Color outline = Color::Hex(kInk),
                                float outlineWidth = 6);
engine::ui::Image* PolygonShape(engine::ui::RectTransform* rt, std::initializer_list<Vec2> points, Color fill,
                                Color outline = Color::Hex(kInk), float outlineWidth = 5);
// A plain colour over the rectangle.
engine::ui::Image* Flat(engine::ui::RectTransform* rt, Color color);

engine::ui::Text* Label(engine::ui::RectTransform* rt, std::string_view text, float size,
                        Color color = Color::Hex(kWhite),
                        engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter,
                        float outline = 5);

// A horizontal bar: trough and a filled image (returned) that shows fillAmount of it.
engine::ui::Image* Bar(engine::ui::RectTransform* parent, std::string_view name, Vec2 anchor, Vec2 size,
                       Vec2 position, Color fill, float radius = 0);

// A rounded, outlined button with a label; onClick runs `action`.
engine::ui::Button* TextButton(engine::ui::RectTransform* parent, std::string_view name, Vec2 anchor,
                               Vec2 size, Vec2 position, std::string_view text, Color fill,
                               std::function<void()> action, float fontSize = 56);

// The coin and gem icons of rich text (<sprite=0>, <sprite=1>), drawn once.
void RegisterCurrencyIcons();

}  // namespace game::hud
