/*
 * Builds the loading screen's object tree and hands back only the two parts that change later: the
 * slider, whose value is the progress, and the canvas group covering the whole canvas. Everything
 * hangs from one canvas placed under the owner. The local helpers place a rectangle first and then
 * draw on it, because the drawn shape copies its size from the rectangle.
 */
#include "game/ui/LoadingScreenView.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

using engine::runtime::Color;
using engine::runtime::Vec2;
using namespace engine::ui;

namespace {
constexpr int kLoadingSortingOrder = 1000;  // above every menu and panel

// Anchors on opposite corners tie the rectangle to its parent, so the size delta is added to the
// parent's size: zero fills it exactly and a negative value leaves a margin.
RectTransform* Stretch(const char* name, RectTransform* parent) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  rt->SetAnchoredPosition({0, 0});
  return rt;
}

// Both anchors share one point, so size is absolute and pos is the offset of the rectangle's
// centre from that point.
RectTransform* Centered(const char* name, RectTransform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  return rt;
}

// Needs the final size delta, so call it after the rectangle is sized. A stretched rectangle has a
// delta of zero and gets a 64 by 64 shape instead.
Image* Shape(RectTransform* rt, Color fill, Color outline, float radius, float outlineWidth) {
  Image* img = rt->gameObject().AddComponent<Image>();
  img->drawShape = true;
  img->type = Image::Type::Sliced;
  img->shape.kind = engine::render::ShapeDesc::Kind::RoundedBox;
  img->shape.width = rt->sizeDelta().x > 0 ? rt->sizeDelta().x : 64;
  img->shape.height = rt->sizeDelta().y > 0 ? rt->sizeDelta().y : 64;
  img->shape.cornerRadius = radius;
  img->shape.fill = fill;
  img->shape.outline = outline;
  img->shape.outlineWidth = outlineWidth;
  return img;
}
}  // namespace

LoadingScreenParts BuildLoadingScreenView(engine::runtime::GameObject& owner) {
  Canvas* canvas = Canvas::Create("LoadingCanvas", kLoadingSortingOrder);
  canvas->gameObject().transform().SetParent(&owner.transform(), false);
  RectTransform* root = canvas->rectTransform();
  LoadingScreenParts parts;
  parts.group = canvas->gameObject().AddComponent<CanvasGroup>();

  RectTransform* bg = Stretch("Backdrop", root);
  bg->gameObject().AddComponent<Image>()->color = Color::Hex(0x1b2233);
  RectTransform* panel = Centered("Panel", root, {0.5f, 0.5f}, {0, 20}, {1640, 560});
  Shape(panel, Color::Hex(0x253049), Color::Hex(0x111725), 48, 6);

  RectTransform* title = Centered("Title", root, {0.5f, 0.5f}, {0, 140}, {1800, 200});
  Text* t = title->gameObject().AddComponent<Text>();
  t->SetText("GUNNER WORLDS");
  t->wordWrap = false;
  t->fontSize = 140;
  t->bold = true;
  t->color = Color::Hex(0xffc93c);
  t->outlineColor = Color::Hex(0x402000);
  t->outlineWidth = 8;

  RectTransform* hint = Centered("Hint", root, {0.5f, 0.5f}, {0, -30}, {1400, 80});
  Text* h = hint->gameObject().AddComponent<Text>();
  h->SetText("Loading...");
  h->fontSize = 48;
  h->color = Color::Hex(0xd8e2f0);

  RectTransform* bar = Centered("Progress", root, {0.5f, 0.5f}, {0, -140}, {1000, 56});
  // Radius 28 is half the bar's height of 56, which makes both ends fully round.
  Shape(bar, Color::Hex(0x0d1220), Color::Hex(0x05070c), 28, 5);
  RectTransform* fillArea = Stretch("FillArea", bar);
  // Insets the fill area by 16 in each direction: inside the 1000 by 56 bar it measures 984 by 40.
  fillArea->SetSizeDelta({-16, -16});
  RectTransform* fill = Stretch("Fill", fillArea);
  Shape(fill, Color::Hex(0x4cd964), Color::Hex(0x1f7a34), 20, 3);
  parts.slider = bar->gameObject().AddComponent<Slider>();
  parts.slider->fillRect = fill;
  // The slider only displays progress, so player input must not move it.
  parts.slider->interactable = false;
  parts.slider->SetValue(0, false);
  return parts;
}

}  // namespace game
