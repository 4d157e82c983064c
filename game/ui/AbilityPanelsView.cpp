/*
 * Builds the ability machine, the booster offer, the rocket button's cooldown face and tutorial,
 * and an optional tester panel, out of shapes and widgets created in code. Each builder makes its
 * objects and fills in the component's pointers and click handlers, and the panels that other code
 * needs are stored in GameManager. The rocket parts are added to an existing button instead of a
 * new canvas, and the tutorial needs the component that the button builder returns, so that step
 * comes first. The shape helpers at the top only return descriptions and touch no scene objects.
 */
#include "game/ui/AbilityPanelsView.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/io/Preferences.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/GameSounds.h"
#include "game/ui/AbilityController.h"
#include "game/ui/AbilityUIController.h"
#include "game/ui/HudPulse.h"
#include "game/ui/HudWidgets.h"
#include "game/ui/PopupBooster.h"
#include "game/ui/RocketTutorial.h"
#include "game/ui/SkillRocketController.h"
#include "game/ui/SlotController.h"

namespace game {

using namespace engine::ui;
using namespace game::hud;
using engine::render::ShapeDesc;
using engine::runtime::GameObject;

namespace {

constexpr int kAbilitySortingOrder = 45;  // over the HUD's banners, under the win and lose panels
constexpr int kPopupSortingOrder = 46;
constexpr int kTesterSortingOrder = 48;
constexpr float kReelWidth = 230;
constexpr float kReelHeight = 360;
constexpr float kReelSpacing = 380;

// A zero outline width or shade turns that effect off, which the icons use for small inner pieces.
ShapeDesc Shape(ShapeDesc::Kind kind, float w, float h, uint32_t fill, uint32_t outline = kInk, float ow = 6,
                float corner = 0, float shade = 0.2f) {
  ShapeDesc s;
  s.kind = kind;
  s.width = w;
  s.height = h;
  s.cornerRadius = corner;
  s.fill = Color::Hex(fill);
  s.outline = Color::Hex(outline);
  s.outlineWidth = ow;
  s.shadeBottom = shade;
  return s;
}

ShapeDesc Poly(std::vector<Vec2> points, uint32_t fill, uint32_t outline = kInk, float ow = 5,
               float shade = 0.15f) {
  ShapeDesc s;
  s.kind = ShapeDesc::Kind::Polygon;
  // Bounds are taken symmetrically around the origin, so an off-centre outline keeps its position:
  // points from x -10 to 30 give a width of 60, not 40. Starting at 1 keeps the size from being
  // zero for an empty or degenerate list.
  float ex = 1, ey = 1;
  for (Vec2 p : points) {
    ex = std::max(ex, std::fabs(p.x));
    ey = std::max(ey, std::fabs(p.y));
  }
  s.points = std::move(points);
  s.width = 2 * ex;
  s.height = 2 * ey;
  s.fill = Color::Hex(fill);
  s.outline = Color::Hex(outline);
  s.outlineWidth = ow;
  s.shadeBottom = shade;
  return s;
}

IconLayer Layer(ShapeDesc shape, Vec2 at = {}) {
  return IconLayer{std::move(shape), at};
}

// A bullet pointing right, centred on its origin.
ShapeDesc Bullet(float len, float thick, uint32_t fill) {
  // For a length of 44 and a thickness of 20, h is 10, tip 22, back -22 and nose 22 - 14 = 8, so
  // the body runs from -22 to 8 and the last 14 taper to the point. The length must exceed 0.7 of
  // the thickness or the nose falls behind the back.
  const float h = thick * 0.5f, tip = len * 0.5f, back = -len * 0.5f, nose = tip - thick * 0.7f;
  return Poly({{back, -h}, {nose, -h}, {tip, 0}, {nose, h}, {back, h}}, fill, kInk, 4, 0.25f);
}

// The badge every ability icon stands on: a rounded tile in the ability's colour with a lighter
// inner face.
SlotSprite Badge(uint32_t rim, uint32_t face) {
  // The rim tile is 132 wide and the face 106, which leaves 13 on the left and right; the offset
  // of 4 makes the other two margins 9 and 17.
  return {Layer(Shape(ShapeDesc::Kind::RoundedBox, 132, 132, rim, kInk, 7, 30, 0.3f)),
          Layer(Shape(ShapeDesc::Kind::RoundedBox, 106, 106, face, rim, 0, 22, 0.35f), {0, 4})};
}

// The position in this list is the ability's index, and abilityNames in BuildAbilityPanel follows
// the same order, so add or move entries in both.
std::vector<SlotSprite> AbilitySprites() {
  std::vector<SlotSprite> out;
  // 0 multi-shot: three rounds one behind the other, with speed streaks.
  SlotSprite multi = Badge(0xd9571c, 0xff9a3c);
  for (int i = 0; i < 3; ++i) {
    multi.push_back(Layer(Bullet(44, 20, 0xffe27a), {-30.0f + 28.0f * i, 18.0f - 18.0f * i}));
  }
  multi.push_back(Layer(Shape(ShapeDesc::Kind::RoundedBox, 30, 6, kWhite, kInk, 0, 3, 0), {-36, -26}));
  out.push_back(multi);
  // 1 double bullet: two rounds side by side.
  SlotSprite dbl = Badge(0xb8860b, 0xffd34d);
  dbl.push_back(Layer(Bullet(70, 24, 0xfff4c8), {4, 18}));
  dbl.push_back(Layer(Bullet(70, 24, 0xfff4c8), {4, -18}));
  dbl.push_back(Layer(Shape(ShapeDesc::Kind::RoundedBox, 22, 6, kWhite, kInk, 0, 3, 0), {-44, 18}));
  dbl.push_back(Layer(Shape(ShapeDesc::Kind::RoundedBox, 22, 6, kWhite, kInk, 0, 3, 0), {-44, -18}));
  out.push_back(dbl);
  // 2 damage: a burst with a round through it.
  SlotSprite dmg = Badge(0xa8161c, 0xf0483e);
  std::vector<Vec2> star;
  for (int i = 0; i < 16; ++i) {
    // Sixteen points 22.5 degrees apart alternate between radius 46 and 24, giving eight spikes:
    // point 0 is (46, 0) and point 1 about (22.2, 9.2).
    const float a = 3.14159265f * 2 * static_cast<float>(i) / 16;
    const float r = i % 2 == 0 ? 46.0f : 24.0f;
    star.push_back({r * std::cos(a), r * std::sin(a)});
  }
  dmg.push_back(Layer(Poly(star, 0xffd34d, kInk, 5, 0.2f), {0, 2}));
  dmg.push_back(Layer(Bullet(56, 20, kWhite), {0, 2}));
  out.push_back(dmg);
  // 3 attack speed: a lightning bolt.
  SlotSprite speed = Badge(0x1c5fb8, 0x3fa7ff);
  speed.push_back(Layer(
      Poly({{8, 46}, {-26, -4}, {-4, -4}, {-12, -46}, {26, 8}, {4, 8}}, 0xfff36b, kInk, 5, 0.2f), {0, 2}));
  out.push_back(speed);
  // 4 heal: a white cross on a green disc.
  SlotSprite heal = Badge(0x1f8a3a, 0x4cd964);
  heal.push_back(Layer(Shape(ShapeDesc::Kind::Ellipse, 84, 84, 0xe9fff0, 0x1f8a3a, 5, 0, 0.15f), {0, 3}));
  // The two bars share a centre and a fill and have no outline, so no line shows where they cross.
  heal.push_back(Layer(Shape(ShapeDesc::Kind::RoundedBox, 56, 18, 0x2fbf55, kInk, 0, 6, 0), {0, 3}));
  heal.push_back(Layer(Shape(ShapeDesc::Kind::RoundedBox, 18, 56, 0x2fbf55, kInk, 0, 6, 0), {0, 3}));
  out.push_back(heal);
  // 5 health boost: a heart with a plus.
  SlotSprite hp = Badge(0x9a1d5c, 0xff5fa2);
  hp.push_back(Layer(Poly({{0, -40}, {-40, 0}, {-40, 18}, {-22, 38}, {0, 24}, {22, 38}, {40, 18}, {40, 0}},
                          0xf0483e, kInk, 5, 0.25f),
                     {0, 0}));
  hp.push_back(Layer(Shape(ShapeDesc::Kind::RoundedBox, 30, 10, kWhite, kInk, 0, 4, 0), {0, 4}));
  hp.push_back(Layer(Shape(ShapeDesc::Kind::RoundedBox, 10, 30, kWhite, kInk, 0, 4, 0), {0, 4}));
  out.push_back(hp);
  return out;
}

// ---------------------------------------------------------------------------------------------
// The reels

SlotController* BuildReel(RectTransform* machine, int index, AbilityUIController& ui) {
  // Index 0, 1 and 2 give -380, 0 and 380. The -1 centres a row of three, so another reel count
  // needs another formula.
  const float x = (static_cast<float>(index) - 1) * kReelSpacing;
  // The window: a cream drum in a dark bezel.
  RectTransform* bezel = Box("Reel" + std::to_string(index), machine, {0.5f, 0.5f},
                             {kReelWidth + 40, kReelHeight + 40}, {x, 70});
  RoundedShape(bezel, Color::Hex(0x1b1230), 34, Color::Hex(kGold), 8);
  RectTransform* drum = Box("Drum", bezel, {0.5f, 0.5f}, {kReelWidth, kReelHeight});
  RoundedShape(drum, Color::Hex(0xfff6e0), 22, Color::Hex(0x5a3d12), 5)->raycastTarget = false;
  RectTransform* listRt = Box("List", drum, {0.5f, 0.5f}, {kReelWidth, kReelHeight});
  // The mask sits on the list alone, so cells are clipped to the window while the shades and pay
  // lines, its siblings in the drum, are not.
  listRt->gameObject().AddComponent<RectMask>();
  auto* list = listRt->gameObject().AddComponent<RecyclingList>();
  auto* slot = listRt->gameObject().AddComponent<SlotController>();
  slot->scroller = list;
  // The drum's curve: darker towards its top and bottom edges.
  for (int side = 0; side < 2; ++side) {
    for (int band = 0; band < 3; ++band) {
      // The bands are 40, 70 and 100 high and start at the same edge, so they stack: the outer 40
      // gets three layers, the next 30 two and the last 30 one. At 0.16 each that darkens by about
      // 0.41, 0.29 and 0.16.
      const float h = 40.0f + 30.0f * static_cast<float>(band);
      RectTransform* shade = Box("Shade", drum, {0.5f, side == 0 ? 1.0f : 0.0f}, {kReelWidth - 6, h}, {0, 0},
                                 {0.5f, side == 0 ? 1.0f : 0.0f});
      Flat(shade, Color{0.15f, 0.08f, 0.25f, 0.16f})->raycastTarget = false;
    }
  }
  // The pay line across the middle cell.
  for (float y : {-80.0f, 80.0f}) {
    RectTransform* line = Box("PayLine", drum, {0.5f, 0.5f}, {kReelWidth + 24, 8}, {0, y});
    RoundedShape(line, Color::Hex(kGold), 4, Color::Hex(0x7a4a00), 2)->raycastTarget = false;
  }
  // The name under the window.
  RectTransform* plate = Box("NamePlate", machine, {0.5f, 0.5f}, {kReelWidth + 110, 74}, {x, -170});
  // Below the window, whose bezel ends at -130, the plate spans -133 to -207 and the button -213
  // to -323, so the column fits the 690-high cabinet with only a few units between parts.
  RoundedShape(plate, Color::Hex(0x2a1c4a), 30, Color::Hex(kInk), 6);
  RectTransform* name = Fill("TxtName", plate, 6);
  slot->txtAbilityName = Label(name, "", 36, Color::Hex(kGold));
  // Take it.
  Button* take = TextButton(
      machine, "BtnAbility" + std::to_string(index), {0.5f, 0.5f}, {kReelWidth + 70, 110}, {x, -268}, "TAKE",
      Color::Hex(kGreen), [&ui, index] { ui.ClickAbility(index); }, 50);
  (void)take;
  return slot;
}

// Order matters here: the reels' handlers capture the controller, so it is added before the
// machine; the pointer is published and the root woken last.
void BuildAbilityPanel(GameManager& gm) {
  Canvas* canvas = Canvas::Create("AbilityCanvas", kAbilitySortingOrder);
  GameObject& root = canvas->gameObject();
  root.SetActive(false);  // woken once wired
  RectTransform* rt = canvas->rectTransform();
  auto* group = root.AddComponent<CanvasGroup>();
  RectTransform* dim = Fill("Dim", rt);
  Flat(dim, Color{0.02f, 0.01f, 0.06f, 0.78f});

  auto* ui = root.AddComponent<AbilityUIController>();
  ui->cgThis = group;
  ui->slotSprites = AbilitySprites();
  ui->abilityNames = {"Multi Shot", "Double Bullet", "Damage Up", "Fire Rate Up", "Heal", "Max HP Up"};
  ui->audioSpin = GameSounds::kReelSpin;
  ui->audioPick = GameSounds::kTap;

  // The machine: a purple cabinet with a gold trim and lights along its top.
  RectTransform* machine = Box("Machine", rt, {0.5f, 0.5f}, {1300, 690}, {0, 5});
  RoundedShape(machine, Color::Hex(0x3b2670), 60, Color::Hex(kInk), 12);
  RectTransform* trim = Fill("Trim", machine, 14);
  RoundedShape(trim, Color{0, 0, 0, 0}, 48, Color::Hex(kGold), 6)->raycastTarget = false;
  // Lights down both sides of the cabinet, alternating colours.
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < 6; ++i) {
      // The right side starts one step later, so bulbs facing each other differ: at i = 0 the left
      // one is warm and the right one is not.
      const bool warm = (i + (side > 0 ? 1 : 0)) % 2 == 0;
      RectTransform* bulb = Box("Bulb", machine, {0.5f, 0.5f}, {30, 30},
                                {615.0f * static_cast<float>(side), -250.0f + 100.0f * i});
      EllipseShape(bulb, Color::Hex(warm ? 0xfff36b : 0xff6b9a), Color::Hex(kInk), 4)->raycastTarget = false;
    }
  }
  for (int r = 0; r < AbilityUIController::kReels; ++r)
    ui->_slotControllers[static_cast<std::size_t>(r)] = BuildReel(machine, r, *ui);

