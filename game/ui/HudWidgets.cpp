/*
 * Creates interface pieces in two steps: a rectangle is placed first, then an image or text
 * component is put on it. The shape builders read the rectangle's size when called, so it has to
 * be set before them. Bar and TextButton combine these steps and return the component a caller
 * will change or listen to. RegisterCurrencyIcons stands apart and supplies the icons that rich
 * text refers to by name.
 */
#include "game/ui/HudWidgets.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeLibrary.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InlineSprites.h"
#include "engine/ui/RectTransform.h"

namespace game::hud {

using namespace engine::ui;
using engine::render::ShapeDesc;

// With both anchors equal, the size delta is the real size. For example, anchor {1, 1}, width 120
// and x -84 leave the right edge 84 - 60 = 24 units inside the parent.
RectTransform* Box(std::string_view name, RectTransform* parent, Vec2 anchor, Vec2 size, Vec2 position,
                   Vec2 pivot) {
  RectTransform* rt = RectTransform::Create(std::string(name), parent);
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

RectTransform* Fill(std::string_view name, RectTransform* parent, float inset) {
  RectTransform* rt = RectTransform::Create(std::string(name), parent);
  rt->Stretch(inset, inset, inset, inset);
  return rt;
}

namespace {
Image* ShapeImage(RectTransform* rt, const ShapeDesc& shape, Image::Type type) {
  Image* img = rt->gameObject().AddComponent<Image>();
  img->drawShape = true;
  img->type = type;
  img->shape = shape;
  return img;
}
}  // namespace

Image* RoundedShape(RectTransform* rt, Color fill, float radius, Color outline, float outlineWidth) {
  ShapeDesc s;
  s.kind = ShapeDesc::Kind::RoundedBox;
  Vec2 size = rt->sizeDelta();
  // A stretched rectangle has no positive size delta, so the shape falls back to two corners plus
  // 8 units between them to stretch: radius 12 gives 32 by 32.
  s.width = size.x > 0 ? size.x : 2 * radius + 8;
  s.height = size.y > 0 ? size.y : 2 * radius + 8;
  s.cornerRadius = radius;
  s.fill = fill;
  s.outline = outline;
  s.outlineWidth = outlineWidth;
  s.shadeBottom = 0.18f;
  return ShapeImage(rt, s, Image::Type::Sliced);
}

Image* EllipseShape(RectTransform* rt, Color fill, Color outline, float outlineWidth) {
  ShapeDesc s;
  s.kind = ShapeDesc::Kind::Ellipse;
  Vec2 size = rt->sizeDelta();
  s.width = size.x > 0 ? size.x : 64;
  s.height = size.y > 0 ? size.y : 64;
  s.fill = fill;
  s.outline = outline;
  s.outlineWidth = outlineWidth;
  s.shadeBottom = 0.15f;
  return ShapeImage(rt, s, Image::Type::Simple);
}

Image* PolygonShape(RectTransform* rt, std::initializer_list<Vec2> points, Color fill, Color outline,
                    float outlineWidth) {
  ShapeDesc s;
  s.kind = ShapeDesc::Kind::Polygon;
  s.points.assign(points.begin(), points.end());
  // The image maps onto the rectangle by the shape's own size: the points' extent about the origin.
  float ex = 1, ey = 1;
  // The extent is measured symmetrically, so the points' origin stays at the rectangle's centre
  // even for a lopsided outline. Points reaching 20 across and 22 up give a 40 by 44 shape.
  // Starting at 1 keeps the size above zero when the list is empty.
  for (Vec2 p : s.points) {
    ex = std::max(ex, std::abs(p.x));
    ey = std::max(ey, std::abs(p.y));
  }
  s.width = 2 * ex;
  s.height = 2 * ey;
  s.fill = fill;
  s.outline = outline;
  s.outlineWidth = outlineWidth;
  return ShapeImage(rt, s, Image::Type::Simple);
}

Image* Flat(RectTransform* rt, Color color) {
  Image* img = rt->gameObject().AddComponent<Image>();
  img->color = color;
  return img;
}

Text* Label(RectTransform* rt, std::string_view text, float size, Color color, TextAnchor align,
            float outline) {
  Text* t = rt->gameObject().AddComponent<Text>();
  t->SetText(text);
  t->fontSize = size;
  t->bold = true;
  t->color = color;
  t->alignment = align;
  // Text stays on one line by default; callers with longer messages switch wrapping on afterwards.
  t->wordWrap = false;
  t->outlineColor = Color::Hex(kInk);
  t->outlineWidth = outline;
  return t;
}

Image* Bar(RectTransform* parent, std::string_view name, Vec2 anchor, Vec2 size, Vec2 position, Color fill,
           float radius) {
  RectTransform* trough = Box(name, parent, anchor, size, position);
  // Without a radius the ends become half circles: a bar 52 high gets 26.
  float r = radius > 0 ? radius : size.y * 0.5f;
  RoundedShape(trough, Color::Hex(kPanelDark), r, Color::Hex(kInk), 5);
  // The inset of 7 keeps the fill clear of the trough's 5 unit outline.
  RectTransform* fillRect = Fill("Fill", trough, 7);
  Image* img = fillRect->gameObject().AddComponent<Image>();
  img->color = fill;
  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Horizontal;
  img->fillOrigin = 0;
  img->raycastTarget = false;
  // A lighter band along the top gives the bar some volume.
  RectTransform* shine = RectTransform::Create("Shine", fillRect);
  shine->SetAnchors({0, 0.55f}, {1, 0.9f});
  shine->SetSizeDelta({0, 0});
  Image* s = Flat(shine, Color{1, 1, 1, 0.22f});
  s->raycastTarget = false;
  return img;
}

Button* TextButton(RectTransform* parent, std::string_view name, Vec2 anchor, Vec2 size, Vec2 position,
                   std::string_view text, Color fill, std::function<void()> action, float fontSize) {
  RectTransform* rt = Box(name, parent, anchor, size, position);
  // Corners grow with the height up to 40: a height of 90 gives 31.5, while 140 would give 49 and
  // is capped.
  RoundedShape(rt, fill, std::min(size.y * 0.35f, 40.0f), Color::Hex(kInk), 7);
  // The label has to stay the button's first child, because the win panel fetches it with
  // GetChild(0).
  RectTransform* label = Fill("Label", rt);
  Label(label, text, fontSize, Color::Hex(kWhite), TextAnchor::MiddleCenter, 5);
  Button* b = rt->gameObject().AddComponent<Button>();
  // Calling an empty std::function throws, so a button without an action gets no subscriber.
  if (action) b->onClick.Subscribe(std::move(action));
  return b;
}

void RegisterCurrencyIcons() {
  // Repeated calls stop here while the first icon still has a valid region; otherwise both icons
  // are drawn and registered again.
  if (InlineSprites::Find("0") && InlineSprites::Find("0")->region.valid()) return;
  auto& shapes = engine::render::RenderSystem::Instance().shapes();
  ShapeDesc coin;
  coin.kind = ShapeDesc::Kind::Ellipse;
  coin.width = coin.height = 64;
  coin.fill = Color::Hex(kGold);
  coin.outline = Color::Hex(0x7a4a00);
  coin.outlineWidth = 7;
  coin.shadeBottom = 0.3f;
  ShapeDesc gem;
  gem.kind = ShapeDesc::Kind::Polygon;
  gem.points = {{-32, 8}, {-16, 30}, {16, 30}, {32, 8}, {0, -32}};
  gem.fill = Color::Hex(0x4be3ff);
  gem.outline = Color::Hex(0x0b4a70);
  gem.outlineWidth = 6;
  gem.shadeBottom = 0.35f;
  engine::render::ShapeSprite c = shapes.Get(coin, 1);
  engine::render::ShapeSprite g = shapes.Get(gem, 1);
  // Each icon goes in under its number and a word, so either name finds the same picture.
  for (const char* name : {"0", "coin"}) InlineSprites::Register(name, c.region, 1);
  for (const char* name : {"1", "gem"}) InlineSprites::Register(name, g.region, 1);
}

}  // namespace game::hud
