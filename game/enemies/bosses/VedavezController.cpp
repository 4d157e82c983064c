/*
 * Runs a boss that wanders around the hero and chooses between three attacks. EnterRun walks
 * towards savePoint and asks GetStateAttack for the next state, and OnUpdate makes that state
 * current and sets its trigger. Clip events then do the work: the laser events share posShoot, so
 * a point event has to come before the laser that uses it, while each drop takes its own aim and
 * the beam is left to skill3Vevedor. The rig's events show and hide the charge and the aim. life_
 * keeps drops of an earlier activation from exploding in a later one.
 */
#include "game/enemies/bosses/VedavezController.h"

#include <cmath>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HurtFlashEffect.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TrackEntry.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/CameraFollower.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/enemies/bosses/LaserShoot.h"
#include "game/enemies/bosses/RocketWarning.h"
#include "game/enemies/bosses/Skill3Vevedor.h"
#include "game/enemies/projectiles/BlastArea.h"
#include "game/hero/PlayerController.h"
#include "game/ui/PopupText.h"

namespace game {

using engine::runtime::Random;
using engine::runtime::Routine;
using engine::runtime::Time;

namespace {

constexpr float kLevelNear = 0.5f;  // |dy| under which all three attacks are open up close
constexpr float kLevelFar = 1.5f;   // |dy| under which the beam is open at range
constexpr int kFirstPoint = 32;     // n <= 32: the lasers (level, near)
constexpr int kSecondPoint = 65;    // n <= 65: the drops (level, near)
constexpr int kHalf = 50;
// Upper bounds on one roll: 19 idles, 20 to 89 run, and 90 or more hops.
constexpr int kIdleAfter = 20;  // after an attack or a hop: idle, run or hop
constexpr int kRunAfter = 90;
// Reach of the random wander offsets: around the boss itself when the hero is close, otherwise
// around the hero, wider in x than in y.
constexpr float kWanderSelf = 2.0f;
constexpr float kWanderHeroX = 5.0f;
constexpr float kWanderHeroY = 1.5f;
constexpr float kAimJitter = 0.5f;
constexpr float kLaserScale = 0.25f;  // a beam is 4 units long at length scale 1
// The Animator's clip fires each laser this long after its aim was marked (see the generator).
constexpr float kLaserLead = 0.7f;
// The blasts' triggers sit at the middle of a hero standing on the mark (their drawings hang
// down to the mark), so the reach is as deep below the mark as above it.
constexpr float kBlastRise = 0.7f;

constexpr int kShakeDrop = 14;
constexpr int kShakeBeam = 15;

// The Animator's triggers of this boss's states.
constexpr const char* kTriggers[] = {"Die", "Attack1", "Attack2", "Attack3", "Idle", "Run", "Jump"};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life

void VedavezController::OnAwake() {
  BossBase::OnAwake();
  cooldownAttack = Random::Range(minCooldownAttack, maxCooldownAttack);
  if (m_animator) {
    // The boss's clip events call its methods directly; OnAnimationEvent keeps the rig's events.
    m_animator->RegisterEvent("Attack1Point1", [this] { Attack1Point1(); });
    m_animator->RegisterEvent("Attack1Blue", [this] { Attack1Blue(); });
    m_animator->RegisterEvent("Attack1Point2", [this] { Attack1Point2(); });
    m_animator->RegisterEvent("Attack1Red", [this] { Attack1Red(); });
    m_animator->RegisterEvent("Ground_Crack1", [this] { Ground_Crack1(); });
    m_animator->RegisterEvent("Ground_Crack2", [this] { Ground_Crack2(); });
    m_animator->RegisterEvent("Ground_Crack3", [this] { Ground_Crack3(); });
    m_animator->RegisterEvent("Attack3", [this] { Attack3(); });
    m_animator->RegisterEvent("Explosion", [this] { Explosion(); });
    m_animator->RegisterEvent("DoSlowMotion", [this] { DoSlowMotion(); });
    m_animator->RegisterEvent("ExitAttackBoss", [this] { ExitAttackBoss(); });
  }
  GameObject* grounds[] = {objGround1, objGround2, objGround3};
  // Saved once because ShowGround overwrites the local x with a mirrored value. A missing object
  // gets 0, which goes unused since ShowGround returns early for it.
  for (int i = 0; i < 3; ++i) groundRestX_[i] = grounds[i] ? grounds[i]->transform().localPosition().x : 0;
}

void VedavezController::OverrideEnable() {
  // Drops still falling from an earlier activation hold the old number and so land without a
  // blast.
  ++life_;
  BeginBossLife();
  isUsingAttack = false;
  timeElapsed = 0;
  timeChangePoint = timeDelayChangePoint;  // a wander target at the first running frame
  ResetTriggers(kTriggers);
  // These may still be showing from a life that was cut short in the middle of an attack, so they
  // are hidden before the entrance.
  for (GameObject* obj :
       {objLaserBlue, objLaserRed, objGround1, objGround2, objGround3, objLaserHit, objSkill3LaserHit}) {
    if (obj) obj->SetActive(false);
  }
  if (skill3Vevedor) skill3Vevedor->Stop();
  StartCoroutine(IEEntrance("Spawn", nullptr, nullptr));
}

// ---------------------------------------------------------------------------------------------
// Fighting

void VedavezController::OnUpdate() {
  if (!FightFrame(isUsingAttack)) return;
  // The charge follows the mouth of the boss as it now faces.
  if (objLaserHit && objLaserHit->activeSelf()) PlaceCharge();
  // Returns on frames without a new state, which is why the charge is moved before it and not
  // after.
  if (StepUnlessNewState()) return;
  const EnemyState next = nextEnemyState;
  currentEnemyState = next;
  // The three attacks share the flag and the voice. Jump is not among the states that set the flag
  // here.
  if (IsAttack(next)) {
    isUsingAttack = true;
    PlaySound(audioBossTalk);
  }
  switch (next) {
    case EnemyState::Idle:
      SwitchTrigger("Idle", kTriggers);
      break;
    case EnemyState::Run:
      SwitchTrigger("Run", kTriggers);
      break;
    case EnemyState::Attack1:
      SwitchTrigger("Attack1", kTriggers);
      break;
    case EnemyState::Attack2:
      SwitchTrigger("Attack2", kTriggers);
      break;
    case EnemyState::Attack3:
      SwitchTrigger("Attack3", kTriggers);
      break;
    case EnemyState::Jump:
      SwitchTrigger("Jump", kTriggers);
      break;
    case EnemyState::Dead:
      isDead = true;
      SwitchTrigger("Die", kTriggers);
      break;
    default:
      break;
  }
}

// Answers with an attack when the cooldown is over and the hero is in reach, otherwise with Run.
// Up close and nearly level all three are possible; up close at another height the beam is left
// out; farther off the lasers are left out.
EnemyState VedavezController::GetStateAttack() {
  if (!Cooled()) return EnemyState::Run;
  Vec3 hero;
  if (!HeroPosition(hero)) return EnemyState::Run;
  const Vec3 me = Position();
  const float d = (hero - me).Length();
  const float h = std::fabs(hero.y - me.y);
  if (d <= kNearRange) {
    // Choosing an attack restarts the cooldown. The answers that lead to Run leave the gathered
    // time as it is, so an attack can follow as soon as the hero comes into reach.
    timeElapsed = 0;
    const int n = Random::Range(0, 100);
    if (h < kLevelNear) {
      // When level, a roll of 32 gives the lasers, 33 to 65 the drops and 66 upwards the beam.
      // With a height difference of 1, a roll of 40 gives the lasers instead, through the even
      // split below.
      if (n <= kFirstPoint) return EnemyState::Attack1;
      return n <= kSecondPoint ? EnemyState::Attack2 : EnemyState::Attack3;
    }
    return n < kHalf ? EnemyState::Attack1 : EnemyState::Attack2;
  }
  if (d <= kFarRange) {
    timeElapsed = 0;
    // The drops fall on the hero at whatever height, so they are the choice when the hero is too
    // far above or below for the beam.
    if (h >= kLevelFar) return EnemyState::Attack2;
    return Random::Range(0, 100) < kHalf ? EnemyState::Attack2 : EnemyState::Attack3;
  }
  return EnemyState::Run;
}

void VedavezController::EnterRun() {
  timeElapsed += Time::deltaTime();
  timeChangePoint += Time::deltaTime();
  if (isDead || DeathPending()) return;
  Vec3 hero;
  if (!HeroPosition(hero)) return;
  const Vec3 me = Position();
  // The target is held until the delay has passed, so the boss walks in stretches and does not
  // change its mind each frame. OverrideEnable fills the timer, which makes the first pass choose
  // a target at once.
  if (timeChangePoint >= timeDelayChangePoint) {
    timeChangePoint = 0;
    Vec3 target =
        (hero - me).Length() < kWanderClose
            ? me + Vec3(Random::Range(-kWanderSelf, kWanderSelf), Random::Range(-kWanderSelf, kWanderSelf), 0)
            : hero + Vec3(Random::Range(-kWanderHeroX, kWanderHeroX),
                          Random::Range(-kWanderHeroY, kWanderHeroY), 0);
    savePoint = ConvertPoint(target);
    // A second limit after the band's clamp: the boss itself stops at kStandTop even when the
    // chosen point lies higher.
    savePoint.y = std::min(savePoint.y, kStandTop);
  }
  // The band's clamp applied to the difference, as the designers had it: a step up is slow.
  Vec2 dir(savePoint.x - me.x, std::clamp(savePoint.y - me.y, kBandBottom, kBandTop));
  const float len = dir.Length();
  // Close to the target the direction becomes zero, which avoids dividing by a tiny length.
  dir = len < 0.00001f ? Vec2() : dir / len;
  transform().SetPosition(Vec2(me.x, me.y) + dir * (speed * Time::deltaTime()));
  // Asked after the step on each running frame, so an attack can break off the walk before
  // savePoint is reached.
  nextEnemyState = GetStateAttack();
}

void VedavezController::ChangeNewState(EnemyState enemyState) {
  if (isDead || DeathPending()) return;
  switch (enemyState) {
    case EnemyState::Idle:
    case EnemyState::Run:
      // GetStateAttack does not answer Idle, so an idle boss moves on to a run or an attack.
      nextEnemyState = GetStateAttack();
      break;
    case EnemyState::Attack1:
    case EnemyState::Attack2:
    case EnemyState::Attack3:
    case EnemyState::Jump: {
      // One roll decides what follows an attack or a hop. No attack comes directly from here, but
      // a hop may follow a hop.
      const int n = Random::Range(0, 100);
      nextEnemyState = n < kIdleAfter ? EnemyState::Idle : n < kRunAfter ? EnemyState::Run : EnemyState::Jump;
      break;
    }
    default:
      break;
  }
}

void VedavezController::ExitAttackBoss() {
  isUsingAttack = false;
}

VedavezController::Vec3 VedavezController::ConvertPoint(Vec3 pos) {
  pos.y = std::clamp(pos.y, kBandBottom, kBandTop);
  return pos;
}

// ---------------------------------------------------------------------------------------------
// Attack1: the twin lasers

void VedavezController::Attack1Point1() {
  Vec3 hero;
  if (!HeroPosition(hero)) return;
  // Stores the hero's place at this moment as the shared aim. The laser that follows goes to this
  // point and not to the hero, who has the lead time to walk off it. If there is no hero, the
  // former aim stays.
  posShoot = hero;
  if (GameObject* mark =
          ObjectPooling::THIS ? ObjectPooling::THIS->GetPooledObject("RocketWarning") : nullptr) {
    // Given before the mark is switched on, so that it starts with the right lead.
    if (auto* warning = mark->GetComponent<RocketWarning>()) warning->SetLead(kLaserLead);
    mark->transform().SetPosition(Vec2(posShoot.x, posShoot.y));
    mark->SetActive(true);
  }
}

void VedavezController::Attack1Point2() {
  // Shifts the stored aim by up to 0.5 units without looking at the hero again, so the second
  // laser lands close to the first.
  const Vec2 off = Random::insideUnitCircle() * kAimJitter;
  posShoot.x += off.x;
  posShoot.y += off.y;
  if (GameObject* mark =
          ObjectPooling::THIS ? ObjectPooling::THIS->GetPooledObject("RocketWarning") : nullptr) {
    if (auto* warning = mark->GetComponent<RocketWarning>()) warning->SetLead(kLaserLead);
    mark->transform().SetPosition(Vec2(posShoot.x, posShoot.y));
    mark->SetActive(true);
  }
}

void VedavezController::Attack1Blue() {
  FireLaser(trnBlue, "blue", objLaserBlue);
}

void VedavezController::Attack1Red() {
  FireLaser(trnRed, "red", objLaserRed);
}

// Stretches one beam from the muzzle to posShoot and sets off the blast there. From (0, 0) to (3,
// 4) the length is 5, the direction (0.6, 0.8), the rotation about 53 degrees and the length scale
// 1.25.
void VedavezController::FireLaser(Transform* muzzle, std::string_view bone, GameObject* beam) {
  PlaySound(audioLaser2);
  const Vec2 from = AnchorPosition(bone, muzzle);
  const Vec2 to(posShoot.x, posShoot.y);
  const Vec2 d = to - from;
  const float len = d.Length();
  // With the muzzle right on the aim the direction is zero, and atan2 of two zeros gives a
  // rotation of 0.
  const Vec2 u = len < 0.00001f ? Vec2() : d / len;
  if (beam) {
    beam->transform().SetPosition(from);
    beam->transform().SetRotation(std::atan2(u.y, u.x) * engine::runtime::kRad2Deg);
    beam->SetActive(true);
    if (auto* laser = beam->GetComponent<LaserShoot>()) laser->LaserShot(len * kLaserScale);
  }
  // Outside the beam's test, so the hit takes place even when no beam object is assigned.
  Blast("VevedorAttack1Effect", to, GetDmgSkill(static_cast<int>(BoxAttackIndex::BoxAttack1)));
}

// ---------------------------------------------------------------------------------------------
// Attack2: the drops

void VedavezController::Ground_Crack1() {
  Drop(1);
}
void VedavezController::Ground_Crack2() {
  Drop(2);
}
void VedavezController::Ground_Crack3() {
  Drop(3);
}

// Lets one projectile fall on the spot where the hero stands now, give or take 0.5 units. The
// shake, the sound and the ground effect belong to the boss and come first, so they show even
// without a hero. The check on n also protects the array index in ShowGround.
void VedavezController::Drop(int n) {
  if (n < 1 || n > 3) return;
  ShakeCamera(kShakeDrop);
  PlaySound(audioImpact);
  ShowGround(n);
  Vec3 hero;
  if (!HeroPosition(hero) || !ObjectPooling::THIS) return;
  const Vec2 off = Random::insideUnitCircle() * kAimJitter;
  const Vec2 p(hero.x + off.x, hero.y + off.y);
  if (GameObject* mark = ObjectPooling::THIS->GetPooledObject("RocketWarning")) {
    // The lead equals the fall time used by the tween below, so the mark runs for as long as the
    // drop is in the air. Change the two together.
    if (auto* warning = mark->GetComponent<RocketWarning>()) warning->SetLead(kDropTime);
    mark->transform().SetPosition(p);
    mark->SetActive(true);
  }
  GameObject* bullet = ObjectPooling::THIS->GetPooledObject("VevedorAttack2Bullet");
  if (!bullet) return;
  // Starts straight above the mark, which makes the fall vertical.
  bullet->transform().SetPosition(Vec2(p.x, p.y + kDropHeight));
  bullet->SetActive(true);
  Pool("VevedorSmokeSkill2", Vec2(p.x, kSmokeY));
  const unsigned life = life_;
  Transform* bt = &bullet->transform();
  engine::tween::DOMove(*bt, p, kDropTime)
      .SetEase(engine::tween::Ease::Linear)
      .OnComplete([this, bt, life, p, n] {
        // A drop of a boss that has left (or started a new life) lands without a blast.
        if (gameObject().activeInHierarchy() && life == life_) {
          PlaySound(n == 1 ? groundCrack1 : n == 2 ? groundCrack2 : groundCrack3);
          // Uses the copied p, so the blast appears on the mark wherever the hero has gone since.
          // A boss that died during the fall gives it 0 damage.
          Blast("VevedorAttack2Effect", p,
                isDead ? 0.0f : GetDmgSkill(static_cast<int>(BoxAttackIndex::BoxAttack2)));
        }
        // Runs whether or not there was a blast, so the projectile does not stay on the ground.
        bt->gameObject().SetActive(false);
      });
}

void VedavezController::ShowGround(int n) {
  GameObject* grounds[] = {objGround1, objGround2, objGround3};
  GameObject* g = grounds[n - 1];
  if (!g) return;
  // Built in front of a boss facing left; mirrored with its facing.
  const Vec2 at = g->transform().localPosition();
  // Switched off and on again so that an effect still showing from an earlier drop starts afresh
  // at the new place.
  g->SetActive(false);
  // Computed from the saved rest x and not from the current one, which may already be mirrored. A
  // rest of -2 with FacingX -1 gives 2 however often it is repeated.
  g->transform().SetLocalPosition(Vec2(groundRestX_[n - 1] * FacingX(), at.y));
  g->SetActive(true);
}

// ---------------------------------------------------------------------------------------------
// Attack3: the beam

void VedavezController::Attack3() {
  ShakeCamera(kShakeBeam);
  PlaySound(audioAtk3);
  // The damage is looked up at the moment of firing and handed over with the shot.
  if (skill3Vevedor) skill3Vevedor->Shoot(GetDmgSkill(static_cast<int>(BoxAttackIndex::BoxAttack3)));
}

// Showing the charge is refused once the boss is dead, but the hiding events are still obeyed, so
// an effect cannot be left on by a death in the middle of the clip.
void VedavezController::OnAnimationEvent(std::string_view name) {
  if (name == "EffectSpawn") {
    if (isDead) return;
    if (objLaserHit) {
      objLaserHit->SetActive(true);
      // Placed at once, since the next OnUpdate would otherwise be the first to bring it to the
      // mouth.
      PlaceCharge();
    }
    if (skill3Vevedor) skill3Vevedor->ShowAim(true);
  } else if (name == "EffectHide") {
    if (objLaserHit) objLaserHit->SetActive(false);
    if (skill3Vevedor) skill3Vevedor->ShowAim(false);
  } else if (name == "Effect2Spawn") {
    PlaySound(audioSpawn);
    if (objSkill3LaserHit) objSkill3LaserHit->SetActive(true);
  } else if (name == "Effect2Hide") {
    if (objSkill3LaserHit) objSkill3LaserHit->SetActive(false);
  }
}

void VedavezController::PlaceCharge() {
  // Does not test objLaserHit; both callers check it first.
  objLaserHit->transform().SetPosition(AnchorPosition("mouth", nullptr));
}

// ---------------------------------------------------------------------------------------------
// Hits and death

void VedavezController::TakeDmg(float dmg, Vec3 /*dir*/, bool /*isPlayerBuller*/) {
  // Rejects infinite and NaN damage before it can reach health, where NaN would make the death
  // test below fail for good.
  if (isDead || !std::isfinite(dmg)) return;
  // The parts go to the log as they are, so nothing is formatted while the log is off.
  engine::runtime::Log::Info("Health:", health, "_______DMG:", dmg);
  health -= dmg;
  const Vec3 pos = Position();
  ShowDmgPopup(dmg, pos);
  if (health <= 0) {
    // Given the address of slowdownFactor, the same one that DoSlowMotion passes on.
    BossKilled(pos, &slowdownFactor, false);
    // A dead boss's beam and charge go out with it.
    if (skill3Vevedor) skill3Vevedor->Stop();
    if (skill3Vevedor) skill3Vevedor->ShowAim(false);
    if (objLaserHit) objLaserHit->SetActive(false);
    return;
  }
  ShowBossHealth();
  RememberHit();
  if (hurtFlashEffect) hurtFlashEffect->Flash();
}

void VedavezController::Explosion() {
  Pool("SpiderTrainExplosionDead", transform().position());
  ShakeCamera(kShakeDeath);
}

void VedavezController::DoSlowMotion() {
  StartSlowMotion(&slowdownFactor);
}

// ---------------------------------------------------------------------------------------------
// Helpers

void VedavezController::Blast(const char* name, Vec2 at, float dmg) const {
  // Raises the blast above the point it is given, so callers pass the mark itself: a mark at y -1
  // puts the blast at -0.3. Nothing happens when the pool has none to give.
  if (GameObject* blast = Pool(name, Vec2(at.x, at.y + kBlastRise))) {
    if (auto* area = blast->GetComponent<BlastArea>()) area->SetDmg(dmg);
  }
}

}  // namespace game