  // Title ribbon.
  RectTransform* ribbon = Box("Title", rt, {0.5f, 0.5f}, {900, 150}, {0, 405});
  PolygonShape(ribbon,
               {{-450, 40},
                {-390, 75},
                {390, 75},
                {450, 40},
                {410, 0},
                {450, -40},
                {390, -75},
                {-390, -75},
                {-450, -40},
                {-410, 0}},
               Color::Hex(0xe0342c), Color::Hex(kInk), 9);
  RectTransform* title = Fill("TxtTitle", ribbon);
  Label(title, "LEVEL UP!", 92, Color::Hex(kGold), TextAnchor::MiddleCenter, 8);
  auto* pulse = ribbon->gameObject().AddComponent<HudPulse>();
  pulse->scaleAmplitude = 0.04f;
  pulse->period = 0.9f;

  // Take all three for a video.
  Button* all = TextButton(
      rt, "BtnClaimAll", {0.5f, 0.5f}, {620, 120}, {0, -418}, "   TAKE ALL 3", Color::Hex(0xff8a1f),
      [ui] { ui->ClickClaimAllAbility(); }, 54);
  RectTransform* allRt = all->gameObject().GetComponent<RectTransform>();
  // Anchored to the button's left edge; the caption's leading spaces move its words right to make
  // room.
  RectTransform* video = Box("VideoIcon", allRt, {0, 0.5f}, {84, 64}, {78, 0});
  RoundedShape(video, Color::Hex(kWhite), 14, Color::Hex(kInk), 5)->raycastTarget = false;
  RectTransform* play = Box("Play", video, {0.5f, 0.5f}, {30, 34}, {3, 0});
  PolygonShape(play, {{-14, -17}, {-14, 17}, {16, 0}}, Color::Hex(0xff8a1f), Color::Hex(kInk), 3)
      ->raycastTarget = false;
  ui->objClaimAll = &all->gameObject();
  all->gameObject().SetActive(false);

