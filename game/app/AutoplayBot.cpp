#include "game/app/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Preferences.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Application.h"
#include "engine/platform/InputSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/VirtualInput.h"
#include "game/ally/CageRescueController.h"
#include "game/core/AbilityName.h"
#include "game/core/FightMode.h"
#include "game/core/GameManager.h"
#include "game/enemies/BoxAttackEnemy.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/bosses/BoxiBoxController.h"
#include "game/enemies/bosses/RocketWarning.h"
#include "game/enemies/bosses/Skill3Vevedor.h"
#include "game/enemies/bosses/WarningFill.h"
#include "game/enemies/creeps/BombController.h"
#include "game/enemies/projectiles/BombLandingMark.h"
#include "game/enemies/projectiles/BulletBombController.h"
#include "game/enemies/projectiles/BulletDrone.h"
#include "game/enemies/projectiles/BulletGreen.h"
#include "game/enemies/projectiles/BulletJuanController.h"
#include "game/hero/BulletAKController.h"
#include "game/hero/PlayerController.h"
#include "game/level/BoosterController.h"
#include "game/level/BossWarning.h"
#include "game/level/DropBoosterController.h"
#include "game/level/DropItem.h"
#include "game/level/LaserGate.h"
#include "game/level/LevelMapData.h"
#include "game/ui/AbilityUIController.h"
#include "game/ui/LosePanel.h"
#include "game/ui/RocketTutorial.h"
#include "game/ui/SlotController.h"
#include "game/ui/WinPanel.h"

