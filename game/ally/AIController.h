#pragma once
// A caged ally. Shot free (Rescue) it mills around the hero, shoots the enemies in front of it
// in normal levels, and reacts to the hero's death, revive and win. In protect levels there is
// no cage to break: the first knock of its idle frees it, it joins the hero's list after 3 s
// and, when the level is cleared, walks to the exit gate, which finishes the level.
//
// The state logic runs from the animation-state behaviours (UpdateIdle, UpdateRun,
// UpdateAttack); the per-frame step only faces and applies the wanted state by name.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Coroutine.h"
#include "engine/runtime/Math.h"
#include "engine/tween/TweenHandle.h"
#include "game/ally/AllySounds.h"

namespace engine::anim {
class Animator;
class SkeletonAnimation;
class TrackEntry;
struct Event;
}  // namespace engine::anim
namespace engine::render {
class ParticleSystem;
}
namespace engine::runtime {
class GameObject;
class Transform;
}  // namespace engine::runtime

namespace game {

class Controller2D;

class AIController : public engine::runtime::Component {
 public:
  using Vec3 = engine::runtime::Vec3;
  using Transform = engine::runtime::Transform;

  int layerEnemy = 1 << 6;
  engine::anim::Animator* m_animator = nullptr;
  engine::anim::SkeletonAnimation* skeletonAnim = nullptr;
  bool isRecue = false;
  bool isScare = false;
  float delayTime = 0.133f;
  float timeElapsed = 0;
  int currentState = 0;  // an AIState
  int nextState = 0;     // an AIState
  float speed = 4;
  Transform* trnShootPoint = nullptr;
  engine::render::ParticleSystem* parShoot = nullptr;
  Controller2D* controller2D = nullptr;
  std::string gunBizon = AllySounds::kShot;
  std::string audioWin = AllySounds::kWin;
  std::string audioScare = AllySounds::kScare;
  std::string audioRun = AllySounds::kRun;
  engine::anim::SkeletonAnimation* cageSkeleton = nullptr;
  engine::audio::AudioSource audioSource;
  bool isWin = false;
  float timeChangeStateCage = 0;
  Vec3 boxCastRight{4, 0.5f, 0};
  Vec3 boxCastLeft{-4, 0.5f, 0};
  Vec3 boxCastSize{8, 0.5f, 0};
  float timeChangePoint = 1;
  Vec3 savePoint;
  float timeChangeStateIdle = 0;
  float radius = 2;

  // Speed of the ally's shots and how far their height drifts towards the muzzle's.
  static constexpr float kBulletSpeed = 20;
  static constexpr float kBulletHeightSpread = 0.2f;
  static constexpr float kBulletHeightSeconds = 0.6f;
  // Run points lie within this distance of the hero; closer than kArrive counts as reached.
  static constexpr float kRunRadius = 3.5f;
  static constexpr float kArrive = 0.2f;
  // The walk to the gate takes this many seconds per unit of distance.
  static constexpr float kGateSecondsPerUnit = 0.25f;
  // How far the ally flees after the hero's final death.
  static constexpr float kFleeDistance = 20;
  // Seconds before an ally of a protect level joins the hero's list.
  static constexpr float kProtectJoinSeconds = 3;

  template <class V>
  void Visit(V& v) {
    v("layerEnemy", layerEnemy);
    v("delayTime", delayTime);
    v("speed", speed);
    v("trnShootPoint", trnShootPoint);
    v("parShoot", parShoot);
    v("gunBizon", gunBizon);
    v("audioWin", audioWin);
    v("audioScare", audioScare);
    v("audioRun", audioRun);
    v("cageSkeleton", cageSkeleton);
    v("boxCastRight", boxCastRight);
    v("boxCastLeft", boxCastLeft);
    v("boxCastSize", boxCastSize);
    v("radius", radius);
  }

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Freed from the cage: to the scene root, running, in the hero's list.
  void Rescue();
  // Reactions to the hero.
  void ShowScare();
  void PlayerDead();
  void PlayerRevive();
  void GameWin();
  // Walks to the exit gate, then leaves and finishes the protect level.
  void GoToGate(Transform* trnPos);

  // The reactions, by name, for the hero to send to every ally in its list.
  enum class Reaction { Scare, PlayerDead, PlayerRevive, GameWin };
  static void React(const std::vector<engine::runtime::GameObject*>& allies, Reaction reaction);
  // Sends every ally in the list to the gate; returns how many went.
  static int SendToGate(const std::vector<engine::runtime::GameObject*>& allies, Transform* gate);

  // The state logic, called every frame by the state behaviours.
  void UpdateIdle();
  void UpdateRun();
  void UpdateAttack();

  void HandleAnimationEvent(engine::anim::TrackEntry& entry, const engine::anim::Event& e);

  // Facing is the sign of the skeleton's horizontal scale: 1 right, -1 left.
  bool IsFacingRight() const;
  void SetFacingRight(bool right);
  // The enemy nearest the ally within `radius` on `layerEnemy`, or none: of equal distances the
  // first the physics overlap query lists, counting only the first kMaxNearbyEnemies it lists.
  engine::runtime::GameObject* GetNearestEnemy() const;
  static constexpr std::size_t kMaxNearbyEnemies = 32;
  // Whether the box in front of the ally touches an enemy.
  bool EnemyInFront() const;
  // A point within kRunRadius of the hero, its height kept in the walkable band.
  Vec3 ChooseRunPoint() const;
  // One shot from the pool along the facing.
  void FireShot();
  // The state-machine state that shows `state` in this level's fight mode; empty for Hit.
  static const char* StateName(int state, bool normalMode);

 private:
  engine::runtime::Routine IEJoinHero();
  // GetNearestEnemy through Physics2D's overlap query and its capped result list.
  engine::runtime::GameObject* GetNearestEnemyByQuery() const;
  void ApplyState();
  void MoveToSavePoint(float dt);
  void JoinHeroList();
  void PlayOwn(const std::string& clip, bool loop);
  void PlayLoopOnSkeleton(const char* animation);
  bool NormalMode() const;
  bool ProtectMode() const;
  static int EnemiesAlive();

  engine::tween::TweenHandle moveTween_;
  int eventListener_ = -1;
  float facingWithoutSkeleton_ = 1;
  bool inHeroList_ = false;
};

}  // namespace game