  RectTransform* ads = Box("NativeAds", rt, {0.5f, 0}, {900, 10}, {0, 10});
  ui->trnContainNativeAds = &ads->transform();

  // Hidden before the root is woken, so waking the canvas does not flash the panel.
  group->Hide();
  // GoogleMobileAdsController finds the panel through this pointer to finish an Ability2
  // interstitial or a ClaimAllAbility reward; while it is null both continuations are skipped.
  gm.abilityUI = ui;
  root.SetActive(true);
}

// ---------------------------------------------------------------------------------------------
// The booster offer

void BuildBoosterPopup(GameManager& gm) {
  Canvas* canvas = Canvas::Create("BoosterPopupCanvas", kPopupSortingOrder);
  GameObject& root = canvas->gameObject();
  root.SetActive(false);
  RectTransform* rt = canvas->rectTransform();
  auto* group = root.AddComponent<CanvasGroup>();
  Flat(Fill("Dim", rt), Color{0, 0, 0, 0.7f});
  auto* popup = root.AddComponent<PopupBooster>();
  popup->cgThis = group;
  // The loop below indexes this array up to sprBooster.size(), so a booster beyond the fourth
  // needs a colour here as well; without one the read runs off the end.
  const uint32_t colours[4] = {kRed, kGreen, kBlue, 0xff5fa2};
  for (std::size_t i = 0; i < popup->sprBooster.size(); ++i)
    popup->sprBooster[i] = Shape(ShapeDesc::Kind::RoundedBox, 220, 220, colours[i], kInk, 9, 50, 0.3f);
  RectTransform* card = Box("Card", rt, {0.5f, 0.5f}, {1000, 700});
  RoundedShape(card, Color::Hex(kPanel), 48, Color::Hex(kInk), 10);
  RectTransform* title = Box("TxtTitle", card, {0.5f, 1}, {900, 100}, {0, -70});
  Label(title, "FREE BOOSTER", 72, Color::Hex(kGold), TextAnchor::MiddleCenter, 7);
  RectTransform* item = Box("ImgItem", card, {0.5f, 0.5f}, {220, 220}, {0, 70});
  popup->imgItem = item->gameObject().AddComponent<Image>();
  popup->imgItem->drawShape = true;
  popup->imgItem->raycastTarget = false;
  RectTransform* des = Box("TxtDes", card, {0.5f, 0.5f}, {900, 70}, {0, -110});
  popup->txtDesItem = Label(des, "", 42, Color::Hex(kWhite));
  TextButton(
      card, "BtnWatch", {0.5f, 0.5f}, {420, 130}, {220, -250}, "GET IT", Color::Hex(kGreen),
      [popup] { popup->ShowAdsBooster(); }, 54);
  TextButton(
      card, "BtnNoThanks", {0.5f, 0.5f}, {420, 130}, {-220, -250}, "NO THANKS", Color::Hex(0x6b7690),
      [popup] { popup->ClickNoThanks(); }, 48);
  group->Hide();
  gm.popupDropBooster = popup;
  root.SetActive(true);
}

