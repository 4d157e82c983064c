/*
 * Builds the full-screen panels of a level on one canvas: revive, win, lose, pause with its quit
 * question, and load failure. Each panel is a dimmed screen with a CanvasGroup that starts hidden
 * and a card holding the contents. Win, lose, pause and quit carry a component of their own, which
 * receives pointers to the pieces it changes and whose methods the buttons call; revive and load
 * failure work directly through gm. The currency icons are registered before any panel is built,
 * because amount texts refer to them.
 */
#include "game/ui/InLevelPanelsView.h"

#include <string>

#include "engine/runtime/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/GameSounds.h"
#include "game/ui/HudPulse.h"
#include "game/ui/HudWidgets.h"
#include "game/ui/LosePanel.h"
#include "game/ui/PanelQuit.h"
#include "game/ui/PauseUIController.h"
#include "game/ui/WinPanel.h"

namespace game {

using namespace engine::ui;
using namespace game::hud;
using engine::runtime::GameObject;

namespace {

// Above the HUD at 10 and its overlay at 40, so an open panel covers both.
constexpr int kPanelsSortingOrder = 50;

// A full-screen panel: dimmed backdrop and a group that starts hidden.
CanvasGroup* Screen(std::string_view name, RectTransform* root, RectTransform** out) {
  // The rectangle goes back through the out parameter for adding contents and components, while
  // the returned group is what callers keep to show and hide the panel.
  RectTransform* rt = Fill(name, root);
  Flat(rt, Color{0.02f, 0.03f, 0.08f, 0.78f});
  CanvasGroup* group = rt->gameObject().AddComponent<CanvasGroup>();
  group->Hide();
  *out = rt;
  return group;
}

RectTransform* Card(std::string_view name, RectTransform* parent, Vec2 size, Vec2 pos = {}) {
  RectTransform* card = Box(name, parent, {0.5f, 0.5f}, size, pos);
  RoundedShape(card, Color::Hex(kPanel), 48, Color::Hex(kInk), 10);
  return card;
}

// A ribbon title across the top of a card.
void Ribbon(RectTransform* card, std::string_view text, Color fill, float width) {
  // Anchored to the card's top edge with the pivot in the middle, so half of the ribbon's 150
  // units stands above the card.
  RectTransform* ribbon = Box("Ribbon", card, {0.5f, 1}, {width, 150}, {0, 0});
  RoundedShape(ribbon, fill, 40, Color::Hex(kInk), 10);
  RectTransform* label = Fill("Title", ribbon);
  Label(label, text, 96, Color::Hex(kWhite), TextAnchor::MiddleCenter, 8);
}

// Gold rays behind a title: the win panel's celebration.
GameObject* Rays(RectTransform* parent, Vec2 pos) {
  RectTransform* rays = Box("ParWin", parent, {0.5f, 0.5f}, {900, 900}, pos);
  for (int i = 0; i < 8; ++i) {
    RectTransform* ray = Box("Ray", rays, {0.5f, 0.5f}, {120, 900});
    // The points reach 60 across and 450 up, which matches the 120 by 900 rectangle, so the tip
    // lies exactly at its centre. Turning each rectangle about that centre in steps of 45 degrees
    // therefore spreads eight rays from one point.
    PolygonShape(ray, {{0, 0}, {-60, 450}, {60, 450}}, Color::Hex(kGold, 0.16f), Color{0, 0, 0, 0}, 0);
    ray->transform().SetLocalRotation(static_cast<float>(i) * 45.0f);
  }
  // 30 degrees per second is one full turn in 12 seconds, and as HudPulse uses unscaled time the
  // rays keep turning while the game is paused.
  rays->gameObject().AddComponent<HudPulse>()->spinDegreesPerSecond = 30;
  return &rays->gameObject();
}

Text* Amount(RectTransform* parent, std::string_view name, Vec2 pos, float size, Color color) {
  RectTransform* rt = Box(name, parent, {0.5f, 0.5f}, {560, 110}, pos);
  // A starting text; the sprite tag resolves to the icon registered by RegisterCurrencyIcons.
  return Label(rt, "0<sprite=0>", size, color);
}

// Builds two cards in the same place on one screen: the reward choice, active from the start, and
// the result card, which is deactivated until the panel moves on to it.
void BuildWin(GameManager& gm, RectTransform* root) {
  RectTransform* screen = nullptr;
  gm.cgWin = Screen("WinPanel", root, &screen);
  WinPanel* panel = screen->gameObject().AddComponent<WinPanel>();
  gm.winPanel = panel;
  panel->coinReward = GameSounds::kGold1;
  panel->audio235 = GameSounds::kLevelUp;
  // Created before the cards, so the rays are drawn behind them.
  panel->parWin = Rays(screen, {0, 230});

  // Reward screen: collected amounts, five slots with the running arrow, claim or continue.
  RectTransform* reward = Card("RewardChoose", screen, {1300, 760}, {0, -40});
  panel->objRewardChoose = &reward->gameObject();
  Ribbon(reward, "VICTORY!", Color::Hex(0xe8a10c), 820);
  RectTransform* banner = Box("WinBanner", reward, {0.5f, 1}, {300, 80}, {0, -150});
  Label(banner, "LEVEL CLEARED", 44, Color::Hex(kGold));
  auto* bannerPulse = banner->gameObject().AddComponent<HudPulse>();
  bannerPulse->scaleAmplitude = 0.08f;
  bannerPulse->period = 1.0f;
  panel->skeletonWin2 = &banner->gameObject();
  panel->txtResourcesCollected = Amount(reward, "TxtCoin", {-220, 150}, 80, Color::Hex(kGold));
  panel->txtGem = Amount(reward, "TxtGem", {260, 150}, 80, Color::Hex(kCyan));
  // An empty 10 by 10 object at the coin text's position: it draws nothing itself and gives the
  // panel a place to refer to.
  panel->parCoin = &Box("ParCoin", reward, {0.5f, 0.5f}, {10, 10}, {-220, 150})->gameObject();
  RectTransform* dez = Box("DezezeX2", reward, {0.5f, 0.5f}, {180, 70}, {-420, 230});
  RoundedShape(dez, Color::Hex(kRed), 30, Color::Hex(kInk), 5);
  Label(Fill("Txt", dez), "x2", 48);
  panel->objDezezeX2 = &dez->gameObject();
  dez->gameObject().SetActive(false);

  // Labels and colours for display only: the panel is handed the slots' transforms, not these
  // factors. A change here has to be matched wherever the reward is worked out.
  static constexpr const char* kFactor[5] = {"x2", "x3", "x5", "x3", "x2"};
  static constexpr uint32_t kSlotColour[5] = {0x4a6fb5, 0x5a8f3c, 0xc8502c, 0x5a8f3c, 0x4a6fb5};
  for (int i = 0; i < 5; ++i) {
    // Slot centres run from -440 to 440 in steps of 220; at 200 wide each, that leaves gaps of 20
    // and keeps the middle slot on the card's centre.
    RectTransform* slot = Box("Slot" + std::to_string(i), reward, {0.5f, 0.5f}, {200, 110},
                              {-440.0f + 220.0f * static_cast<float>(i), 0});
    RoundedShape(slot, Color::Hex(kSlotColour[i]), 24, Color::Hex(kInk), 6);
    Label(Fill("Txt", slot), kFactor[i], 64);
    panel->trnReward[static_cast<std::size_t>(i)] = &slot->transform();
  }
  // The arrow's own rectangle sits on the slots' centre line, and the visible triangle hangs 80
  // lower as a child. Moving the arrow to a slot's position thus leaves the tip at -80 + 35 = -45,
  // just inside the slot's lower edge at -55, with no extra offset to add.
  RectTransform* arrow = Box("Arrow", reward, {0.5f, 0.5f}, {80, 70});
  RectTransform* arrowShape = Box("Shape", arrow, {0.5f, 0.5f}, {80, 70}, {0, -80});
  PolygonShape(arrowShape, {{0, 34}, {38, -30}, {-38, -30}}, Color::Hex(kWhite), Color::Hex(kInk), 6);
  panel->trnArrow = &arrow->transform();

  // The handlers in this function capture the panel by pointer; it sits on the screen that
  // contains the buttons, so both belong to the same object tree. The label starts empty because
  // the reward text replaces it below.
  Button* claim = TextButton(reward, "BtnClaim", {0.5f, 0.5f}, {560, 140}, {0, -200}, "", Color::Hex(kGreen),
                             [panel] { panel->EndRunArrow(); });
  // TextButton returns the button alone, so its label is found as child 0. This relies on
  // TextButton creating the label first; the ad icon is added later and becomes a later child.
  RectTransform* claimLabel =
      claim->gameObject().transform().GetChild(0)->gameObject().GetComponent<RectTransform>();
  panel->txtResourceX = claimLabel->gameObject().GetComponent<Text>();
  panel->txtResourceX->SetText("0<sprite=0>");
  panel->txtResourceX->fontSize = 64;
  RectTransform* adIcon =
      Box("AdIcon", claim->gameObject().GetComponent<RectTransform>(), {0, 0.5f}, {80, 60}, {60, 0});
  RoundedShape(adIcon, Color::Hex(kGold), 12, Color::Hex(kInk), 4);
  Label(Fill("Txt", adIcon), "AD", 32, Color::Hex(kInk), TextAnchor::MiddleCenter, 0);
  TextButton(
      reward, "BtnContinue", {0.5f, 0.5f}, {360, 90}, {0, -320}, "No, thanks", Color::Hex(0x5d6680),
      [panel] { panel->ClickContinue(); }, 44);
  Button* home = TextButton(
      reward, "BtnHome", {0.5f, 0.5f}, {110, 110}, {560, 300}, "H", Color::Hex(kBlue),
      [panel] { panel->ClickHomeWin(); }, 56);
  panel->objBtnHome = &home->gameObject();
  home->gameObject().SetActive(false);

  // Result screen: next level or upgrades (at home).
  RectTransform* result = Card("Result", screen, {1100, 560}, {0, -40});
  panel->objResult = &result->gameObject();
  Ribbon(result, "WELL DONE!", Color::Hex(0xe8a10c), 760);
  RectTransform* resultTxt = Box("TxtResult", result, {0.5f, 0.5f}, {900, 120}, {0, 60});
  Label(resultTxt, "Ready for the next fight?", 56);
  Button* next = TextButton(result, "BtnNextLevel", {0.5f, 0.5f}, {440, 140}, {230, -140}, "NEXT LEVEL",
                            Color::Hex(kGreen), [panel] { panel->NoThanks(); });
  // Next level and upgrade are stored as objects, so the panel can show or hide each one on its
  // own.
  panel->objNextLevel = &next->gameObject();
  // Runs the same method as the reward card's home button: upgrades are reached by going home.
  Button* upgrade = TextButton(result, "BtnUpgrade", {0.5f, 0.5f}, {440, 140}, {-230, -140}, "UPGRADE",
                               Color::Hex(kBlue), [panel] { panel->ClickHomeWin(); });
  panel->objUpgrade = &upgrade->gameObject();
  result->gameObject().SetActive(false);

  // The arrow points down at the upgrade button. With points reaching 50 on a 120 high rectangle,
  // its tip lands at -20 - 60 = -80, just inside the button's top edge at -70. As a child of the
  // result card it stays unseen while that card is inactive, even if gm activates it.
  RectTransform* pointer = Box("TutUpgrade", result, {0.5f, 0.5f}, {120, 120}, {-230, -20});
  PolygonShape(pointer, {{0, -50}, {40, 10}, {14, 10}, {14, 50}, {-14, 50}, {-14, 10}, {-40, 10}},
               Color::Hex(kGold));
  auto* pointerPulse = pointer->gameObject().AddComponent<HudPulse>();
  pointerPulse->scaleAmplitude = 0.12f;
  pointerPulse->period = 0.8f;
  gm.objTutUpgradeInGame = &pointer->gameObject();
  pointer->gameObject().SetActive(false);
}

// Follows the win panel's pattern with a single card: collected amounts on top, and a pair of
// buttons that starts hidden.
void BuildLose(GameManager& gm, RectTransform* root) {
  RectTransform* screen = nullptr;
  gm.cgLose = Screen("LosePanel", root, &screen);
  LosePanel* panel = screen->gameObject().AddComponent<LosePanel>();
  gm.losePanel = panel;
  RectTransform* card = Card("Card", screen, {1200, 700}, {0, -40});
  Ribbon(card, "DEFEATED", Color::Hex(0xb3312a), 760);
  RectTransform* msg = Box("TxtMessage", card, {0.5f, 1}, {1000, 80}, {0, -170});
  Label(msg, "You collected", 48, Color::Hex(0xc9d3ea));
  panel->txtGoldCollected = Amount(card, "TxtGold", {-220, 60}, 80, Color::Hex(kGold));
  panel->txtGemCollected = Amount(card, "TxtGem", {240, 60}, 80, Color::Hex(kCyan));
  panel->parCoin = &Box("ParCoin", card, {0.5f, 0.5f}, {10, 10}, {-220, 60})->gameObject();
  RectTransform* dez = Box("DezezeX2", card, {0.5f, 0.5f}, {180, 70}, {-440, 150});
  RoundedShape(dez, Color::Hex(kRed), 30, Color::Hex(kInk), 5);
  Label(Fill("Txt", dez), "x2", 48);
  panel->objDezezeX2 = &dez->gameObject();
  dez->gameObject().SetActive(false);

  // Both buttons share this parent, so activating it brings them up together; each is also stored
  // separately for the panel to control.
  RectTransform* buttons = Box("BtnResult", card, {0.5f, 0.5f}, {1000, 160}, {0, -180});
  panel->objBtnResult = &buttons->gameObject();
  Button* replay = TextButton(buttons, "BtnReplay", {0.5f, 0.5f}, {420, 140}, {230, 0}, "REPLAY",
                              Color::Hex(kGreen), [panel] { panel->Replay(); });
  panel->objReplay = &replay->gameObject();
  Button* home = TextButton(buttons, "BtnHome", {0.5f, 0.5f}, {420, 140}, {-230, 0}, "HOME",
                            Color::Hex(kBlue), [panel] { panel->ClickHomeLosePanel(); });
  // The field called objUpgrade holds the HOME button here.
  panel->objUpgrade = &home->gameObject();
  buttons->gameObject().SetActive(false);
}

// Has no component of its own: gm keeps the group and the countdown text, and both buttons call gm
// directly. The handlers hold gm by reference, so gm must outlive this canvas.
void BuildRevive(GameManager& gm, RectTransform* root) {
  RectTransform* screen = nullptr;
  gm.cgRevive = Screen("RevivePanel", root, &screen);
  RectTransform* card = Card("Card", screen, {1000, 720}, {0, -30});
  Ribbon(card, "CONTINUE?", Color::Hex(0x2f7fd6), 700);
  RectTransform* ring = Box("Countdown", card, {0.5f, 0.5f}, {260, 260}, {0, 70});
  EllipseShape(ring, Color::Hex(kPanelDark), Color::Hex(kGold), 14);
  // The 5 is a starting text; the countdown itself is not run here.
  gm.txtTimeRevive = Label(Fill("TxtTime", ring), "5", 150, Color::Hex(kGold), TextAnchor::MiddleCenter, 8);
  Button* revive = TextButton(card, "BtnRevive", {0.5f, 0.5f}, {520, 140}, {0, -160}, "REVIVE",
                              Color::Hex(kGreen), [&gm] { gm.ShowAdsRevive(); });
  RectTransform* adIcon =
      Box("AdIcon", revive->gameObject().GetComponent<RectTransform>(), {0, 0.5f}, {80, 60}, {70, 0});
  RoundedShape(adIcon, Color::Hex(kGold), 12, Color::Hex(kInk), 4);
  Label(Fill("Txt", adIcon), "AD", 32, Color::Hex(kInk), TextAnchor::MiddleCenter, 0);
  TextButton(
      card, "BtnNoThanks", {0.5f, 0.5f}, {360, 90}, {0, -290}, "No, thanks", Color::Hex(0x5d6680),
      [&gm] { gm.ClickNoThankRevive(); }, 44);
}

// Builds a settings row and returns the image of its switch, so that the owner can restyle it.
// Green and ON are the look at creation, not the stored setting, so the owner has to bring the row
// up to date. The action must not be empty, as it is subscribed unchecked.
Image* Switch(RectTransform* parent, std::string_view name, std::string_view title, Vec2 pos,
              std::function<void()> action) {
  RectTransform* row = Box(name, parent, {0.5f, 0.5f}, {700, 110}, pos);
  // Anchored to the row's left edge: centre 190 and width 360 make the left-aligned title begin 10
  // units in.
  RectTransform* titleRt = Box("Title", row, {0, 0.5f}, {360, 100}, {190, 0});
  Label(titleRt, title, 54, Color::Hex(kWhite), TextAnchor::MiddleLeft);
  RectTransform* knob = Box("Switch", row, {1, 0.5f}, {220, 96}, {-120, 0});
  Image* img = RoundedShape(knob, Color::Hex(kGreen), 44, Color::Hex(kInk), 6);
  Label(Fill("Txt", knob), "ON", 44);
  knob->gameObject().AddComponent<Button>()->onClick.Subscribe(std::move(action));
  return img;
}

void BuildPause(GameManager& gm, RectTransform* root) {
  RectTransform* screen = nullptr;
  CanvasGroup* group = Screen("PausePanel", root, &screen);
  PauseUIController* pause = screen->gameObject().AddComponent<PauseUIController>();
  pause->cgThis = group;
  gm.pauseUI = pause;
  RectTransform* card = Card("Card", screen, {1100, 860}, {0, -20});
  Ribbon(card, "PAUSED", Color::Hex(0x2f7fd6), 640);
  pause->imgMusic = Switch(card, "Music", "Music", {0, 220}, [pause] { pause->ClickMusic(); });
  pause->imgSoundFx = Switch(card, "Sound", "Sound", {0, 100}, [pause] { pause->ClickSound(); });
  pause->imgVibrate = Switch(card, "Vibrate", "Vibration", {0, -20}, [pause] { pause->ClickVibrate(); });
  // The six abilities, in AbilityName order: taken ones in colour, the others greyed.
  static constexpr uint32_t kAbilityColour[6] = {0xf2a93b, 0x5b8def, 0xe0463c, 0x38e0e8, 0x4cd964, 0xd9507a};
  static constexpr const char* kAbilityMark[6] = {"M", "D", "A", "S", "H", "+"};
  for (int i = 0; i < 6; ++i) {
    // Icon centres run from -325 to 325 in steps of 130, with 20 units between icons. The index
    // ties colour, mark and the slot in listIconAbility together, so a change of order has to be
    // made in both tables.
    RectTransform* icon = Box("Ability" + std::to_string(i), card, {0.5f, 0.5f}, {110, 110},
                              {-325.0f + 130.0f * static_cast<float>(i), -150});
    Image* img = RoundedShape(icon, Color::Hex(kAbilityColour[i]), 24, Color::Hex(kInk), 6);
    Label(Fill("Txt", icon), kAbilityMark[i], 60);
    pause->listIconAbility[static_cast<std::size_t>(i)] = img;
  }
  TextButton(card, "BtnResume", {0.5f, 0.5f}, {420, 130}, {230, -310}, "RESUME", Color::Hex(kGreen),
             [pause] { pause->Resume(); });
  TextButton(card, "BtnHome", {0.5f, 0.5f}, {420, 130}, {-230, -310}, "HOME", Color::Hex(kBlue),
             [pause] { pause->ClickHome(); });

  // The quit question is a second screen on the same canvas, created after the pause screen so
  // that it draws over it. The two are linked both ways: pause gets the quit group to open it, and
  // quit gets the pause component, which therefore has to exist first.
  RectTransform* quitScreen = nullptr;
  CanvasGroup* quitGroup = Screen("QuitPanel", root, &quitScreen);
  PanelQuit* quit = quitScreen->gameObject().AddComponent<PanelQuit>();
  quit->cgThis = quitGroup;
  quit->pauseMenu = pause;
  pause->cgWarningQuit = quitGroup;
  gm.panelQuit = quit;
  RectTransform* quitCard = Card("Card", quitScreen, {1000, 560}, {0, -20});
  Ribbon(quitCard, "QUIT?", Color::Hex(0xb3312a), 560);
  RectTransform* warn = Box("TxtWarning", quitCard, {0.5f, 0.5f}, {900, 160}, {0, 40});
  Text* warnText = Label(warn, "Leave the level?\nProgress in it will be lost.", 50);
  // Label turns wrapping off; it is needed here in case a line is wider than the 900 unit box.
  warnText->wordWrap = true;
  TextButton(quitCard, "BtnExit", {0.5f, 0.5f}, {380, 130}, {-210, -170}, "LEAVE", Color::Hex(kRed),
             [quit] { quit->ClickExit(); });
  TextButton(quitCard, "BtnCancel", {0.5f, 0.5f}, {380, 130}, {210, -170}, "STAY", Color::Hex(kGreen),
             [quit] { quit->ClickCancel(); });
}

void BuildLoadFault(GameManager& gm, RectTransform* root) {
  RectTransform* screen = nullptr;
  gm.cgLoadFault = Screen("LoadFaultPanel", root, &screen);
  RectTransform* card = Card("Card", screen, {1300, 640}, {0, -20});
  Ribbon(card, "OOPS!", Color::Hex(0xb3312a), 560);
  RectTransform* msg = Box("TxtFault", card, {0.5f, 0.5f}, {1160, 260}, {0, 40});
  // Starts empty, and gm keeps the text so that a message can be written in when loading fails.
  // Wrapping is switched on because the length of that message is not known here.
  gm.txtLoadFault = Label(msg, "", 40, Color::Hex(kWhite));
  gm.txtLoadFault->wordWrap = true;
  TextButton(card, "BtnHome", {0.5f, 0.5f}, {420, 130}, {0, -200}, "HOME", Color::Hex(kBlue),
             [&gm] { gm.ClickHomeFromFault(); });
}

}  // namespace

// Builds each panel once and leaves it hidden; gm's fields are the only result, so nothing is
// returned.
void BuildInLevelPanelsView(GameManager& gm) {
  // Comes first because the amount texts built below already contain sprite tags.
  RegisterCurrencyIcons();
  Canvas* canvas = Canvas::Create("Panels", kPanelsSortingOrder);
  RectTransform* root = canvas->rectTransform();
  // The order also sets the drawing order on the shared canvas: a later panel covers an earlier
  // one, so the load failure message lies on top of the rest.
  BuildRevive(gm, root);
  BuildWin(gm, root);
  BuildLose(gm, root);
  BuildPause(gm, root);
  BuildLoadFault(gm, root);
}

}  // namespace game
