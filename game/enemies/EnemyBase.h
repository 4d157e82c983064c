#pragma once
// What every enemy shares: stats from the enemy table scaled by the current chapter, the
// two-field state machine that drives the object's Animator through triggers, facing the hero,
// taking hits (popup, gauge, hurt flash, recoil) and dying (drops, off the "Enemy" layer).
// Concrete enemies override the virtual operations to add movement and attacks.
//
// States are requested by writing nextEnemyState; the per-frame driver (OnUpdate) applies the
// value present when it runs, firing the Animator triggers of the new state.
//
// Facing is the sign of the skeleton's horizontal scale: 1 faces left, -1 faces right (rigs of
// enemies are built facing left).
//
// Attack moments come from animation events, of the rig's animations (skeleton events) or of the
// Animator's states (clip events): both reach OnAnimationEvent by name.

#include <string>
#include <string_view>

#include "engine/physics/LayerMask.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Coroutine.h"
#include "engine/runtime/Math.h"
#include "game/core/CreepID.h"
#include "game/enemies/EnemyState.h"

namespace engine::anim {
class Animator;
class HurtFlashEffect;
class Skeleton;
class SkeletonAnimation;
class SkeletonGauge;
}  // namespace engine::anim
namespace engine::physics {
class Collider2D;
}

namespace game {

class EnemyBase : public engine::runtime::Component {
 public:
  // Fields in the order the design lists them.
  bool isHitting = false;
  bool isDead = false;
  CreepID enemyID = CreepID::JumboJosh;
  EnemyState currentEnemyState = EnemyState::Idle;
  EnemyState nextEnemyState = EnemyState::Idle;
  engine::anim::SkeletonAnimation* skeletonAnimation = nullptr;
  float speed = 0;
  float health = 0;
  float damage = 0;
  float maxHealth = 0;
  engine::anim::Animator* m_animator = nullptr;
  float cooldownAttack = 0.1f;
  float timeElapsed = 0;
  engine::anim::HurtFlashEffect* hurtFlashEffect = nullptr;
  engine::anim::SkeletonGauge* gauge = nullptr;
  engine::anim::Skeleton* skeletonGauge = nullptr;
  engine::runtime::Vec3 pointCircle;
  float timeNotChangeState = 2;
  float timeChangeState = 0;
  engine::physics::Collider2D* collider2DBox = nullptr;
  std::string audioHit;
  std::string audioAttack;
  std::string audioDie;
  float minCooldownAttack = 1;
  float maxCooldownAttack = 2;
  float recoilValue = 0.15f;
  engine::physics::LayerMask layerWallDefense;
  engine::runtime::CoroutineId corountineGauge;
  bool isHitAttack = false;
  // The body the hero's shots hit: a kinematic trigger box made when the enemy wakes, unless the
  // object already has a collider. Feet at the origin.
  engine::runtime::Vec2 bodySize{0.8f, 1.6f};
  engine::runtime::Vec2 bodyOffset{0, 0.8f};

  template <class V>
  void Visit(V& v) {
    v("enemyID", enemyID);
    v("timeNotChangeState", timeNotChangeState);
    v("cooldownAttack", cooldownAttack);
    v("audioHit", audioHit);
    v("audioAttack", audioAttack);
    v("audioDie", audioDie);
    v("minCooldownAttack", minCooldownAttack);
    v("maxCooldownAttack", maxCooldownAttack);
    v("recoilValue", recoilValue);
    v("layerWallDefense", layerWallDefense.value);
    v("bodySize", bodySize);
    v("bodyOffset", bodyOffset);
  }

  // Engine lifecycle: Awake runs OnAwake, OnEnable runs OverrideEnable, Update runs OnUpdate.
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  // Virtual operations, in slot order.
  virtual void OnAwake();
  virtual void OverrideEnable();
  virtual void OnUpdate();
  // dir: the hit's direction, any length; isPlayerBuller: the hero's shot (true) or an ally's.
  virtual void TakeDmg(float dmg, engine::runtime::Vec3 dir, bool isPlayerBuller);
  virtual void EnterRun();
  virtual void ChangeNewState(EnemyState enemyState);
  // The point with y clamped into the walkable band [-4, 1.1].
  virtual engine::runtime::Vec3 ConvertPoint(engine::runtime::Vec3 pos);
  virtual void UpdateIdle();
  virtual void ExitAttackBoss();
  virtual float GetDmgSkill(int boxIndex);
  virtual void Attack();

  void EnterSpawnEnemy();
  void ExitSpawnEnemy();
  // Shows the gauge for 2 s after the latest hit, then fades it out over about 1 s.
  void ShowHideGauge();
  // Stops the gauge fade, leaving its alpha as it is.
  void StopHurt();
  void CallExitHitting();

  // Facing as the sign of the skeleton's horizontal scale (kept on the enemy when it has none).
  float FacingX() const;
  void SetFacingX(float sign);
  // "Attack" calls Attack(); subclasses add their own events.
  virtual void OnAnimationEvent(std::string_view name);
  // The named bone of the enemy's rig in the world, or the fallback transform's position (or the
  // enemy's own) when there is no rig.
  engine::runtime::Vec2 AnchorPosition(std::string_view bone,
                                       const engine::runtime::Transform* fallback) const;

  static constexpr float kBandBottom = -4.0f;
  static constexpr float kBandTop = 1.1f;

 protected:
  // Steps 3 and 4 of the driver: applies a requested state (true when it did), otherwise
  // advances the idle/run toggle.
  bool StepStateMachine();
  // Fires the Animator triggers of a newly applied state.
  void ApplyStateTriggers(EnemyState state);
  // A killing hit has requested Dead and the driver has not applied it yet: decisions of the
  // running states must not overwrite it.
  bool DeathPending() const {
    return nextEnemyState == EnemyState::Dead && currentEnemyState != EnemyState::Dead;
  }
  void ResetAllTriggers();
  // Rebinds the Animator and evaluates it once, so it starts again from its entry state.
  void RestartAnimator();
  // Speed, health and damage from the enemy table, scaled by the chapter's factors.
  void TakeStatsFromTable();
  // The hero's position (z 0); false when there is no hero.
  bool HeroPosition(engine::runtime::Vec3& out) const;
  engine::runtime::Vec3 Position() const;
  float DistanceToHero() const;
  void FaceHero();
  void SetGaugeAlpha(float alpha);
  void PlaySound(const std::string& clip) const;
  // Moves towards target along the normalised x-y difference by speed x frame time.
  void MoveTowards(engine::runtime::Vec3 target);
  // The "Defense" fight mode of the current level.
  static bool IsDefenseMode();

 public:
  // What an enemy attack may hurt: the hero (tag "Player"), and in defense levels the defended
  // wall (a piece on the wall layer), whose damage the hero takes for it. A wall piece that is
  // hit flashes.
  static bool IsHeroSide(engine::runtime::GameObject& obj);

 protected:
  float facing_ = 1;  // facing of an enemy without a rig
  engine::anim::SkeletonAnimation* gaugeSkeleton_ = nullptr;
  float gaugeAlpha_ = 0;

 private:
  // The gauge child's skeleton is built in its own Awake, after this one's: taken once it is.
  void ResolveGauge();
  engine::runtime::Routine IEGaugeFade();
  engine::runtime::Routine IEExitHitting();
};

}  // namespace game