// ---------------------------------------------------------------------------------------------
// The rocket button's face and its tutorial

SkillRocketController* BuildRocketButton(GameManager& gm) {
  // Without a rocket button, or with one lacking a RectTransform, nothing is built and the result
  // is null. BuildRocketTutorial makes the same two checks, so a tutorial that does get built has
  // a real component to point at.
  if (!gm.objRocketGun) return nullptr;
  GameObject& button = *gm.objRocketGun;
  auto* rt = button.GetComponent<RectTransform>();
  if (!rt) return nullptr;
  const Vec2 size = rt->sizeDelta();
  // The cooldown ring fills clockwise over the button while it cools.
  RectTransform* ring = Box("CoolDown", rt, {0.5f, 0.5f}, size + Vec2{26, 26});
  Image* fill = ring->gameObject().AddComponent<Image>();
  fill->drawShape = true;
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Radial360;
  fill->fillOrigin = static_cast<int>(Image::Origin360::Top);
  fill->raycastTarget = false;
  auto* skill = button.AddComponent<SkillRocketController>();
  skill->sprOffOn[0] =
      Shape(ShapeDesc::Kind::Ellipse, size.x + 26, size.y + 26, 0x000000, 0x8fd0ff, 12, 0, 0);
  // Shape takes its fill as a hex colour, so the clear fill is set afterwards; left as built, a
  // black ellipse would cover the button's face.
  skill->sprOffOn[0].fill = Color{0, 0, 0, 0};
  skill->sprOffOn[1] = Shape(ShapeDesc::Kind::Ellipse, size.x + 26, size.y + 26, 0x000000, kGold, 12, 0, 0);
  skill->sprOffOn[1].fill = Color{0, 0, 0, 0};
  fill->shape = skill->sprOffOn[1];
  skill->imgSlider = fill;
  // While cooling, the face is dimmed under the seconds left.
  RectTransform* shade = Box("Shade", rt, {0.5f, 0.5f}, size);
  EllipseShape(shade, Color{0.05f, 0.07f, 0.12f, 0.62f}, Color{0, 0, 0, 0}, 0)->raycastTarget = false;
  // Shade and timer start inactive, so the button looks ready until a cooldown turns them on
  // through objShade and txtTime.
  shade->gameObject().SetActive(false);
  skill->objShade = &shade->gameObject();
  RectTransform* timeRt = Box("TxtTime", rt, {0.5f, 0.5f}, size);
  skill->txtTime = Label(timeRt, "", 84, Color::Hex(kWhite), TextAnchor::MiddleCenter, 6);
  skill->txtTime->raycastTarget = false;
  timeRt->gameObject().SetActive(false);
  // A button without a child named Rocket is accepted; skeletonAnim then keeps its default.
  if (engine::runtime::Transform* face = rt->transform().Find("Rocket"))
    skill->skeletonAnim = &face->gameObject();
  skill->audioRocketReady = GameSounds::kRocketReady;
  skill->audioChangeRocket = GameSounds::kTap;
  return skill;
}