namespace game {

using engine::io::Preferences;
using engine::platform::Application;
using engine::platform::InputSystem;
using engine::runtime::GameObject;
using engine::runtime::Vec2;
using engine::ui::Button;
using engine::ui::CanvasGroup;
using engine::ui::VirtualInput;
using Kind = AutoplayNavigator::EnemyKind;

namespace {

constexpr int kEnemyLayer = 6;
constexpr float kGateMargin = 0.9f;
constexpr float kMapEdgeMargin = 0.6f;
constexpr float kWaitBeforeSpawn = 6.0f;  // how far short of a chapter's spawn point to wait
constexpr float kPastCheckpoint = 1.5f;
// The train spider's leap lands on a zone as wide as the engine and about as high as the hero:
// the hero's feet are safe this far from the warning's centre, a little above its mark.
constexpr float kWarningRadius = 2.8f;
// A melee boss's strike: half the height of the hero's body, which stands up from its feet; a
// strike is left with this much to spare; the navigator keeps this far out of any hazard.
constexpr float kHeroBodyHalf = 0.7f;
constexpr float kStrikeSpare = 0.3f;
constexpr float kHazardMargin = 0.6f;
constexpr float kWarningRise = 0.3f;
// A falling rocket's blast reaches a hero standing below its mark (lower on the screen) more
// than one above it: the hero's body stands up from its feet into the blast.
constexpr float kRocketFeetBelow = 0.7f;
// A blast on the ground reaches a hero whose feet are a little in front of it (lower on the
// screen) more than behind it: its body stands up from its feet into the blast.
constexpr float kBlastFeetBelow = 0.5f;
constexpr float kBlastFeetReach = 0.3f;  // beyond the blast's own radius
// Feet this near the toilet head's row burn in its beam (0.95); the hazard reaches a little
// further, the navigator's own margin included.
constexpr float kBeamHazardRadius = 0.65f;
constexpr float kBeamTie = 0.1f;
// A shot-down bomb thrower's belt goes off around it as it falls.
constexpr float kBeltBlastRadius = 1.6f;
constexpr float kWalkRow = -1.5f;  // the middle of the street
// The skill rocket is saved for targets 2 to 11 units ahead within 0.9 rows of the hero: two
// bodies at once, or one with a boss's health.
constexpr float kRocketNear = 2.0f;
constexpr float kRocketFar = 11.0f;
constexpr float kRocketLane = 0.9f;
constexpr float kRocketWorthHealth = 600.0f;
// Rows a lying pickup covers above its position (its round trigger sits a little up).
constexpr float kDropLow = -0.15f;
constexpr float kDropHigh = 0.55f;
constexpr float kBoosterLow = -0.05f;
constexpr float kBoosterHigh = 0.85f;

Kind KindOf(CreepID id) {
  switch (id) {
    case CreepID::JumboJosh:
    case CreepID::Jumbo2:
    case CreepID::Jumbo3:
    case CreepID::ToiletManCreep:
    case CreepID::Orange:
      return Kind::Brawler;
    case CreepID::Juan:
    case CreepID::Drone:
      return Kind::Gunner;
    case CreepID::Green:
    case CreepID::Bomb:
      return Kind::Lobber;
    case CreepID::CaptainFiddle:
      return Kind::Runner;
    case CreepID::SpiderTrain:
    case CreepID::SpiderTrainGray:
    case CreepID::SpiderTrainBlue:
    case CreepID::SpiderTrainYellow:
    case CreepID::Vevedor:
      return Kind::Boss;
    case CreepID::BoxiBoo:
      return Kind::MeleeBoss;
    default:
      return Kind::Other;
  }
}

// A mark's time left as its filling disc shows it; a blow about to land counts as landing in
// a frame, so the hero still steps out of it.
float TimeShown(float seconds) {
  return std::max(seconds, 1.0f / 60.0f);
}

float FillTimeLeft(const GameObject& mark) {
  const WarningFill* fill = mark.GetComponentInChildren<WarningFill>();
  return fill ? TimeShown(fill->secondsLeft()) : 0.0f;
}

// The toilet head's beam burns a strip along its row: the part of it level with the hero, as a
// hazard whose edge lies a little past the rows that burn. A hero on the row itself leaves it
// towards the roomier side of the street.
AutoplayNavigator::Hazard BeamHazard(const Skill3Vevedor& beam, Vec2 hero) {
  const float from = std::min(beam.StripNear(), beam.StripFar());
  const float to = std::max(beam.StripNear(), beam.StripFar());
  const float row = beam.RowY();
  float y = row;
  if (std::fabs(hero.y - row) < kBeamTie) y = row + kBeamTie * (row < kWalkRow ? -1.0f : 1.0f);
  return {{std::clamp(hero.x, from, to), y}, kBeamHazardRadius};
}

bool IsSelfOrChild(const GameObject* obj, const GameObject& of) {
  for (const engine::runtime::Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent()) {
    if (&t->gameObject() == &of) return true;
  }
  return false;
}

}  // namespace

AutoplayBot* AutoplayBot::Install() {
  GameObject* obj = GameObject::Create("AutoplayBot");
  GameObject::DontDestroyOnLoad(obj);
  return obj->AddComponent<AutoplayBot>();
}

bool AutoplayBot::Shown(const CanvasGroup* group) {
  return group && group->gameObject().activeInHierarchy() && group->alpha > 0.5f && group->blocksRaycasts;
}

bool AutoplayBot::ControlsUsable(const GameManager& gm) {
  // A thumb can only work the stick and the fire button while the controls are on screen.
  const CanvasGroup* controls = gm.cgController;
  return !controls || (controls->alpha > 0.5f && controls->interactable);
}

void AutoplayBot::SetStage(const char* stage) {
  if (stage_ == stage) return;
  stage_ = stage;
  stageFrames_ = 0;
  tappedInStage_ = false;
}

void AutoplayBot::ReleaseControls() {
  if (!holding_) return;
  VirtualInput::ReleaseSource(VirtualInput::kBot);
  holding_ = false;
}

void AutoplayBot::OnDisable() {
  ReleaseControls();
}

void AutoplayBot::Update() {
  ++frame_;
  ++stageFrames_;
  if (!pendingResult_.empty()) {
    ReleaseControls();
    return;
  }
  GameManager* gm = GameManager::THIS;
  if (stage_ == "fault") {
    // Left through the fault panel: the run ends once the home scene is there.
    if (engine::runtime::SceneManager::GetActiveScene().name() == "HomeScene") {
      pendingResult_ = "quit";
      SetStage("done");
      Application::Instance().Quit(pendingResult_);
    } else if (gm && Shown(gm->cgLoadFault)) {
      TapWhenDue(gm->cgLoadFault->gameObject(), "BtnHome");
    }
    return;
  }
  if (!gm) {
    ReleaseControls();
    SetStage("waiting");
    return;
  }
  if (Shown(gm->cgLoadFault)) {
    ReleaseControls();
    HandleFault(*gm);
  } else if (Shown(gm->cgWin)) {
    ReleaseControls();
    HandleWin(*gm);
  } else if (Shown(gm->cgLose)) {
    ReleaseControls();
    HandleLose(*gm);
  } else if (Shown(gm->cgRevive)) {
    ReleaseControls();
    HandleRevive(*gm);
  } else if (gm->abilityUI && gm->abilityUI->isShown()) {
    ReleaseControls();
    HandleAbility(*gm, PlayerController::THIS);
  } else if (gm->rocketTutorial && gm->rocketTutorial->isShown()) {
    ReleaseControls();
    HandleRocketTutorial(*gm);
  } else if (PlayerController* hero = PlayerController::THIS;
             hero && gm->isLevelReady() && !hero->isDead && !hero->isLockMove && ControlsUsable(*gm)) {
    SetStage("playing");
    Play(*gm, *hero);
  } else {
    ReleaseControls();
    SetStage("waiting");
  }
}

// -------------------------------------------------------------------------------------------
// Playing

void AutoplayBot::AddStrikeHazard(const BoxiBoxController& boss, const PlayerController& hero) {
  Vec2 centre, size;
  if (!boss.StrikeBox(&centre, &size)) return;
  const Vec2 feet = hero.transform().position();
  // Along the street the strike covers its box and a step to spare; across it, the feet rows
  // from which the hero's body reaches into the box.
  if (std::fabs(feet.x - centre.x) > 0.5f * size.x + kStrikeSpare) return;
  const float row = centre.y - kHeroBodyHalf;
  const float reach = 0.5f * size.y + kHeroBodyHalf + kStrikeSpare;
  // A hair off that row, so a hero standing on it steps towards the middle of the street: the
  // boss follows the hero's row, and a fight drifting to an edge hides the boss off the street.
  const float towardsMiddle = row > 0.5f * (EnemyBase::kBandBottom + EnemyBase::kBandTop) ? -1.0f : 1.0f;
  hazards_.push_back({{feet.x, row - 0.01f * towardsMiddle}, reach - kHazardMargin});
}

void AutoplayBot::Gather(GameManager& gm, PlayerController& hero, AutoplayNavigator::Situation& s) {
  enemies_.clear();
  shots_.clear();
  hazards_.clear();
  pickups_.clear();
  boxes_.clear();
  blockers_.clear();
  heroShots_.clear();
  const bool wantHealth = hero.maxHealth > 0 && hero.currentHealth < hero.maxHealth;
  for (GameObject* obj : engine::runtime::Runtime::Instance().objects()) {
    if (obj->IsDestroyed() || !obj->activeInHierarchy()) continue;
    for (engine::runtime::Component* c : obj->components()) {
      if (auto* e = dynamic_cast<EnemyBase*>(c)) {
        const Vec2 feet = obj->transform().position();
        const float low = e->bodyOffset.y - 0.5f * e->bodySize.y;
        const float high = e->bodyOffset.y + 0.5f * e->bodySize.y;
        if (!e->isDead && obj->layer() == kEnemyLayer) {
          enemies_.push_back({feet, KindOf(e->enemyID), low, high, e->health});
          if (auto* boxi = dynamic_cast<BoxiBoxController*>(e)) AddStrikeHazard(*boxi, hero);
        } else {
          blockers_.push_back({feet.x, feet.y + low, feet.y + high});  // still falling
          if (dynamic_cast<BombController*>(e)) hazards_.push_back({feet, kBeltBlastRadius});
        }
      } else if (auto* swing = dynamic_cast<BoxAttackEnemy*>(c)) {
        // A swing's hit box in front of a brawler takes the shots meant for it.
        const Vec2 at = obj->transform().position() + swing->offset;
        blockers_.push_back({at.x, at.y - 0.5f * swing->size.y, at.y + 0.5f * swing->size.y, false});
      } else if (dynamic_cast<BulletAKController*>(c)) {
        heroShots_.push_back(obj->transform().position());
      } else if (auto* juan = dynamic_cast<BulletJuanController*>(c)) {
        const Vec2 at = obj->transform().position();
        shots_.push_back({at, juan->rig ? juan->rig->velocity() : Vec2{}, false});
        blockers_.push_back({at.x, at.y - juan->colliderRadius, at.y + juan->colliderRadius});
      } else if (auto* drone = dynamic_cast<BulletDrone*>(c)) {
        shots_.push_back({obj->transform().position(), drone->rig ? drone->rig->velocity() : Vec2{}, false});
      } else if (dynamic_cast<BulletGreen*>(c) || dynamic_cast<BulletBombController*>(c)) {
        shots_.push_back({obj->transform().position(), {}, true});
      } else if (auto* mark = dynamic_cast<BombLandingMark*>(c)) {
        // Where a bomb in the air comes down: out of there before it does.
        const Vec2 at = mark->landingPoint();
        hazards_.push_back({{at.x, at.y - kBlastFeetBelow},
                            mark->radius + kBlastFeetBelow + kBlastFeetReach,
                            TimeShown(mark->timeLeft())});
      } else if (dynamic_cast<BossWarning*>(c)) {
        const Vec2 at = obj->transform().position();
        hazards_.push_back({{at.x, at.y + kWarningRise}, kWarningRadius, FillTimeLeft(*obj)});
      } else if (auto* beam = dynamic_cast<Skill3Vevedor*>(c)) {
        if (beam->isArmed() || (beam->objAim && beam->objAim->activeInHierarchy())) {
          hazards_.push_back(BeamHazard(*beam, hero.transform().position()));
        }
      } else if (auto* rocketMark = dynamic_cast<RocketWarning*>(c)) {
        // Where a falling rocket lands: out of there before it does.
        const Vec2 at = obj->transform().position();
        hazards_.push_back(
            {{at.x, at.y - kRocketFeetBelow}, rocketMark->radius + kRocketFeetBelow, FillTimeLeft(*obj)});
      } else if (auto* drop = dynamic_cast<DropItem*>(c)) {
        const Vec2 at = obj->transform().position();
        if (!drop->isFlying()) pickups_.push_back(at);
        blockers_.push_back({at.x, at.y + kDropLow, at.y + kDropHigh, !drop->isFlying()});
      } else if (auto* booster = dynamic_cast<DropBoosterController*>(c)) {
        const Vec2 at = obj->transform().position();
        // Health is worth a walk only when some is missing; the rest always.
        if (booster->obstacleType != ObstacleType::HealBox || wantHealth) pickups_.push_back(at);
        blockers_.push_back({at.x, at.y + kBoosterLow, at.y + kBoosterHigh, true});
      } else if (auto* cage = dynamic_cast<CageRescueController*>(c)) {
        // A caged ally is shot free on the way, like a box: it then fights beside the hero.
        if (!cage->isDead) boxes_.push_back(obj->transform().position());
      } else if (auto* box = dynamic_cast<BoosterController*>(c)) {
        if (!box->isDead) boxes_.push_back(obj->transform().position());
      }
    }
  }

  s.hero = hero.transform().position();
  s.facingRight = hero.IsFacingRight();
  s.heroSpeed = hero.moveSpeed;
  if (hero.trnShootPoint) s.muzzleHeight = hero.trnShootPoint->position().y - s.hero.y;
  s.defense = gm.levelData.fightMode == FightMode::Defense;
  s.leftLimit = kMapEdgeMargin;
  s.rightLimit = gm.rightBoundary > 0 ? gm.rightBoundary - kMapEdgeMargin : 1e9f;
  LevelMapData* map = gm.levelMapData;
  if (map) {
    for (LaserGate* gate : map->listLaserGate) {
      if (!gate || !gate->isOn()) continue;
      float x = gate->transform().position().x;
      if (x < s.hero.x) {
        s.leftLimit = std::max(s.leftLimit, x + kGateMargin);
      } else {
        s.rightLimit = std::min(s.rightLimit, x - kGateMargin);
      }
    }
  }

  // Where to go with nothing to fight: wait short of the running chapter's spawn point, or walk
  // through the next checkpoint.
  s.chapterRunning = gm.currentLevel >= 0 && (gm.numberEnemySpawn > 0 || gm.isSpawning());
  s.hasGoal = false;
  if (map && !s.defense) {
    if (s.chapterRunning) {
      auto chapter = static_cast<std::size_t>(gm.currentLevel);
      if (chapter < map->trnSpawnPoints.size() && map->trnSpawnPoints[chapter]) {
        Vec2 spawn = map->trnSpawnPoints[chapter]->position();
        s.goal = {std::min(spawn.x - kWaitBeforeSpawn, std::max(s.hero.x, s.leftLimit)), spawn.y};
        s.hasGoal = true;
      }
    } else {
      for (engine::runtime::Transform* cp : map->trnCheckPoints) {
        if (!cp || !cp->gameObject().activeSelf()) continue;  // touched checkpoints switch off
        s.goal = {cp->position().x + kPastCheckpoint, kWalkRow};
        s.hasGoal = true;
        break;
      }
    }
  }

  s.enemies = enemies_;
  s.shots = shots_;
  s.hazards = hazards_;
  s.blockers = blockers_;
  s.heroShots = heroShots_;
  s.shotDamage = hero.damage;
  s.pickups = pickups_;
  s.boxes = boxes_;
}

void AutoplayBot::Play(GameManager& gm, PlayerController& hero) {
  AutoplayNavigator::Situation s;
  Gather(gm, hero, s);
  AutoplayNavigator::Command c = navigator_.Decide(s);
  VirtualInput::SetAxis("Horizontal", c.horizontal, VirtualInput::kBot);
  VirtualInput::SetAxis("Vertical", c.vertical, VirtualInput::kBot);
  VirtualInput::SetButton("Fire1", c.fire, VirtualInput::kBot);
  VirtualInput::SetButton("Rocket", WantsRocket(gm, hero), VirtualInput::kBot);
  holding_ = true;
  lastHero_ = s.hero;
  lastHealth_ = hero.currentHealth;
  lastChapter_ = gm.currentLevel;
  lastEnemiesLeft_ = gm.numberEnemySpawn;
}

bool AutoplayBot::WantsRocket(const GameManager& gm, const PlayerController& hero) const {
  // The button is there once the rocket is unlocked, and shows its countdown while cooling.
  if (!gm.objRocketGun || !gm.objRocketGun->activeInHierarchy() || hero.isRunnigSkillRocket) return false;
  const Vec2 at = hero.transform().position();
  const float facing = hero.IsFacingRight() ? 1.0f : -1.0f;
  int inLine = 0;
  float toughest = 0;
  for (const AutoplayNavigator::Enemy& e : enemies_) {
    const float ahead = (e.feet.x - at.x) * facing;
    if (ahead < kRocketNear || ahead > kRocketFar || std::fabs(e.feet.y - at.y) > kRocketLane) continue;
    ++inLine;
    toughest = std::max(toughest, e.health);
  }
  return inLine >= 2 || toughest >= kRocketWorthHealth;
}

// -------------------------------------------------------------------------------------------
// Panels

bool AutoplayBot::Tap(Button& button) {
  if (!button.gameObject().activeInHierarchy() || !button.IsInteractable()) return false;
  auto* rt = button.gameObject().GetComponent<engine::ui::RectTransform>();
  engine::ui::Canvas* canvas = rt ? rt->canvas() : nullptr;
  if (!canvas) return false;
  engine::runtime::Rect r = rt->canvasBounds();
  if (r.w <= 0 || r.h <= 0) return false;
  Vec2 screen = canvas->CanvasToScreen({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
  // A finger lands on whatever is on top there: only tap when that is the button.
  if (!IsSelfOrChild(engine::ui::UIInput::ObjectUnder(screen), button.gameObject())) return false;
  const float screenHeight = canvas->size().y * canvas->scaleFactor();
  Vec2 reference{screen.x, screenHeight - screen.y};
  InputSystem& input = InputSystem::Instance();
  input.InjectDown(kPointerId, reference);
  input.InjectUp(kPointerId);
  ++taps_;
  lastTapFrame_ = frame_;
  return true;
}

bool AutoplayBot::Tap(GameObject& root, const char* name) {
  buttons_.clear();
  root.GetComponentsInChildren(buttons_, false);
  for (Button* b : buttons_) {
    if (b->gameObject().name() == name && Tap(*b)) return true;
  }
  return false;
}

bool AutoplayBot::TapWhenDue(GameObject& root, const char* name) {
  if (frame_ - lastTapFrame_ < kRetapFrames) return false;
  return Tap(root, name);
}

void AutoplayBot::HandleRevive(GameManager& gm) {
  SetStage("revive");
  if (stageFrames_ < kReactFrames) return;
  if (TapWhenDue(gm.cgRevive->gameObject(), "BtnRevive") && !tappedInStage_) {
    tappedInStage_ = true;
    ++revives_;
  }
}

void AutoplayBot::HandleWin(GameManager& gm) {
  if (stage_ != "win") {
    SetStage("win");
    claimed_ = false;
    resultFrames_ = 0;
  }
  WinPanel* panel = gm.winPanel;
  if (!panel) return;
  // Credited: the count-up is over and the stored level counter has moved past this level.
  const bool credited = !panel->isCounting() && Preferences::GetInt("IndexMap", 0) >= gm.maxBigMapOpen + 1;
  if (!credited) return;
  if (panel->objResult && panel->objResult->activeInHierarchy()) {
    if (++resultFrames_ >= kLingerFrames) Finish("win", gm);
    return;
  }
  if (stageFrames_ < kReactFrames || !panel->objRewardChoose || !panel->objRewardChoose->activeInHierarchy())
    return;
  GameObject& reward = *panel->objRewardChoose;
  if (panel->isRunning && !claimed_) {
    // Claim when the arrow stands on the richest slot; it passes there every few seconds.
    int best = 0;
    for (int i = 1; i < static_cast<int>(panel->numberXResources.size()); ++i) {
      if (panel->numberXResources[static_cast<std::size_t>(i)] >
          panel->numberXResources[static_cast<std::size_t>(best)])
        best = i;
    }
    if (panel->indexArrow == best && Tap(reward, "BtnClaim")) claimed_ = true;
    return;
  }
  // The arrow stopped and nothing moved on (no reward came): take the plain way on.
  if (frame_ - lastTapFrame_ >= 4 * kRetapFrames) TapWhenDue(reward, "BtnContinue");
}

void AutoplayBot::HandleLose(GameManager& gm) {
  if (stage_ != "lose") {
    SetStage("lose");
    resultFrames_ = 0;
  }
  LosePanel* panel = gm.losePanel;
  if (!panel || panel->isCounting()) return;
  // Credited once the count-ups are over and the panel offers its buttons.
  if (panel->objBtnResult && !panel->objBtnResult->activeInHierarchy()) return;
  if (++resultFrames_ >= kLingerFrames) Finish("lose", gm);
}

void AutoplayBot::HandleFault(GameManager& gm) {
  SetStage("fault");
  TapWhenDue(gm.cgLoadFault->gameObject(), "BtnHome");
}

void AutoplayBot::HandleAbility(GameManager& gm, const PlayerController* hero) {
  SetStage("ability");
  AbilityUIController& ui = *gm.abilityUI;
  // The reels are still turning until the take-all button comes up; the reaction time starts then.
  if (!ui.objClaimAll || !ui.objClaimAll->activeInHierarchy()) {
    stageFrames_ = 0;
    return;
  }
  if (stageFrames_ < kReactFrames) return;
  // What each name is worth to this player: more firepower first; healing when it is running low.
  const bool hurt = hero && hero->maxHealth > 0 && hero->currentHealth < 0.4f * hero->maxHealth;
  auto worth = [hurt](int ability) {
    static constexpr int kRank[] = {6, 5, 4, 3, 1, 2};  // by AbilityName
    if (ability < 0 || ability >= AbilityUIController::kAbilities) return 0;
    if (ability == static_cast<int>(AbilityName::HealthRegen) && hurt) return 10;
    return kRank[ability];
  };
  int best = 0, bestWorth = -1;
  for (int r = 0; r < AbilityUIController::kReels; ++r) {
    const SlotController* slot = ui._slotControllers[static_cast<std::size_t>(r)];
    if (!slot || !slot->txtAbilityName) continue;
    const auto& names = ui.abilityNames;
    const auto at = std::find(names.begin(), names.end(), slot->txtAbilityName->text());
    const int w = worth(at == names.end() ? -1 : static_cast<int>(at - names.begin()));
    if (w > bestWorth) {
      best = r;
      bestWorth = w;
    }
  }
  const std::string button = "BtnAbility" + std::to_string(best);
  if (TapWhenDue(ui.gameObject(), button.c_str())) ++abilities_;
}

void AutoplayBot::HandleRocketTutorial(GameManager& gm) {
  SetStage("tutorial");
  if (stageFrames_ < kReactFrames) return;
  TapWhenDue(gm.rocketTutorial->gameObject(), "BtnRocketTutorial");
}

void AutoplayBot::Finish(const std::string& result, GameManager& gm) {
  pendingResult_ = result;
  SetStage("done");
  Application& app = Application::Instance();
  app.report()["level"] = gm.maxBigMapOpen;
  Report(app.report());
  app.Quit(result);
}

void AutoplayBot::Report(nlohmann::ordered_json& out) const {
  out["autoplay"] = {{"revives", revives_},
                     {"abilities", abilities_},
                     {"taps", taps_},
                     {"stage", stage_},
                     {"chapter", lastChapter_},
                     {"enemiesLeft", lastEnemiesLeft_},
                     {"enemiesSeen", enemies_.size()},
                     {"hero", {lastHero_.x, lastHero_.y}},
                     {"health", lastHealth_}};
}

}  // namespace game
