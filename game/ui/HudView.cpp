/*
 * Assembles the in-level display as two canvases and hands the pieces to the GameManager through
 * its fields. The lower canvas holds a top and a bottom strip inside the safe area; the upper one
 * holds banners, cinematic bars and the input blocker. The widgets get starting texts and fill
 * amounts here, and later changes go through the stored pointers. Pieces that appear on demand are
 * built completely and then deactivated. BuildHudView runs the builders first and moves the strips
 * out of view afterwards, since it needs the pointers they store.
 */
#include "game/ui/HudView.h"

#include <string>

#include "engine/runtime/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VirtualButton.h"
#include "game/core/GameManager.h"
#include "game/core/GameSounds.h"
#include "game/ui/HudPulse.h"
#include "game/ui/HudWidgets.h"
#include "game/ui/MissionUIController.h"
#include "game/ui/PauseUIController.h"

namespace game {

using namespace engine::ui;
using namespace game::hud;
using engine::runtime::GameObject;

namespace {

// Higher orders draw over lower ones; the in-level panels sort at 50, above both of these.
constexpr int kHudSortingOrder = 10;
constexpr int kOverlaySortingOrder = 40;  // banners, black bars and the blocker over the HUD
constexpr float kProgressWidth = 450;     // boss markers are placed along this width

// Pulses a HUD object's scale while it is shown (the "go" arrow, the banners).
void Pulse(RectTransform* rt, float to, float period) {
  // HudPulse swings both ways around 1, so the target scale is the upper end: 1.12 gives an
  // amplitude of 0.12 and a scale between 0.88 and 1.12.
  auto* pulse = rt->gameObject().AddComponent<HudPulse>();
  pulse->scaleAmplitude = to - 1;
  pulse->period = period;
}

// Fills the top strip from left to right: two alternative blocks in the same place, the centre
// progress with the boss panel, and pause. Siblings draw in creation order, so a bar has to be
// created before the text that lies over it.
void BuildTopBar(GameManager& gm, RectTransform* safe) {
  // The top strip slides up out of view (0, 400) and back to (0, 0).
  RectTransform* top = RectTransform::Create("Top", safe);
  top->SetAnchors({0, 1}, {1, 1});
  top->SetPivot({0.5f, 1});
  top->SetSizeDelta({0, 240});
  top->SetAnchoredPosition({0, 0});
  gm.rectTop = top;

  // Normal levels: portrait, health and experience on the left.
  RectTransform* normal = Box("ModeNormal", top, {0, 1}, {620, 220}, {24, -12}, {0, 1});
  gm.objModeNormal = &normal->gameObject();
  RectTransform* avaFrame = Box("Avatar", normal, {0, 1}, {150, 150}, {0, 0}, {0, 1});
  EllipseShape(avaFrame, Color::Hex(kPanel), Color::Hex(kInk), 8);
  RectTransform* face = Box("Face", avaFrame, {0.5f, 0.5f}, {110, 110});
  gm.imgAvatar = EllipseShape(face, Color::Hex(kBlue), Color::Hex(kInk), 6);
  RectTransform* visor = Box("Visor", face, {0.5f, 0.5f}, {80, 30}, {8, 10});
  RoundedShape(visor, Color::Hex(0x1d2433), 14, Color::Hex(kInk), 4);
  // Bar returns the fill image, not the trough, so the amount shown is changed directly through
  // this pointer. The text gets a rectangle of the same size and position to sit centred on the
  // bar.
  gm.imgSliderHp = Bar(normal, "HealthBar", {0, 1}, {440, 52}, {390, -45}, Color::Hex(kGreen));
  RectTransform* hp = Box("TxtHP", normal, {0, 1}, {440, 52}, {390, -45});
  gm.txtHP = Label(hp, "100", 40);
  RectTransform* heart = Box("Heart", normal, {0, 1}, {56, 56}, {166, -45});
  PolygonShape(heart, {{0, -26}, {-26, 0}, {-26, 12}, {-14, 26}, {0, 16}, {14, 26}, {26, 12}, {26, 0}},
               Color::Hex(kRed));
  // Experience uses two fills in one trough. The bar's own fill is the pale one; its parent is the
  // trough, where a second fill with the same inset of 7 is added later and so covers it. The pale
  // fill shows only where its amount is ahead of the real one.
  gm.imgSliderExpFake = Bar(normal, "ExpBar", {0, 1}, {440, 34}, {390, -108}, Color::Hex(0x8fd0ff));
  RectTransform* realHost = gm.imgSliderExpFake->rectTransform()->parentRect();
  RectTransform* real = Fill("FillReal", realHost, 7);
  gm.imgSliderReal = real->gameObject().AddComponent<Image>();
  gm.imgSliderReal->color = Color::Hex(kBlue);
  gm.imgSliderReal->type = Image::Type::Filled;
  gm.imgSliderReal->raycastTarget = false;
  gm.imgSliderExpFake->SetFillAmount(0);
  gm.imgSliderReal->SetFillAmount(0);
  RectTransform* pct = Box("TxtPercent", normal, {0, 1}, {440, 34}, {390, -108});
  gm.txtPercentLevel = Label(pct, "0%", 28);
  RectTransform* lv = Box("TxtLv", normal, {0, 1}, {60, 34}, {145, -108});
  Label(lv, "XP", 28, Color::Hex(0x8fd0ff));

  // Defense levels: the wall's health, the timer and the time bar.
  RectTransform* defense = Box("ModeDefense", top, {0, 1}, {700, 220}, {24, -12}, {0, 1});
  // Shares the normal block's anchor and offset, so the two would overlap if both were active.
  // This one starts inactive, and gm holds both objects for switching.
  gm.objModeDefense = &defense->gameObject();
  RectTransform* wallIcon = Box("WallIcon", defense, {0, 1}, {130, 130}, {10, -10}, {0, 1});
  RoundedShape(wallIcon, Color::Hex(0x9a7b5b), 16, Color::Hex(kInk), 7);
  for (int row = 0; row < 3; ++row) {
    RectTransform* mortar = Box("Mortar", wallIcon, {0.5f, 0}, {100, 6}, {0, 32.0f + row * 32});
    Flat(mortar, Color::Hex(0x5e4630));
  }
  gm.imgSliderWall = Bar(defense, "WallBar", {0, 1}, {480, 56}, {410, -45}, Color::Hex(kGold));
  RectTransform* wallTxt = Box("TxtHpWall", defense, {0, 1}, {480, 56}, {410, -45});
  gm.txtHpWall = Label(wallTxt, "100%", 40);
  gm.sliderDefense = Bar(defense, "TimeBar", {0, 1}, {480, 36}, {410, -112}, Color::Hex(kCyan));
  RectTransform* timer = Box("TxtTime", defense, {0, 1}, {200, 60}, {560, -170}, {0.5f, 0.5f});
  gm.txtTimeDefense = Label(timer, "1:00", 48, Color::Hex(kWhite));
  RectTransform* clock = Box("Clock", defense, {0, 1}, {52, 52}, {430, -170});
  EllipseShape(clock, Color::Hex(kWhite), Color::Hex(kInk), 6);
  RectTransform* hand = Box("Hand", clock, {0.5f, 0.5f}, {6, 20}, {0, 8});
  Flat(hand, Color::Hex(kInk));
  defense->gameObject().SetActive(false);

  // Centre: the world label and progress bar, swapped with the boss panel when a boss fights.
  RectTransform* progress = Box("ProgressMap", top, {0.5f, 1}, {640, 200}, {0, 0}, {0.5f, 1});
  gm.rectProgressMap = progress;
  RectTransform* labelBg = Box("WorldBg", progress, {0.5f, 1}, {330, 78}, {0, -14}, {0.5f, 1});
  RoundedShape(labelBg, Color::Hex(kPanel, 0.92f), 36, Color::Hex(kInk), 6);
  RectTransform* world = Fill("TxtWorld", labelBg);
  gm.txtWorldMap = Label(world, "World 1-1", 44, Color::Hex(kGold));
  // The track is 474 wide, and the inset of 8 on each side leaves a fill area of 458, enough for
  // the 450 unit marker span.
  RectTransform* track = Box("Progress", progress, {0.5f, 1}, {kProgressWidth + 24, 40}, {0, -122});
  RoundedShape(track, Color::Hex(kPanelDark), 20, Color::Hex(kInk), 5);
  RectTransform* fillArea = Fill("FillArea", track, 8);
  RectTransform* fill = Fill("Fill", fillArea);
  RoundedShape(fill, Color::Hex(kGold), 12, Color::Hex(0x8a5a00), 3);
  RectTransform* handle = Box("Handle", fillArea, {1, 0.5f}, {54, 54});
  EllipseShape(handle, Color::Hex(kBlue), Color::Hex(kInk), 6);
  gm.sliderPosPlayer = track->gameObject().AddComponent<Slider>();
  gm.sliderPosPlayer->fillRect = fill;
  gm.sliderPosPlayer->handleRect = handle;
  gm.sliderPosPlayer->interactable = false;
  gm.sliderPosPlayer->SetValue(0, false);
  // Boss markers sit along the track from its left end; hidden until a level places them.
  for (std::size_t i = 0; i < gm.dotBoss.size(); ++i) {
    // Anchored to the left end of the fill area, so a marker's x is its distance along the bar.
    RectTransform* dot = Box("DotBoss" + std::to_string(i), fillArea, {0, 0.5f}, {48, 48});
    PolygonShape(dot, {{0, 22}, {20, 4}, {12, -20}, {-12, -20}, {-20, 4}}, Color::Hex(kRed));
    RectTransform* eye = Box("Eye", dot, {0.5f, 0.5f}, {14, 14}, {0, 0});
    EllipseShape(eye, Color::Hex(kWhite), Color::Hex(kInk), 3);
    dot->gameObject().SetActive(false);
    gm.dotBoss[i] = dot;
  }
  RectTransform* flag = Box("Finish", track, {1, 0.5f}, {40, 56}, {10, 18});
  PolygonShape(flag, {{-14, -28}, {-14, 28}, {18, 16}, {-10, 6}, {-10, -28}}, Color::Hex(kWhite));

  // The boss panel waits above the screen (0, 250) until a boss arrives. It sits right of
  // centre so its portrait clears the end of the hero's health bar.
  RectTransform* boss = Box("BossHP", top, {0.555f, 1}, {760, 190}, {0, 250}, {0.5f, 1});
  gm.rectBossHP = boss;
  RectTransform* bossAva = Box("BossAvatar", boss, {0, 0.5f}, {140, 140}, {80, -10});
  gm.imgAvaBoss = EllipseShape(bossAva, Color::Hex(0x7d3a9a), Color::Hex(kInk), 8);
  RectTransform* bossName = Box("TxtBossName", boss, {0, 1}, {560, 60}, {440, -40});
  gm.txtBossName = Label(bossName, "", 44, Color::Hex(kRed));
  gm.sliderHealthBoss = Bar(boss, "BossBar", {0, 1}, {560, 56}, {440, -110}, Color::Hex(kRed));
  RectTransform* bossHp = Box("TxtHpBoss", boss, {0, 1}, {560, 56}, {440, -110});
  gm.txtHpBoss = Label(bossHp, "", 36);

  // Right: pause.
  RectTransform* pause = Box("BtnPause", top, {1, 1}, {120, 120}, {-84, -78});
  RoundedShape(pause, Color::Hex(kPanel), 30, Color::Hex(kInk), 7);
  for (float x : {-18.0f, 18.0f}) {
    RectTransform* barRt = Box("PauseBar", pause, {0.5f, 0.5f}, {20, 56}, {x, 0});
    RoundedShape(barRt, Color::Hex(kWhite), 6, Color::Hex(kInk), 3);
  }
  auto* pauseBtn = pause->gameObject().AddComponent<Button>();
  // The handler captures gm by reference, so gm has to outlive the button. pauseUI is read at the
  // moment of the click because BuildInLevelPanelsView sets it separately; until then a click does
  // nothing.
  pauseBtn->onClick.Subscribe([&gm] {
    if (gm.pauseUI) gm.pauseUI->ShowPause();
  });
  gm.objPause = &pause->gameObject();
  pause->gameObject().SetActive(false);
}

void BuildControls(GameManager& gm, RectTransform* safe) {
  // The bottom strip slides down out of view (0, -400) and back to (0, 0).
  RectTransform* bottom = RectTransform::Create("Bottom", safe);
  bottom->SetAnchors({0, 0}, {1, 0});
  bottom->SetPivot({0.5f, 0});
  bottom->SetSizeDelta({0, 520});
  bottom->SetAnchoredPosition({0, 0});
  gm.rectBottom = bottom;

  // Joystick: the touch zone is the lower-left part of the screen.
  RectTransform* zone = Box("Joystick", bottom, {0, 0}, {900, 520}, {0, 0}, {0, 0});
  Image* zoneImg = Flat(zone, Color{0, 0, 0, 0});
  zoneImg->raycastTarget = true;
  RectTransform* ring = Box("Background", zone, {0, 0}, {300, 300}, {260, 230});
  EllipseShape(ring, Color{0.08f, 0.1f, 0.16f, 0.45f}, Color{1, 1, 1, 0.55f}, 8);
  RectTransform* knob = Box("Handle", ring, {0.5f, 0.5f}, {140, 140});
  EllipseShape(knob, Color{0.95f, 0.97f, 1, 0.85f}, Color::Hex(kInk, 0.8f), 6);
  Joystick* stick = zone->gameObject().AddComponent<Joystick>();
  stick->background = ring;
  stick->handle = knob;
  stick->mode = Joystick::Mode::Dynamic;
  gm.joystick = stick;

  // Fire: bottom right; the rocket above it.
  RectTransform* fire = Box("BtnFire", bottom, {1, 0}, {250, 250}, {-220, 200});
  EllipseShape(fire, Color::Hex(kRed), Color::Hex(kInk), 9);
  RectTransform* cross = Box("Crosshair", fire, {0.5f, 0.5f}, {130, 130});
  EllipseShape(cross, Color{0, 0, 0, 0}, Color::Hex(kWhite), 10);
  for (Vec2 s : {Vec2{12, 150}, Vec2{150, 12}}) {
    RectTransform* line = Box("Line", fire, {0.5f, 0.5f}, s);
    Flat(line, Color::Hex(kWhite, 0.9f))->raycastTarget = false;
  }
  VirtualButton* fireBtn = fire->gameObject().AddComponent<VirtualButton>();
  fireBtn->buttonName = "Fire1";

  RectTransform* rocket = Box("BtnRocket", bottom, {1, 0}, {170, 170}, {-450, 150});
  EllipseShape(rocket, Color::Hex(kGold), Color::Hex(kInk), 8);
  RectTransform* body = Box("Rocket", rocket, {0.5f, 0.5f}, {100, 100});
  PolygonShape(body, {{0, 44}, {16, 16}, {16, -24}, {28, -40}, {-28, -40}, {-16, -24}, {-16, 16}},
               Color::Hex(kWhite));
  VirtualButton* rocketBtn = rocket->gameObject().AddComponent<VirtualButton>();
  rocketBtn->buttonName = "Rocket";
  gm.objRocketGun = &rocket->gameObject();
  rocket->gameObject().SetActive(false);
}

// Uses a canvas of its own, outside the controls' CanvasGroup and the safe area: hiding the
// controls leaves the banners untouched, and the bars and the blocker reach the real screen edges.
// Banners get their components first and are deactivated last, so gm's pointers are the way to
// show them.
void BuildOverlay(GameManager& gm) {
  Canvas* canvas = Canvas::Create("HudOverlay", kOverlaySortingOrder);
  RectTransform* root = canvas->rectTransform();

  // "Go" arrow at the right edge.
  RectTransform* go = Box("Go", root, {1, 0.5f}, {260, 150}, {-200, 60});
  PolygonShape(go, {{-110, 30}, {20, 30}, {20, 68}, {118, 0}, {20, -68}, {20, -30}, {-110, -30}},
               Color::Hex(kGold), Color::Hex(kInk), 8);
  // Shifted left by 30 so the word lies over the shaft, which spans x -110 to 20, and not over the
  // arrow's head.
  RectTransform* goTxt = Box("TxtGo", go, {0.5f, 0.5f}, {200, 80}, {-30, 0});
  Label(goTxt, "GO", 56, Color::Hex(kWhite));
  Pulse(go, 1.12f, 0.8f);
  gm.objGo = &go->gameObject();
  go->gameObject().SetActive(false);

  // Boss warning banner.
  RectTransform* warn = Box("BossWarning", root, {0.5f, 0.5f}, {2200, 240}, {0, 120});
  Flat(warn, Color::Hex(0x8a0f14, 0.85f))->raycastTarget = false;
  for (float y : {-104.0f, 104.0f}) {
    RectTransform* stripe = Box("Stripe", warn, {0.5f, 0.5f}, {2200, 24}, {0, y});
    Flat(stripe, Color::Hex(kGold))->raycastTarget = false;
  }
  RectTransform* warnTxt = Fill("TxtWarning", warn);
  Label(warnTxt, "WARNING!  BOSS INCOMING", 110, Color::Hex(kWhite), TextAnchor::MiddleCenter, 8);
  Pulse(warn, 1.05f, 0.5f);
  // Despite its name, the field receives this banner made of plain shapes and text.
  gm.skeletonWarning = &warn->gameObject();
  gm.audioWarning = GameSounds::kWarningSiren;
  warn->gameObject().SetActive(false);

  // Mission-complete banner.
  RectTransform* done = Box("MissionComplete", root, {0.5f, 0.5f}, {1500, 300}, {0, 80});
  RoundedShape(done, Color::Hex(0x1f7a34, 0.95f), 60, Color::Hex(kInk), 10);
  RectTransform* doneTxt = Fill("TxtComplete", done);
  Label(doneTxt, "MISSION COMPLETE!", 120, Color::Hex(kGold), TextAnchor::MiddleCenter, 9);
  auto* mission = done->gameObject().AddComponent<MissionUIController>();
  mission->audioStart = GameSounds::kLevelUp;
  mission->audioEnd = GameSounds::kTap;
  Pulse(done, 1.06f, 0.6f);
  gm.skeletonComplete = &done->gameObject();
  done->gameObject().SetActive(false);

  // Defense countdown: 3, 2, 1.
  RectTransform* count = Box("DefenseCountdown", root, {0.5f, 0.5f}, {280, 280}, {0, 60});
  gm.imgTimeDenfeseStart = EllipseShape(count, Color::Hex(kPanel, 0.9f), Color::Hex(kGold), 12);
  RectTransform* countTxt = Fill("TxtCount", count);
  gm.txtTimeDefenseStart = Label(countTxt, "3", 170, Color::Hex(kGold), TextAnchor::MiddleCenter, 8);
  gm.audioTictac = GameSounds::kReelTick;
  count->gameObject().SetActive(false);

  // Cinematic bars wait off screen: top at (0, 75), bottom at (0, -75).
  RectTransform* blackTop = Box("BlackTop", root, {0.5f, 1}, {4000, 150}, {0, 75});
  Flat(blackTop, Color::Black())->raycastTarget = false;
  RectTransform* blackBottom = Box("BlackBottom", root, {0.5f, 0}, {4000, 150}, {0, -75});
  Flat(blackBottom, Color::Black())->raycastTarget = false;
  gm.rectBlackTop = blackTop;
  gm.rectBlackBottom = blackBottom;

  // Input blocker: takes every touch while a level loads or a sequence runs.
  RectTransform* lock = Fill("LockInteractive", root);
  Flat(lock, Color{0, 0, 0, 0});
  gm.objLockInteractive = &lock->gameObject();
  lock->gameObject().SetActive(false);
}

}  // namespace

RectTransform* BuildHudView(GameManager& gm) {
  Canvas* canvas = Canvas::Create("Hud", kHudSortingOrder);
  RectTransform* root = canvas->rectTransform();
  gm.cgController = canvas->gameObject().AddComponent<CanvasGroup>();
  RectTransform* safe = Fill("SafeArea", root);
  safe->gameObject().AddComponent<SafeArea>();
  // The first two builders store gm.rectTop and gm.rectBottom, which are moved below, so they have
  // to run before that.
  BuildTopBar(gm, safe);
  BuildControls(gm, safe);
  BuildOverlay(gm);
  // Until the hero's appearance ends, the controls are hidden and take no input.
  gm.cgController->alpha = 0;
  gm.cgController->interactable = false;
  gm.cgController->blocksRaycasts = false;
  // The top strip is 240 high, so 400 clears it. The bottom strip is 520 high, but its highest
  // drawn piece, the joystick ring, ends at 230 + 150 = 380, so 400 down clears the drawn
  // controls. A taller control would need a longer slide here.
  gm.rectTop->SetAnchoredPosition({0, 400});
  gm.rectBottom->SetAnchoredPosition({0, -400});
  // This root covers the lower canvas; the overlay canvas is not below it and has to be handled
  // separately.
  return root;
}

}  // namespace game