// A square with a round hole: the mask's piece that rounds off the hole around the button.
ShapeDesc HoleCorner(float side, float radius) {
  // One outline: round the square from the middle of its left edge, in along the seam, round the
  // circle and back out the seam; even-odd filling leaves the circle open.
  const float h = side / 2;
  // The square closes at (-h, 0), where the seam to the circle starts, so the way in and the way
  // out lie on the same line. The radius must stay below h for the circle to fit;
  // BuildRocketTutorial passes h - 4.
  std::vector<Vec2> pts = {{-h, 0}, {-h, -h}, {h, -h}, {h, h}, {-h, h}, {-h, 0}};
  constexpr int kSegments = 40;
  // Counting to 40 inclusive gives 41 points, 9 degrees apart, with the last back on the first at
  // (-radius, 0), which closes the circle before the seam.
  for (int i = 0; i <= kSegments; ++i) {
    const float a = 3.14159265f + 2 * 3.14159265f * static_cast<float>(i) / kSegments;
    pts.push_back({radius * std::cos(a), -radius * std::sin(a)});
  }
  ShapeDesc s = Poly(std::move(pts), 0x05070c, kInk, 0, 0);
  // The same translucent colour as the panes, with no outline or shade, so the pieces read as one
  // mask.
  s.fill = Color{0.02f, 0.03f, 0.06f, 0.8f};
  s.width = side;
  s.height = side;
  return s;
}

