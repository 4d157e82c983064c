/*
 * Runs a melee boss as a state machine that keeps decisions apart from their effects. EnterRun,
 * ChangeNewState and TakeDmg request a state through nextEnemyState; OnUpdate later makes it the
 * current one, sets the flags and body shape and fires the Animator trigger. The clip events
 * registered in OnAwake land the blows through ShakeAtk1..3, and ExitAttackBoss ends a strike.
 * TakeDmg reads isUsingAttack and isDefense to choose between damage, stagger and sparks, so
 * OverrideEnable clears both before a new life starts.
 */
#include "game/enemies/bosses/BoxiBoxController.h"

#include <cmath>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HurtFlashEffect.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TrackEntry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/CameraFollower.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "game/core/GameManager.h"
#include "game/core/GameSounds.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/enemies/bosses/BoxiBoxAttack.h"
#include "game/hero/PlayerController.h"
#include "game/ui/PopupText.h"

namespace game {

using engine::runtime::Random;
using engine::runtime::Routine;
using engine::runtime::Time;

namespace {

constexpr float kJitter = 3.0f;    // the chase's horizontal aim wanders this far
constexpr int kHammerChance = 40;  // percent of the close blows that are the hammer
constexpr int kLeapChance = 5;     // percent per running frame at leap range (rolls 0..4)
constexpr int kStanceRoll = 99;    // the one roll in a hundred that shuts the crate
// Where on the shut crate a hit's sparks fly: its side towards the shot, about chest high.
constexpr float kSparkSide = 1.2f;
constexpr float kSparkLow = 0.6f;
constexpr float kSparkHigh = 1.7f;

constexpr int kShakeHammer = 0;
constexpr int kShakeSwing = 2;
constexpr int kShakeLeap = 2;
constexpr int kShakeLanding = 6;

// The Animator's triggers of this boss's states.
constexpr const char* kTriggers[] = {"Die",           "Hit",           "Attack1", "Attack2", "Attack3",
                                     "IdleToDefense", "DefenseToIdle", "Idle",    "Run"};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life

void BoxiBoxController::OnAwake() {
  // The two body shapes exist before the base looks for a collider, so it takes the open
  // crate's as the one shots hit and adds no box of its own.
  if (!GetComponent<engine::physics::Rigidbody2D>()) {
    // Kinematic, because EnterRun moves the boss by writing its position and physics forces must
    // not push it as well.
    auto* body = gameObject().AddComponent<engine::physics::Rigidbody2D>();
    body->SetBodyType(engine::physics::RigidbodyType2D::Kinematic);
    body->SetFreezeRotation(true);
  }
  colliderNormal = gameObject().AddComponent<engine::physics::CapsuleCollider2D>();
  colliderNormal->SetSize(bodySize);
  colliderNormal->SetOffset(bodyOffset);
  colliderNormal->SetIsTrigger(true);
  colliderDefense = gameObject().AddComponent<engine::physics::BoxCollider2D>();
  colliderDefense->SetSize(defenseSize);
  colliderDefense->SetOffset(defenseOffset);
  colliderDefense->SetIsTrigger(true);
  // Starts off, as the crate starts open; UseDefenseCollider swaps the two shapes from here on.
  colliderDefense->SetEnabled(false);
  BossBase::OnAwake();
  if (m_animator) {
    // OnAnimationEvent handles only the rig's events: the clip events call the methods directly.
    m_animator->RegisterEvent("ShakeAtk1", [this] { ShakeAtk1(); });
    m_animator->RegisterEvent("ShakeAtk2", [this] { ShakeAtk2(); });
    m_animator->RegisterEvent("ShakeAtk3", [this] { ShakeAtk3(); });
    m_animator->RegisterEvent("Explosion", [this] { Explosion(); });
    m_animator->RegisterEvent("DoSlowMotion", [this] { DoSlowMotion(); });
  }
  if (defenseSpark) parDefenseSpark = defenseSpark->GetComponent<engine::render::ParticleSystem>();
  for (int i = 0; i < transform().childCount(); ++i) {
    GameObject& child = transform().GetChild(i)->gameObject();
    auto* box = child.GetComponent<BoxiBoxAttack>();
    if (!box) continue;
    // An index other than BoxAttack1 or BoxAttack2 falls through to the third slot.
    GameObject** slot = box->boxAttackIndex == BoxAttackIndex::BoxAttack1   ? &boxAttack1
                        : box->boxAttackIndex == BoxAttackIndex::BoxAttack2 ? &boxAttack2
                                                                            : &boxAttack3;
    // A box already assigned stays, so among children with the same index the first one found
    // wins.
    if (!*slot) *slot = &child;
  }
}

void BoxiBoxController::OverrideEnable() {
  BeginBossLife();
  // A pooled boss may have left in its stance: a new life starts with the crate open.
  UseDefenseCollider(false);
  isUsingAttack = isDefense = false;
  ResetTriggers(kTriggers);
  // "Defense" is not in kTriggers, so ResetTriggers leaves it alone and it needs its own reset.
  if (m_animator) m_animator->ResetTrigger("Defense");
  CloseBoxes();
  for (GameObject* fx : {parShockWave, slamDust, crateBurst})
    if (fx) fx->SetActive(false);
  StartCoroutine(IEEntrance("Appear", &boxiRoar, "Threaten"));
}

// ---------------------------------------------------------------------------------------------
// Fighting

void BoxiBoxController::OnUpdate() {
  // The entrance plays with the Animator off; the state driver starts with the fight.
  if (!FightFrame(isUsingAttack) || StepUnlessNewState()) return;
  const EnemyState next = nextEnemyState;
  // Tests the state being left, so this must run before currentEnemyState is overwritten.
  if ((currentEnemyState == EnemyState::Idle || currentEnemyState == EnemyState::Run) && IsAttack(next)) {
    PlaySound(bossLanding);
  }
  currentEnemyState = next;
  switch (next) {
    case EnemyState::Idle:
      SwitchTrigger("Idle", kTriggers);
      break;
    case EnemyState::Run:
      SwitchTrigger("Run", kTriggers);
      break;
    case EnemyState::Hit:
      SwitchTrigger("Hit", kTriggers);
      break;
    case EnemyState::Attack1:
      // Stays set until ExitAttackBoss, DefenseToIdle or a new life clears it. Until then hits
      // neither stagger the boss nor shut the crate.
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
    case EnemyState::IdleToDefense:
      isDefense = true;
      UseDefenseCollider(true);
      PlaySound(audioIdleToDef);
      // A hit on the last stance may have left "Defense" set: it must not cut this one's curl.
      SwitchTrigger("IdleToDefense", kTriggers);
      if (m_animator) m_animator->ResetTrigger("Defense");
      break;
    case EnemyState::DefenseToIdle:
      isUsingAttack = false;
      isDefense = false;
      UseDefenseCollider(false);
      PlaySound(audioIdleToDef);
      SwitchTrigger("DefenseToIdle", kTriggers);
      break;
    case EnemyState::Dead:
      // With isDead set, OpenBox, OnAnimationEvent, TakeDmg and ChangeNewState do nothing more.
      // Explosion and DoSlowMotion do not test it, so the death clip's events still work.
      isDead = true;
      SwitchTrigger("Die", kTriggers);
      break;
    default:
      break;
  }
}

// Takes one chase step towards the hero, then may request a strike if that step left the boss
// level with it.
void BoxiBoxController::EnterRun() {
  if (isDead || DeathPending()) return;
  Vec3 hero;
  if (!HeroPosition(hero)) return;
  const Vec3 before = Position();
  // The jitter is drawn again on every call and touches x only, so the boss weaves sideways while
  // it closes in on the hero's row. With the hero 1 unit to the right and a jitter of -3, aim.x is
  // -2 and this step goes left.
  const Vec2 aim(hero.x - before.x + Random::Range(-kJitter, kJitter), hero.y - before.y);
  const float len = aim.Length();
  // Dividing by the length makes the step speed * deltaTime whatever the jitter; the test avoids
  // dividing by zero when the boss stands on its aim.
  if (len > 0.00001f)
    transform().SetPosition(Vec2(before.x, before.y) + aim / len * (speed * Time::deltaTime()));
  if (std::fabs(hero.y - transform().position().y) >= kLevelTolerance) return;
  // Measured from where the step began, while the level test above uses where it ended.
  const float c = (before - hero).Length();
  if (c < kCloseRange) {
    // Rolls 0..39 give the hammer and 40..99 the haymaker.
    nextEnemyState = Random::Range(0, 100) < kHammerChance ? EnemyState::Attack1 : EnemyState::Attack2;
  } else if (c < kLeapRange) {
    // Rolled anew on each call at this range; at 5 percent the leap takes 20 calls on average.
    if (Random::Range(0, 100) < kLeapChance) nextEnemyState = EnemyState::Attack3;
  }
}

// Picks what follows the given state from the distance to the hero. At exactly kCloseRange the
// strict comparisons decide: Idle leads to Attack1, Run to Idle, Hit to Run and a strike to Idle.
void BoxiBoxController::ChangeNewState(EnemyState enemyState) {
  if (isDead || DeathPending()) return;
  const float d = DistanceToHero();
  switch (enemyState) {
    case EnemyState::Idle:
      nextEnemyState = d > kCloseRange ? EnemyState::Run : EnemyState::Attack1;
      break;
    case EnemyState::Run:
      nextEnemyState = d < kCloseRange ? EnemyState::Attack1 : EnemyState::Idle;
      break;
    case EnemyState::Hit:
      // Counts the stagger as Idle, so that an Attack1 chosen below passes OnUpdate's Idle-or-Run
      // test and gets its starting sound.
      if (currentEnemyState == EnemyState::Hit) currentEnemyState = EnemyState::Idle;
      nextEnemyState = d < kCloseRange ? EnemyState::Attack1 : EnemyState::Run;
      break;
    case EnemyState::Attack1:
    case EnemyState::Attack2:
    case EnemyState::Attack3:
      // Next to the hero the boss idles first, and the Idle case then picks the next blow.
      nextEnemyState = d > kCloseRange ? EnemyState::Run : EnemyState::Idle;
      break;
    case EnemyState::IdleToDefense:
      nextEnemyState = EnemyState::DefenseToIdle;
      break;
    default:
      break;
  }
}

// Clears the flag only; the state that follows comes from ChangeNewState.
void BoxiBoxController::ExitAttackBoss() {
  isUsingAttack = false;
}

void BoxiBoxController::OnAnimationEvent(std::string_view name) {
  if (isDead) return;
  if (name == "BossLanding") {
    ShakeCamera(kShakeLanding);
    PlaySound(bossLanding);
    Pool("SpiderHitAttack3", transform().position());
  } else if (name == "ShockWave") {
    RestartEffect(parShockWave);
  }
}

// ---------------------------------------------------------------------------------------------
// Strikes

void BoxiBoxController::ShakeAtk1() {
  PlaySound(audioAttack);
  ShakeCamera(kShakeHammer);
  OpenBox(boxAttack1);
  // The dust takes its place from the hit box, so without a box there is none.
  if (boxAttack1) Replay(slamDust, boxAttack1->transform().position());
}

void BoxiBoxController::ShakeAtk2() {
  PlaySound(audioAttack2);
  ShakeCamera(kShakeSwing);
  OpenBox(boxAttack2);
}

void BoxiBoxController::ShakeAtk3() {
  PlaySound(audioAttack3);
  ShakeCamera(kShakeLeap);
  OpenBox(boxAttack3);
}

void BoxiBoxController::OpenBox(GameObject* box) {
  // A blow that lands after the killing hit does no harm.
  if (!isDead) OpenHitBox(box, hitWindow);
}

// Works from the box's rest position, so the answer holds before the box opens. With the boss at x
// 10, restX 1.5, FacingX -1 and no offset, the centre is at x 8.5. On false, centre and size are
// left untouched.
bool BoxiBoxController::StrikeBox(Vec2* centre, Vec2* size) const {
  if (!isUsingAttack || isDead) return false;
  GameObject* obj = currentEnemyState == EnemyState::Attack1   ? boxAttack1
                    : currentEnemyState == EnemyState::Attack2 ? boxAttack2
                    : currentEnemyState == EnemyState::Attack3 ? boxAttack3
                                                               : nullptr;
  const BoxiBoxAttack* box = obj ? obj->GetComponent<BoxiBoxAttack>() : nullptr;
  if (!box) return false;
  const Vec2 at = transform().position();
  *centre = Vec2(at.x + box->restX() * FacingX() + box->offset.x,
                 at.y + obj->transform().localPosition().y + box->offset.y);
  *size = box->size;
  return true;
}

void BoxiBoxController::Replay(GameObject* fx, Vec2 at) {
  if (!fx) return;
  // Switched off first so that switching it on is a real change even if the last run is still
  // showing; the move happens while it is hidden.
  fx->SetActive(false);
  fx->transform().SetPosition(at);
  fx->SetActive(true);
}

void BoxiBoxController::CloseBoxes() {
  for (GameObject* box : {boxAttack1, boxAttack2, boxAttack3})
    if (box) box->SetActive(false);
}

void BoxiBoxController::UseDefenseCollider(bool defense) {
  if (colliderNormal) colliderNormal->SetEnabled(!defense);
  if (colliderDefense) colliderDefense->SetEnabled(defense);
}

// ---------------------------------------------------------------------------------------------
// Hits and death

void BoxiBoxController::TakeDmg(float dmg, Vec3 dir, bool /*isPlayerBuller*/) {
  // A NaN taken from health would make every later health <= 0 test false, and the boss could no
  // longer die.
  if (isDead || !std::isfinite(dmg)) return;
  PlaySound(audioHit);
  timePlayHitSound = static_cast<float>(Time::time());
  engine::runtime::Log::Info("Health:", health, "_______DMG:", dmg);
  const Vec3 pos = Position();
  // The shut crate leaves health as it is, so no popup is shown either.
  if (isDefense) {
    PlaySound(audioDef);
    SparkOnCrate(dir);
  } else {
    health -= dmg;
    ShowDmgPopup(dmg, pos);
  }
  if (health <= 0) {
    // This boss's death cry sounds at the killing hit too, and its coins drop before the count.
    PlaySound(audioDie);
    BossKilled(pos, &slowdownFactor, true);
    // OpenBox only refuses new boxes after death; one already open must be closed here.
    CloseBoxes();
    // The reactions below may request Hit or IdleToDefense, which a killed boss must not do.
    return;
  }
  ShowBossHealth();
  // Only a hit that finds isHitting set can shut the crate; one that finds it clear may stagger
  // the boss instead.
  if (isHitting) {
    if (isDefense) {
      if (m_animator) m_animator->SetTrigger("Defense");
    } else if (Random::Range(0, 100) == kStanceRoll && !isUsingAttack) {
      // One such hit in a hundred gets here, so 50 of them outside a strike shut the crate with a
      // chance of about 40 percent.
      nextEnemyState = EnemyState::IdleToDefense;
      isUsingAttack = false;
    }
  } else {
    RememberHit();
    if (isDefense) return;
    // A strike under way is not interrupted, though the hit still flashes below.
    if (!isUsingAttack) nextEnemyState = EnemyState::Hit;
  }
  if (!isDefense && hurtFlashEffect) hurtFlashEffect->Flash();
}

// A shot with dir.x 5 puts the sparks at local x -1.2. One with no sideways motion has no side of
// its own, so the sign of FacingX decides.
void BoxiBoxController::SparkOnCrate(Vec3 dir) {
  if (!parDefenseSpark) return;
  // The shot flew along dir, so it struck the side it came from.
  const float side = dir.x > 0 ? -1.0f : dir.x < 0 ? 1.0f : FacingX() > 0 ? -1.0f : 1.0f;
  parDefenseSpark->transform().SetLocalPosition(
      Vec2(side * kSparkSide, Random::Range(kSparkLow, kSparkHigh)));
  parDefenseSpark->Emit(6);
}

void BoxiBoxController::Explosion() {
  PlaySound(audioExplosion);
  // In the middle of the crate, which is what blows apart, rather than at its feet.
  Pool("EffectRocket", transform().position() + bodyOffset);
  Replay(crateBurst, transform().position() + bodyOffset);
  ShakeCamera(kShakeDeath);
}

// Hands over the same slowdownFactor that TakeDmg gives BossKilled.
void BoxiBoxController::DoSlowMotion() {
  StartSlowMotion(&slowdownFactor);
}

}  // namespace game
