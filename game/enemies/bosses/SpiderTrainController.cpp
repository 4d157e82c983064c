/*
 * Runs a boss as a state machine that animation events complete. EnterRun and ChangeNewState
 * choose nextEnemyState from distance, cooldown and dice, and OnUpdate makes it current and sets
 * its trigger. The attack clips then call back to open hit boxes, move the boss or launch rockets,
 * and ExitAttackBoss lowers the isUsingAttack flag that OnUpdate raised. TakeDmg ends the fight in
 * BossKilled or in Retreat, which passes control to the rig's named events and then to the IETalk
 * coroutine. life_ ties rockets in flight to the activation that fired them.
 */
#include "game/enemies/bosses/SpiderTrainController.h"

#include <cmath>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HurtFlashEffect.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TrackEntry.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/CameraFollower.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "game/ally/CageRescueController.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/enemies/bosses/SpiderTrainBoxAttack.h"
#include "game/enemies/projectiles/BlastArea.h"
#include "game/hero/PlayerController.h"
#include "game/ui/PopupText.h"

namespace game {

using engine::runtime::Random;
using engine::runtime::Routine;
using engine::runtime::Time;
using engine::runtime::Vec2;

namespace {

constexpr float kLevelTolerance = 1.0f;  // |dy| under which the boss counts as level with the hero
constexpr int kBiteChance = 40;          // percent per frame, in bite range
constexpr int kLeapChance = 30;          // percent of the cooled long-range choices
constexpr float kJitter = 4.0f;          // the chase's horizontal aim wanders this far
constexpr float kRocketRise = 10.0f;
// The two times add up: a rocket lands 1.8 seconds after launch, and the hero has the last 0.8 of
// them to leave the marked spot.
constexpr float kRocketRiseTime = 1.0f;
constexpr float kRocketFallTime = 0.8f;
constexpr float kTalkSeconds = 3.0f;
// Zero-based, so the hero needs at least four children before this one can be used; IETalk falls
// back to the hero itself.
constexpr int kCameraChild = 3;  // the hero's camera anchor

// Strengths handed to ShakeCamera. The bite's value also serves the landing of the retreat.
constexpr int kShakeBite = 2;
constexpr int kShakeLeap = 4;
constexpr int kShakeEntrance = 6;
constexpr int kShakeRocket = 10;

// The Animator's triggers of this boss's states.
constexpr const char* kTriggers[] = {"Die", "Attack1", "Attack2", "Attack3", "Idle", "Run"};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life

void SpiderTrainController::OnAwake() {
  BossBase::OnAwake();
  cooldownAttack = Random::Range(minCooldownAttack, maxCooldownAttack);
  if (m_animator) {
    // OnAnimationEvent handles only the rig's events: the clip events call the methods directly.
    m_animator->RegisterEvent("Attack1", [this] { Attack1(); });
    m_animator->RegisterEvent("Attack3", [this] { Attack3(); });
    m_animator->RegisterEvent("Tele", [this] { Tele(); });
    m_animator->RegisterEvent("NotTakeDmg", [this] { NotTakeDmg(); });
    m_animator->RegisterEvent("CanTakeDmg", [this] { CanTakeDmg(); });
    m_animator->RegisterEvent("Fire_Rocket_1", [this] { Fire_Rocket_1(); });
    m_animator->RegisterEvent("Fire_Rocket_2", [this] { Fire_Rocket_2(); });
    m_animator->RegisterEvent("Fire_Rocket_3", [this] { Fire_Rocket_3(); });
    m_animator->RegisterEvent("Fire_Rocket_4", [this] { Fire_Rocket_4(); });
    m_animator->RegisterEvent("Explosion", [this] { Explosion(); });
    m_animator->RegisterEvent("DoSlowMotion", [this] { DoSlowMotion(); });
    m_animator->RegisterEvent("ExitAttackBoss", [this] { ExitAttackBoss(); });
  }
  // Accepts a launch point that was not assigned and gives null for it, which FireRocket checks
  // before playing.
  auto particlesOf = [](Transform* t) {
    return t ? t->gameObject().GetComponent<engine::render::ParticleSystem>() : nullptr;
  };
  parRock1 = particlesOf(trnRock1);
  parRock2 = particlesOf(trnRock2);
  parRock3 = particlesOf(trnRock3);
  parRock4 = particlesOf(trnRock4);
  vectorStart = Vec3(0, 0, 90);
  vectorEnd = Vec3(0, 0, -90);
  if (objTalk && !skeletonBoxChat) skeletonBoxChat = objTalk->GetComponent<engine::anim::SkeletonAnimation>();
  // A skeleton that is not valid is dropped here, so IETalk needs just a null test before it
  // animates the bubble.
  if (skeletonBoxChat && !skeletonBoxChat->valid()) skeletonBoxChat = nullptr;
  // Fills in hit boxes that were not assigned, looking at direct children and stopping once both
  // are known. An assigned box is kept, and among several children with the same index the first
  // wins.
  for (int i = 0; i < transform().childCount() && (!boxAttack1 || !boxAttack3); ++i) {
    GameObject& child = transform().GetChild(i)->gameObject();
    if (auto* box = child.GetComponent<SpiderTrainBoxAttack>()) {
      if (box->boxAttackIndex == BoxAttackIndex::BoxAttack1 && !boxAttack1) boxAttack1 = &child;
      if (box->boxAttackIndex == BoxAttackIndex::BoxAttack3 && !boxAttack3) boxAttack3 = &child;
    }
  }
}

void SpiderTrainController::OverrideEnable() {
  // Raised before anything else starts, so a rocket launched in an earlier activation finds a
  // different number when it lands.
  ++life_;
  // A boss that left through the retreat comes back with both flags still to be cleared; with
  // retreating_ left on, OnAnimationEvent would keep treating the entrance as a retreat.
  retreating_ = talking_ = false;
  BeginBossLife();
  isUsingAttack = false;
  timeElapsed = 0;
  ResetTriggers(kTriggers);
  for (GameObject* box : {boxAttack1, boxAttack3})
    if (box) box->SetActive(false);
  if (objTalk) objTalk->SetActive(false);
  if (objText) objText->SetActive(false);
  if (parShockWave) parShockWave->SetActive(false);
  StartCoroutine(IEEntrance("Appear", &spiderRoar, "Threaten"));
}

// ---------------------------------------------------------------------------------------------
// Fighting

void SpiderTrainController::OnUpdate() {
  // The entrance plays with the Animator off; the state driver starts with the fight.
  if (!FightFrame(isUsingAttack) || StepUnlessNewState()) return;
  const EnemyState next = nextEnemyState;
  // Compared before currentEnemyState is overwritten below. The sound marks the step from standing
  // or running into an attack, so one attack following another stays silent here.
  if ((currentEnemyState == EnemyState::Idle || currentEnemyState == EnemyState::Run) && IsAttack(next)) {
    PlaySound(moveToAtk);
  }
  currentEnemyState = next;
  switch (next) {
    case EnemyState::Idle:
      SwitchTrigger("Idle", kTriggers);
      break;
    case EnemyState::Run:
      SwitchTrigger("Run", kTriggers);
      break;
    case EnemyState::Attack1:
      // Raised with the trigger and lowered by the clip's ExitAttackBoss event. FightFrame reads
      // it at the top of each update.
      isUsingAttack = true;
      SwitchTrigger("Attack1", kTriggers);
      break;
    case EnemyState::Attack2:
      isUsingAttack = true;
      SwitchTrigger("Attack2", kTriggers);
      break;
    case EnemyState::Attack3:
      isUsingAttack = true;
      SwitchTrigger("Attack3", kTriggers);
      break;
    case EnemyState::Dead:
      isDead = true;
      SwitchTrigger("Die", kTriggers);
      break;
    default:
      break;
  }
}

// Steps towards the hero's point inside the band, then may pick an attack if the two are level.
// Leaving nextEnemyState alone means the chase goes on, which happens at distances from 3 up to 4
// and from 9 upwards.
void SpiderTrainController::EnterRun() {
  timeElapsed += Time::deltaTime();
  if (isDead || DeathPending()) return;
  Vec3 hero;
  if (!HeroPosition(hero)) return;
  const Vec3 t = ConvertPoint(hero);
  const Vec3 before = Position();
  // The x aim is rolled anew on each call, up to 4 units to either side, so the path wavers while
  // still tending towards the hero. The y aim is exact.
  Vec2 aim(t.x - before.x + Random::Range(-kJitter, kJitter), t.y - before.y);
  const float len = aim.Length();
  // Guards the division when the aim has practically no length; the boss then stays put for this
  // frame.
  if (len > 0.00001f)
    transform().SetPosition(Vec2(before.x, before.y) + aim / len * (speed * Time::deltaTime()));
  // Uses the hero's real height, not the clamped one, so a hero well above or below the band draws
  // no attack from here.
  if (std::fabs(hero.y - transform().position().y) >= kLevelTolerance) return;
  const float c = (before - t).Length();
  if (c < kBiteRange) {
    // The bite ignores the cooldown. A roll of 39 bites and a roll of 40 keeps chasing, with a new
    // roll on the next call.
    if (Random::Range(0, 100) < kBiteChance) nextEnemyState = EnemyState::Attack1;
  } else if (c >= kVolleyMin && c < kVolleyMax) {
    const int roll = Random::Range(0, 100);
    if (Cooled()) {
      // At distance 5 with the cooldown over, a roll of 12 gives the leap and a roll of 30 gives
      // the rockets. Before the cooldown is over the boss idles instead.
      nextEnemyState = roll < kLeapChance ? EnemyState::Attack3 : EnemyState::Attack2;
    } else {
      nextEnemyState = EnemyState::Idle;
    }
  }
}

// Picks the successor of the state passed in, by distance. After an attack, a hero 6 units away
// leads to Run and one 3.5 units away to Idle, and Idle at 3.5 leads to the bite. A dead boss, or
// one about to die, keeps its nextEnemyState so that a late call cannot replace the death.
void SpiderTrainController::ChangeNewState(EnemyState enemyState) {
  if (isDead || DeathPending()) return;
  const float d = DistanceToHero();
  switch (enemyState) {
    case EnemyState::Idle:
      nextEnemyState = d > kChaseRange ? EnemyState::Run : EnemyState::Attack1;
      break;
    case EnemyState::Run:
      if (d < kBiteRange) {
        nextEnemyState = EnemyState::Attack1;
      } else if (Cooled()) {
        nextEnemyState = Random::Range(0, 100) < kLeapChance ? EnemyState::Attack3 : EnemyState::Attack2;
      } else {
        nextEnemyState = EnemyState::Idle;
      }
      break;
    case EnemyState::Attack1:
    case EnemyState::Attack2:
    case EnemyState::Attack3:
      nextEnemyState = d > kChaseRange ? EnemyState::Run : EnemyState::Idle;
      break;
    default:
      break;
  }
}

void SpiderTrainController::ExitAttackBoss() {
  isUsingAttack = false;
}

// Limits the height alone, so a hero at y 2 is chased, leapt at and bombed at y 0.45 with x
// unchanged.
SpiderTrainController::Vec3 SpiderTrainController::ConvertPoint(Vec3 pos) {
  pos.y = std::clamp(pos.y, kBandBottom, kBandTop);
  return pos;
}

// ---------------------------------------------------------------------------------------------
// Attacks

void SpiderTrainController::Attack1() {
  ShakeCamera(kShakeBite);
  PlaySound(audioAttack);
  // The box is opened for hitWindow seconds, 0.15 by default, so the bite hurts at the moment it
  // closes and not during the wind-up.
  OpenHitBox(boxAttack1, hitWindow);
}

void SpiderTrainController::NotTakeDmg() {
  PlaySound(spiderJumpUp);
  // Pairs with CanTakeDmg, which restores the layer. A leap clip without the second event would
  // leave the boss unhittable.
  SetLayerEnemy(false);
}

void SpiderTrainController::Tele() {
  Vec3 hero;
  // With no hero to land on, the boss comes down where it took off and no warning is shown.
  if (!HeroPosition(hero)) return;
  const Vec3 t = ConvertPoint(hero);
  transform().SetPosition(Vec2(t.x, t.y));
  Pool("BossWarning", Vec2(t.x, t.y));
}

void SpiderTrainController::CanTakeDmg() {
  PlaySound(spiderJumpDown);
  // The landing sound plays either way, but a boss that died in the air must not return to the
  // layer where shots can hit it.
  if (!isDead) SetLayerEnemy(true);
}

void SpiderTrainController::Attack3() {
  ShakeCamera(kShakeLeap);
  PlaySound(audioAtk3Landing);
  Pool("SpiderHitAttack3", SkillPoint());
  OpenHitBox(boxAttack3, hitWindow);
}

void SpiderTrainController::Fire_Rocket_1() {
  FireRocket(1);
}
void SpiderTrainController::Fire_Rocket_2() {
  FireRocket(2);
}
void SpiderTrainController::Fire_Rocket_3() {
  FireRocket(3);
}
void SpiderTrainController::Fire_Rocket_4() {
  FireRocket(4);
}

// Sends one rocket up from the boss and brings it down near the hero through two chained tweens.
// The hero's place is read at the top of the rise, not at launch, so moving during the first
// second does not dodge it. Launch particles and sound come first and play even when the pool has
// no rocket to give.
void SpiderTrainController::FireRocket(int n) {
  if (n < 1 || n > 4) return;
  if (engine::render::ParticleSystem* p = LaunchParticles(n)) p->Play();
  PlaySound(audioAttack2);
  if (!ObjectPooling::THIS) return;
  GameObject* rocket = ObjectPooling::THIS->GetPooledObject("SpiderRocket");
  if (!rocket) return;
  static constexpr const char* kBones[] = {"rock1", "rock2", "rock3", "rock4"};
  // The check on n above keeps this index within 0 to 3. Both the bone name and the launch point
  // of the same number are passed on.
  const Vec2 from = AnchorPosition(kBones[n - 1], LaunchPoint(n));
  rocket->transform().SetPosition(from);
  rocket->transform().SetRotation(vectorStart.z);
  rocket->SetActive(true);
  ShakeCamera(kShakeRocket);
  // Copied into both callbacks, because life_ itself may have moved on by the time they run.
  const unsigned life = life_;
  Transform* rt = &rocket->transform();
  engine::tween::DOMoveY(*rt, from.y + kRocketRise, kRocketRiseTime)
      .SetEase(engine::tween::Ease::InSine)
      .OnComplete([this, rt, life] {
        Vec3 hero;
        // Without a hero, or after a new activation, the rocket is put away at the top, before any
        // mark is shown.
        if (!HeroPosition(hero) || life != life_) {
          rt->gameObject().SetActive(false);
          return;
        }
        const Vec2 off = Random::insideUnitCircle();
        // Scatters the target by up to 1 unit, then clamps it into the band so that the mark and
        // the blast stay on walkable ground.
        const Vec3 a = ConvertPoint(Vec3(hero.x + off.x, hero.y + off.y, 0));
        Pool("RocketWarning", Vec2(a.x, a.y));
        // Shifts the rocket sideways over the mark at its present height, which makes the fall
        // vertical. Risen from y -1 to 9 with a target at y -1.5, it drops 10.5 units in 0.8
        // seconds.
        rt->SetPosition(Vec2(a.x, rt->position().y));
        rt->SetRotation(vectorEnd.z);
        engine::tween::DOMove(*rt, Vec2(a.x, a.y), kRocketFallTime)
            .SetEase(engine::tween::Ease::Linear)
            .OnComplete([this, rt, life] {
              // A rocket of a boss that has left (or started a new life) lands without a blast.
              if (gameObject().activeInHierarchy() && life == life_) {
                ShakeCamera(kShakeRocket);
                PlaySound(audioAtk2Explosion);
                if (GameObject* blast = ObjectPooling::THIS
                                            ? ObjectPooling::THIS->GetPooledObject("SpiderRocketExplosion")
                                            : nullptr) {
                  blast->transform().SetPosition(rt->position());
                  blast->SetActive(true);
                  if (auto* area = blast->GetComponent<BlastArea>()) {
                    // Set on each use, since a pooled blast may have served before with other
                    // damage. A boss that is dead or retreating has isDead set, so its last
                    // rockets still explode for show but carry 0 damage.
                    area->SetDmg(isDead ? 0.0f : GetDmgSkill(static_cast<int>(BoxAttackIndex::BoxAttack2)));
                  }
                }
              }
              // Outside the test above, so the rocket is put away whether or not it exploded.
              rt->gameObject().SetActive(false);
            });
      });
}

// ---------------------------------------------------------------------------------------------
// Hits, death and the retreat

void SpiderTrainController::TakeDmg(float dmg, Vec3 /*dir*/, bool /*isPlayerBuller*/) {
  // A NaN taken from health would make the comparisons below false from then on, and the boss
  // could never die or retreat.
  if (isDead || !std::isfinite(dmg)) return;
  health -= dmg;
  const Vec3 pos = Position();
  ShowDmgPopup(dmg, pos);
  // Death is tested before the retreat. With maxHealth 1000, a hit of 150 at 600 leaves 450 and
  // starts the retreat, while a hit of 700 kills outright, even for the kind that retreats.
  if (health <= 0) {
    BossKilled(pos, &slowdownFactor, false);
    return;
  }
  ShowBossHealth();
  RememberHit();
  if (hurtFlashEffect) hurtFlashEffect->Flash();
  if (enemyID == CreepID::SpiderTrain && health <= maxHealth * kRetreatFraction) Retreat();
}

// Turns the fight into a scripted exit. isDead stops further damage and state choices, while
// retreating_ keeps the rig's events flowing. The Animator is switched off before the rig's own
// Attack3 animation starts, and that animation's events carry on through OnAnimationEvent up to
// the talk.
void SpiderTrainController::Retreat() {
  gameObject().SetLayer(kDefaultLayer);
  isDead = true;
  retreating_ = true;
  isUsingAttack = false;
  PlayBossMusic(false);
  if (GameManager::THIS && GameManager::THIS->objLockInteractive)
    GameManager::THIS->objLockInteractive->SetActive(true);
  if (PlayerController::THIS) PlayerController::THIS->LockMove();
  if (m_animator) m_animator->SetEnabled(false);
  if (auto* follower = engine::render::CameraFollower::Instance(); follower && trnFollowCamera) {
    follower->RemoveAllTargets();
    follower->AddTarget(trnFollowCamera, 1, 1, 0);
  }
  for (GameObject* box : {boxAttack1, boxAttack3})
    if (box) box->SetActive(false);
  if (skeletonAnimation) skeletonAnimation->animationState().SetAnimation(0, "Attack3", false);
}

void SpiderTrainController::OnAnimationEvent(std::string_view name) {
  // Must come before the isDead test below, because Retreat sets isDead too and these events would
  // otherwise be dropped.
  if (retreating_) {
    if (name == "Tele") {
      transform().SetPosition(Vec2(transform().position().x, kRetreatY));
    } else if (name == "Attack3") {
      ShakeCamera(kShakeBite);
      PlaySound(spiderJumpDown);
      Pool("SpiderHitAttack3", SkillPoint());
      // A repeated landing event must not start a second talk alongside the first.
      if (!talking_) StartCoroutine(IETalk());
    } else if (name == "NotTakeDmg") {
      PlaySound(spiderJumpUp);
    } else if (name == "ShockWave") {
      if (parShockWave) parShockWave->SetActive(true);
    } else if (name == "GoAway") {
      PlaySound(spiderJumpUp);
      if (PlayerController::THIS) PlayerController::THIS->isLockMove = false;
    }
    return;
  }
  if (isDead) return;
  if (name == "BossLanding") {
    ShakeCamera(kShakeEntrance);
    PlaySound(bossLanding);
    PlaySound(spiderJumpDown);
    Pool("SpiderHitAttack3", SkillPoint());
  } else if (name == "ShockWave") {
    RestartEffect(parShockWave);
  }
}

// Plays the farewell step by step, each wait holding back the next: roar, bubble opening, text for
// 3 seconds, bubble closing, departure. Then it reports the boss's end, returns the camera to the
// hero and finishes the chapter. A missing skeleton or bubble just skips its own steps.
Routine SpiderTrainController::IETalk() {
  talking_ = true;
  engine::anim::AnimationState* state = skeletonAnimation ? &skeletonAnimation->animationState() : nullptr;
  engine::anim::AnimationState* bubble = skeletonBoxChat ? &skeletonBoxChat->animationState() : nullptr;
  PlaySound(spiderRoar);
  if (state) co_await WaitComplete(state, state->SetAnimation(0, "Threaten", false));
  if (objTalk) objTalk->SetActive(true);
  if (bubble) {
    co_await WaitComplete(bubble, bubble->SetAnimation(0, "Start", false));
    // A looping animation, so it is started without waiting for an end.
    bubble->SetAnimation(0, "Idle", true);
  }
  if (objText) objText->SetActive(true);
  PlaySound(bossChatBox);
  if (state) state->SetAnimation(0, "Idle", true);
  co_await engine::runtime::WaitForSeconds{kTalkSeconds};
  if (objText) objText->SetActive(false);
  if (bubble) co_await WaitComplete(bubble, bubble->SetAnimation(0, "End", false));
  if (objTalk) objTalk->SetActive(false);
  if (state) co_await WaitComplete(state, state->SetAnimation(0, "GoAway", false));

  // Fetched after the last wait, so the pointers are those of the present moment and not of the
  // start of the talk.
  GameManager* gm = GameManager::THIS;
  PlayerController* hero = PlayerController::THIS;
  if (gm) gm->BossDie();
  if (auto* follower = engine::render::CameraFollower::Instance(); follower && hero) {
    follower->RemoveAllTargets();
    if (hero->transform().childCount() > kCameraChild) {
      follower->AddTarget(hero->transform().GetChild(kCameraChild), 1, 1, 0);
    } else {
      follower->AddTarget(&hero->transform(), 1, 1, 0);
    }
  }
  talking_ = false;
  if (IsTutorialLevel() && hero) {
    // The tutorial's hero walks up to the cage and speaks; the end of that counts the chapter.
    Vec2 at = hero->transform().position();
    // A cage at x 24 sends the hero to x 14. When there is no cage, the hero's own position stays
    // as the target.
    if (CagePoint(&at)) at.x -= kTalkLeftOfCage;
    hero->TalkShow(Vec3(at.x, at.y, 0));
  } else {
    if (gm) gm->CheckClearEnemey();
    if (hero && hero->m_animator) hero->m_animator->SetEnabled(true);
    // Lifts the lock that Retreat put up.
    if (gm && gm->objLockInteractive) gm->objLockInteractive->SetActive(false);
  }
  // Left to the end, after the camera and the hero have been handed over.
  gameObject().SetActive(false);
}

void SpiderTrainController::Explosion() {
  Pool("SpiderTrainExplosionDead", transform().position());
  ShakeCamera(kShakeDeath);
}

void SpiderTrainController::DoSlowMotion() {
  StartSlowMotion(&slowdownFactor);
}

// ---------------------------------------------------------------------------------------------
// Helpers

bool SpiderTrainController::IsTutorialLevel() {
  // Without a GameManager the answer is false, so IETalk takes the ordinary ending.
  return GameManager::THIS && GameManager::THIS->maxBigMapOpen == 0;
}

bool SpiderTrainController::CagePoint(Vec2* at) {
  auto* cage = GameObject::FindObjectOfType<CageRescueController>();
  // Leaves the caller's point untouched, which IETalk relies on for its fallback.
  if (!cage) return false;
  *at = cage->transform().position();
  return true;
}

// Gives null for a number outside 1 to 4 and for a point that was not assigned, so callers must
// accept null.
SpiderTrainController::Transform* SpiderTrainController::LaunchPoint(int n) const {
  switch (n) {
    case 1:
      return trnRock1;
    case 2:
      return trnRock2;
    case 3:
      return trnRock3;
    case 4:
      return trnRock4;
    default:
      return nullptr;
  }
}

engine::render::ParticleSystem* SpiderTrainController::LaunchParticles(int n) const {
  switch (n) {
    case 1:
      return parRock1;
    case 2:
      return parRock2;
    case 3:
      return parRock3;
    case 4:
      return parRock4;
    default:
      return nullptr;
  }
}

Vec2 SpiderTrainController::SkillPoint() const {
  return AnchorPosition("skill3", trnSkill3);
}

}  // namespace game