void BuildRocketTutorial(GameManager& gm, SkillRocketController* skill) {
  if (!gm.objRocketGun) return;
  auto* button = gm.objRocketGun->GetComponent<RectTransform>();
  if (!button) return;
  const Vec2 size = button->sizeDelta();
  // A 200 by 200 button gives a hole of 270, which leaves 35 clear on each side. The longer side
  // decides, so the hole stays as wide as it is high.
  const float hole = std::max(size.x, size.y) + 70;
  RectTransform* tut = Box("RocketTutorial", button, {0.5f, 0.5f}, {hole, hole});
  auto* tutorial = tut->gameObject().AddComponent<RocketTutorial>();
  tutorial->skillRocket = skill;
  // The mask: four dark panes around the hole and a rounded piece inside its square.
  RectTransform* mask = Fill("Mask", tut);
  constexpr float kFar = 5000;
  const float h = hole / 2;
  struct Pane {
    Vec2 size, pos;
  };
  // With a hole of 270, h is 135 and the first pane is centred at 2635 and 5000 high, so its near
  // edge is exactly at 135. The side panes are only as tall as the hole, so the panes touch
  // without overlapping; overlapping translucent panes would show a darker strip.
  const Pane panes[] = {{{2 * kFar, kFar}, {0, h + kFar / 2}},
                        {{2 * kFar, kFar}, {0, -h - kFar / 2}},
                        {{kFar, hole}, {-h - kFar / 2, 0}},
                        {{kFar, hole}, {h + kFar / 2, 0}}};
  for (const Pane& p : panes)
    Flat(Box("Pane", mask, {0.5f, 0.5f}, p.size, p.pos), Color{0.02f, 0.03f, 0.06f, 0.8f});
  RectTransform* corner = Box("Hole", mask, {0.5f, 0.5f}, {hole, hole});
  Image* cornerImg = corner->gameObject().AddComponent<Image>();
  cornerImg->drawShape = true;
  cornerImg->shape = HoleCorner(hole, hole / 2 - 4);
  cornerImg->raycastTarget = false;
  tutorial->objMask = &mask->gameObject();
  // A gold ring pulsing around the hole.
  RectTransform* ring = Box("Ring", tut, {0.5f, 0.5f}, {hole, hole});
  EllipseShape(ring, Color{0, 0, 0, 0}, Color::Hex(kGold), 10)->raycastTarget = false;
  auto* ringPulse = ring->gameObject().AddComponent<HudPulse>();
  ringPulse->scaleAmplitude = 0.08f;
  ringPulse->period = 0.7f;
  // A hand pointing at it from the upper left, and the words.
  RectTransform* hand = Box("Hand", tut, {0.5f, 0.5f}, {130, 90}, {-hole * 0.5f - 40, hole * 0.5f + 40});
  PolygonShape(hand, {{-64, -18}, {6, -18}, {6, -44}, {64, 0}, {6, 44}, {6, 18}, {-64, 18}},
               Color::Hex(kGold), Color::Hex(kInk), 7)
      ->raycastTarget = false;
  // The outline points right, with its tip at (64, 0); turning it by -45 aims it down and right at
  // the button from its place up and to the left.
  hand->transform().SetLocalRotation(-45);
  auto* handPulse = hand->gameObject().AddComponent<HudPulse>();
  handPulse->scaleAmplitude = 0.12f;
  handPulse->period = 0.6f;
  RectTransform* words = Box("TxtTutorial", tut, {0.5f, 0.5f}, {900, 90}, {-520, hole * 0.55f + 150});
  Label(words, "Tap to fire the ROCKET!", 58, Color::Hex(kGold), TextAnchor::MiddleCenter, 7);
  // The tap target over the button itself.
  RectTransform* tap = Box("BtnRocketTutorial", tut, {0.5f, 0.5f}, size);
  // The image is fully clear and exists to give the button an area to hit; it is created after the
  // mask and ring, so it lies over them.
  Flat(tap, Color{0, 0, 0, 0});
  tap->gameObject().AddComponent<Button>()->onClick.Subscribe([tutorial] { tutorial->ClickRocket(); });
  tut->gameObject().SetActive(false);
  gm.rocketTutorial = tutorial;
}

