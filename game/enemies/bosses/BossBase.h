#pragma once
// What every boss does the same way on top of the creeps' base: the entrance played with the
// Animator off, the trigger switch of its states, the boss bar and the boss music, the damage
// popup, the memory of a recent hit, the hit boxes opened for a moment, the kill (coins, the
// game's count, the death's slow motion) and a few small helpers. The bosses keep their own
// fields and clip events; what they do differently (clips, sounds, orders) they pass in.

#include <span>
#include <string>

#include "engine/runtime/Coroutine.h"
#include "engine/runtime/Math.h"
#include "game/enemies/EnemyBase.h"

namespace engine::anim {
class AnimationState;
class TrackEntry;
}  // namespace engine::anim
namespace engine::runtime {
class GameObject;
}

namespace game {

class BossBase : public EnemyBase {
 public:
  using Vec2 = engine::runtime::Vec2;
  using Vec3 = engine::runtime::Vec3;
  using GameObject = engine::runtime::GameObject;

  // The creeps' attack events off (a boss's clip events call its own methods) and no small
  // gauge: a boss's health is on the boss bar.
  void OnAwake() override;
  // Ending with the object must not leave the game slowed by the death's slow motion.
  void OnDisable() override;

  // The entrance is over and the Animator drives the fight.
  bool isFighting() const { return fighting_; }

 protected:
  static constexpr int kDefaultLayer = 0;
  static constexpr int kShakeDeath = 7;

  // Waits until the entry has played through (or track 0 moved on to something else).
  static engine::runtime::Routine WaitComplete(engine::anim::AnimationState* state,
                                               engine::anim::TrackEntry* entry);
  static bool IsAttack(EnemyState s);

  // The start of every life: not hittable, boss music, Idle, the table's stats on the boss bar,
  // no hit or death left over, and the entrance not yet played.
  void BeginBossLife();
  // The entrance: the Animator off and the boss facing the hero, clip `first`, then the `roar`
  // sound and clip `second` when given; then hittable, fighting, the Animator on.
  engine::runtime::Routine IEEntrance(const char* first, const std::string* roar, const char* second);

  // The head of a fighting frame: false while there is no hero, the boss is dead or its
  // entrance runs; otherwise it turns to the hero unless `usingAttack`.
  bool FightFrame(bool usingAttack);
  // Steps the state driver when no new state was asked for (true); otherwise starts the new
  // state's clock and leaves the switch to the caller (false).
  bool StepUnlessNewState();
  // Sets trigger `on` and resets the others of `all`.
  void SwitchTrigger(const char* on, std::span<const char* const> all);
  void ResetTriggers(std::span<const char* const> all);

  // The boss theme, or back to the level's music.
  void PlayBossMusic(bool boss) const;
  void ShowBossHealth() const;
  void ShowDmgPopup(float dmg, Vec3 at) const;
  // A hit marks the boss hit for a while (the Animator's hit behaviour reads it).
  void RememberHit();
  // The kill: music back, the death's slow motion (step read from `slowdownFactor` when it
  // starts), the game told (coins before or after the boss count), Dead requested, shots pass.
  void BossKilled(Vec3 at, const float* slowdownFactor, bool coinsFirst);
  // Starts (again) the death's slow motion; `slowdownFactor` is the boss's field, read when the
  // slowing begins.
  void StartSlowMotion(const float* slowdownFactor);

  // Opens a hit box for `window` seconds.
  void OpenHitBox(GameObject* box, float window);
  // Switches an effect off and on, so it plays from its start.
  static void RestartEffect(GameObject* fx);
  void ShakeCamera(int preset) const;
  void SetLayerEnemy(bool hittable);
  // A pooled object placed at `at` and switched on; null when the pool has none.
  GameObject* Pool(const char* name, Vec2 at) const;

 private:
  engine::runtime::Routine IEHitMemory();
  engine::runtime::Routine IECloseBox(GameObject* box, float window);
  engine::runtime::Routine IESlowMotion(const float* slowdownFactor);

  bool fighting_ = false;
  engine::runtime::CoroutineId slowMotion_;
};

}  // namespace game
