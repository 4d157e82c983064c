/*
 * Shows a timed slot for each of the three boosters, with one screen glow shared between them.
 * Create builds the widgets hidden; SetBooster shows a slot and starts its IECountDown, which
 * drains the icon, then takes the boost off the hero and hides the slot. The pickup must raise the
 * hero's counter before it calls SetBooster, since this class just lowers it. A listIntBooster
 * entry of -1 marks an idle slot, and listCorountine holds the running countdown.
 */
#include "game/ui/BoosterUIController.h"

#include "engine/anim/SkeletonGhost.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/hero/PlayerController.h"

namespace game {

using engine::render::ShapeDesc;
using engine::runtime::Color;
using engine::runtime::GameObject;
using engine::runtime::Routine;
using engine::runtime::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;

namespace {

// Slot centres are 92 + 16 = 108 apart, at x 70, 178 and 286. The frames are 14 wider than the
// icon, 106 in all, which leaves 2 between neighbours.
constexpr float kSlotSize = 92;
constexpr float kSlotGap = 16;
// Under the health and experience bars of the HUD's top-left corner.
constexpr Vec2 kFirstSlot{70, -250};

ShapeDesc Icon(int kind, Color fill) {
  ShapeDesc s;
  s.kind = ShapeDesc::Kind::Polygon;
  s.width = s.height = kSlotSize;
  s.fill = fill;
  s.outline = Color::Hex(0x15161c);
  s.outlineWidth = 5;
  // The kind numbers are shared with CounterOf and the colour arrays in Create, so a new or moved
  // kind has to be changed in each of them.
  switch (kind) {
    case 0:  // damage: a burst
      s.points = {{0, 44},  {12, 16},   {40, 24},   {20, 2},  {40, -22}, {12, -14},
                  {0, -44}, {-12, -14}, {-40, -22}, {-20, 2}, {-40, 24}, {-12, 16}};
      break;
    case 1:  // movement speed: a chevron
      s.points = {{-40, 36}, {-6, 36}, {30, 0}, {-6, -36}, {-40, -36}, {-4, 0}};
      break;
    default:  // attack speed: a bolt
      s.points = {{8, 44}, {-30, -4}, {-4, -4}, {-14, -44}, {30, 8}, {4, 8}};
      break;
  }
  return s;
}

Image* MakeImage(const char* name, RectTransform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  Image* img = rt->gameObject().AddComponent<Image>();
  // These images are display only; the glow spans the whole canvas and would otherwise catch
  // touches meant for the controls.
  img->raycastTarget = false;
  return img;
}

// Returns a reference so that callers can lower the hero's own counter. Anything but 0 and 1 means
// attack speed, so the kind must be checked beforehand.
int& CounterOf(PlayerController& hero, int kind) {
  if (kind == 0) return hero.boostX2Damage;
  if (kind == 1) return hero.boostX2MovementSpeed;
  return hero.boostX2AttackSpeed;
}

}  // namespace

BoosterUIController* BoosterUIController::Create(RectTransform& canvasRoot) {
  RectTransform* root = RectTransform::Create("BoosterUI", &canvasRoot);
  root->SetAnchors({0, 0}, {1, 1});
  root->SetSizeDelta({0, 0});
  GameObject& obj = root->gameObject();
  auto* bar = obj.AddComponent<BoosterUIController>();
  bar->colorGlowScreen = {Color32{255, 70, 60, 150}, Color32{80, 240, 120, 150}, Color32{255, 210, 60, 150}};
  const std::array<Color, kKinds> fills = {Color::Hex(0xff5a4a), Color::Hex(0x5cf07e), Color::Hex(0xffd23c)};
  for (int k = 0; k < kKinds; ++k)
    bar->sprBooster[static_cast<std::size_t>(k)] = Icon(k, fills[static_cast<std::size_t>(k)]);

  // The glow first, so the slots draw over it.
  Image* glow = MakeImage("GlowScreen", root, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform* glowRect = glow->rectTransform();
  // Replaces the centre anchors from MakeImage: anchors at opposite corners with a zero size delta
  // make the glow follow the canvas size.
  glowRect->SetAnchors({0, 0}, {1, 1});
  glowRect->SetSizeDelta({0, 0});
  glow->drawShape = true;
  glow->type = Image::Type::Sliced;
  glow->shape.kind = ShapeDesc::Kind::RoundedBox;
  glow->shape.width = 256;
  glow->shape.height = 256;
  glow->shape.cornerRadius = 96;
  // A clear middle and a thick outline leave just a border around the play field. SetBooster gives
  // it the colour of the kind.
  glow->shape.fill = Color::Clear();
  glow->shape.outline = Color::White();
  glow->shape.outlineWidth = 40;
  glow->gameObject().SetActive(false);
  bar->objGlowScreen = glow;

  for (int k = 0; k < kKinds; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const Vec2 pos{kFirstSlot.x + static_cast<float>(k) * (kSlotSize + kSlotGap), kFirstSlot.y};
    Image* frame = MakeImage("Booster", root, {0, 1}, pos, {kSlotSize + 14, kSlotSize + 14});
    frame->drawShape = true;
    frame->shape.kind = ShapeDesc::Kind::Ellipse;
    frame->shape.width = frame->shape.height = kSlotSize + 14;
    frame->shape.fill = Color{0.08f, 0.09f, 0.13f, 0.8f};
    frame->shape.outline = Color::Hex(0x15161c);
    frame->shape.outlineWidth = 4;
    RectTransform* slot = frame->rectTransform();

    // Bg and Fill receive the same icon in SetBooster. The grey one stays whole beneath, so the
    // shape remains readable while the coloured one drains.
    Image* bg = MakeImage("Bg", slot, {0.5f, 0.5f}, {0, 0}, {kSlotSize, kSlotSize});
    bg->drawShape = true;
    bg->color = Color{0.35f, 0.35f, 0.4f, 0.9f};
    Image* fill = MakeImage("Fill", slot, {0.5f, 0.5f}, {0, 0}, {kSlotSize, kSlotSize});
    fill->drawShape = true;
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Radial360;
    fill->fillOrigin = static_cast<int>(Image::Origin360::Top);
    // Filling counter-clockwise from the top means that, as the amount shrinks, the gap opens
    // clockwise from the top like a clock hand: at 0.75 the upper right quarter is gone.
    fill->fillClockwise = false;

    bar->listObjBooster[i] = &slot->gameObject();
    bar->listImageBg[i] = bg;
    bar->listImgBooster[i] = fill;
    slot->gameObject().SetActive(false);
  }
  return bar;
}

void BoosterUIController::SetBooster(int kind) {
  if (kind < 0 || kind >= kKinds) return;
  const auto i = static_cast<std::size_t>(kind);
  // Remembers which kind owns the shared glow, so that an older booster running out does not
  // switch it off.
  lastestBooster = kind;
  if (objGlowScreen) {
    objGlowScreen->color = colorGlowScreen[i].ToColor();
    objGlowScreen->gameObject().SetActive(true);
  }
  // An idle slot gets its icon and is shown. A slot already running skips this and goes to the
  // restart below.
  if (listIntBooster[i] == -1) {
    listIntBooster[i] = 0;
    for (Image* img : {listImgBooster[i], listImageBg[i]}) {
      if (!img) continue;
      img->shape = sprBooster[i];
      img->drawShape = true;
    }
    if (listObjBooster[i]) listObjBooster[i]->SetActive(true);
  } else if (listCorountine[i].valid()) {
    // The same kind again: the pickup has already added one, so take the running one back and
    // only restart the time. Boosters of one kind never stack.
    StopCoroutine(listCorountine[i]);
    listCorountine[i] = {};
    if (PlayerController* hero = PlayerController::THIS) {
      // Stopping the countdown also skips the decrement at its end, so it is done here. With one
      // boost running the pickup has raised the counter to 2, and this brings it back to 1.
      --CounterOf(*hero, kind);
      hero->CaculatorStat();
    }
  }
  listCorountine[i] = StartCoroutine(IECountDown(kind));
}

Routine BoosterUIController::IECountDown(int kind) {
  const auto i = static_cast<std::size_t>(kind);
  Image* fill = listImgBooster[i];
  if (fill) fill->SetFillAmount(1);
  float remaining = timeBooster;
  while (true) {
    // The fill is updated before the end test, so the icon is emptied before the loop ends. With a
    // timeBooster of 10 and 7.5 left it shows 0.75. A zero duration avoids the division and ends
    // on the first pass.
    if (fill) fill->SetFillAmount(timeBooster > 0 ? remaining / timeBooster : 0);
    if (remaining <= 0) break;
    remaining -= engine::runtime::Time::deltaTime();
    co_await engine::runtime::NextFrame{};
  }
  // Looked up after the wait rather than before it, since the hero may have gone or been replaced
  // in the meantime.
  PlayerController* hero = PlayerController::THIS;
  if (hero) {
    --CounterOf(*hero, kind);
    if (kind == 1 && hero->skeletonGhostPlayer) hero->skeletonGhostPlayer->ghostingEnabled = false;
  }
  // Back to idle, so the next pickup of this kind takes the first branch of SetBooster and shows
  // the slot again.
  listIntBooster[i] = -1;
  // Drops the handle of the countdown that is ending, so SetBooster and ResetAll do not take it
  // for a running one.
  listCorountine[i] = {};
  if (listObjBooster[i]) listObjBooster[i]->SetActive(false);
  // If damage is taken and then speed, the end of damage leaves the speed glow on; the glow goes
  // out when speed ends.
  if (lastestBooster == kind && objGlowScreen) objGlowScreen->gameObject().SetActive(false);
  // Comes last, when the counter is already lowered and the slot is idle.
  if (hero) hero->ResetBooster(kind);
}

void BoosterUIController::ResetAll() {
  for (std::size_t i = 0; i < listCorountine.size(); ++i) {
    // A stopped countdown never reaches its closing steps, so the slot state is cleared by hand
    // here. The hero's counters are not touched.
    if (listCorountine[i].valid()) StopCoroutine(listCorountine[i]);
    listCorountine[i] = {};
    listIntBooster[i] = -1;
    if (listObjBooster[i]) listObjBooster[i]->SetActive(false);
  }
  lastestBooster = 0;
  if (objGlowScreen) objGlowScreen->gameObject().SetActive(false);
}

}  // namespace game