// ---------------------------------------------------------------------------------------------
// The tester's panel

InputField* Field(RectTransform* parent, const char* label, int row) {
  // Rows step down by 80: row 0 sits at 190 and row 1 at 110, which leaves 16 between boxes 64
  // high.
  const float y = 190.0f - 80.0f * static_cast<float>(row);
  Label(Box("Lbl", parent, {0.5f, 0.5f}, {420, 64}, {-220, y}), label, 36, Color::Hex(kWhite),
        TextAnchor::MiddleRight);
  RectTransform* box = Box(std::string("Input") + label, parent, {0.5f, 0.5f}, {300, 64}, {200, y});
  RoundedShape(box, Color::Hex(kPanelDark), 16, Color::Hex(kInk), 4);
  auto* field = box->gameObject().AddComponent<InputField>();
  field->contentType = InputField::ContentType::IntegerNumber;
  // Three characters cap a count at 999. CloseAbilityPanel still parses and range-checks the text,
  // and an empty field leaves its value alone.
  field->characterLimit = 3;
  field->textComponent = Label(Fill("Text", box, 8), "", 36, Color::Hex(kWhite));
  return field;
}

void BuildTesterPanel() {
  Canvas* canvas = Canvas::Create("TesterCanvas", kTesterSortingOrder);
  GameObject& root = canvas->gameObject();
  root.SetActive(false);
  RectTransform* rt = canvas->rectTransform();
  auto* group = root.AddComponent<CanvasGroup>();
  auto* tester = root.AddComponent<AbilityController>();
  tester->cgThis = group;
  // The panel itself.
  RectTransform* panel = Box("Panel", rt, {0.5f, 0.5f}, {900, 640});
  RoundedShape(panel, Color::Hex(kPanel, 0.96f), 30, Color::Hex(kInk), 8);
  tester->inputMultiShoot = Field(panel, "Multi shot", 0);
  tester->inputDoubleBullet = Field(panel, "Double bullet", 1);
  tester->inputAttackDmgBoost = Field(panel, "Damage boost", 2);
  tester->inputAttackSpeedBoost = Field(panel, "Speed boost", 3);
  tester->inputHPBoost = Field(panel, "HP boost", 4);
  tester->inputLevel = Field(panel, "Level", 5);
  TextButton(
      panel, "BtnClose", {0.5f, 0.5f}, {320, 100}, {0, -250}, "APPLY", Color::Hex(kGreen),
      [tester] { tester->CloseAbilityPanel(); }, 44);
  group->Hide();
  // Its opener sits in the top-right corner, under the pause button.
  RectTransform* open = Box("BtnTester", rt, {1, 1}, {120, 70}, {-84, -190});
  RoundedShape(open, Color::Hex(0x6b7690, 0.8f), 16, Color::Hex(kInk), 4);
  Label(Fill("Label", open), "ABI", 34, Color::Hex(kWhite));
  open->gameObject().AddComponent<Button>()->onClick.Subscribe([tester] { tester->OpenAbilityPanel(); });
  // The opener is the only part that takes touches while the panel is closed.
  auto* openGroup = open->gameObject().AddComponent<CanvasGroup>();
  // The opener is a child of the root whose group was just hidden; without this flag it would be
  // hidden and deaf to touches along with the panel.
  openGroup->ignoreParentGroups = true;
  root.SetActive(true);
}

}  // namespace

void BuildAbilityPanelsView(GameManager& gm) {
  BuildAbilityPanel(gm);
  BuildBoosterPopup(gm);
  SkillRocketController* skill = BuildRocketButton(gm);
  BuildRocketTutorial(gm, skill);
  // The preference is read once per build, so a change shows the next time this view is built; a
  // missing value counts as 0 and builds no tester canvas.
  if (engine::io::Preferences::GetInt("Tester", 0) == 1) BuildTesterPanel();
}

}  // namespace game
