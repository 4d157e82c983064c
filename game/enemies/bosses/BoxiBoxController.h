#pragma once
// The box monster, boss of the kind BoxiBoo: an iron-bound crate on stubby legs with two huge
// fists, a melee brawler with no cooldown between its blows.
//
// It drops in (not hittable, its Animator off), roars, then walks at the hero and, once level
// with it, strikes: a two-fisted hammer blow or a haymaker when close, a leap whose landing
// sends a wave along the ground when a few steps away. Each strike winds up visibly before its
// hit box opens at the moment the clip event (ShakeAtk1..3) lands it. A burst of hits may make
// it shut itself into its crate for up to a second: hits on the shut crate spark and clang and
// do no harm. Its death slows time down and blows the crate apart.
//
// The Animator drives the fight: Idle/Run toggle and chase decisions here, the strikes' and
// death's moments as clip events calling the public methods below, the entrance's landing and
// the leap's ground wave as the rig's own events.

#include <string>
#include <string_view>

#include "engine/runtime/Coroutine.h"
#include "engine/runtime/Math.h"
#include "game/enemies/bosses/BossBase.h"
#include "game/enemies/bosses/BoxAttackIndex.h"

namespace engine::physics {
class BoxCollider2D;
class CapsuleCollider2D;
}  // namespace engine::physics
namespace engine::render {
class ParticleSystem;
}
namespace engine::runtime {
class GameObject;
}

namespace game {

class BoxiBoxController : public BossBase {
 public:
  using Vec2 = engine::runtime::Vec2;
  using Vec3 = engine::runtime::Vec3;
  using GameObject = engine::runtime::GameObject;

  // Fields in the order the design lists them.
  bool isUsingAttack = false;  // a strike runs: no turning, and hits do not stagger it
  bool isDefense = false;      // shut in its crate: hits do no damage
  // The body shapes of the open and the shut crate; exactly one is enabled. Made when it wakes:
  // the capsule from bodySize/bodyOffset, the box from defenseSize/defenseOffset.
  engine::physics::CapsuleCollider2D* colliderNormal = nullptr;
  engine::physics::BoxCollider2D* colliderDefense = nullptr;
  std::string audioAttack2;    // the haymaker lands
  std::string audioAttack3;    // the leap comes down
  std::string audioDef;        // a hit on the shut crate
  std::string audioIdleToDef;  // the lid slams shut or bursts open
  std::string audioExplosion;  // the death blast
  std::string boxiRoar;
  std::string spiderJumpDown;  // kept for the designers; no code plays them
  std::string spiderJumpUp;
  std::string bossLanding;             // the entrance's landing and the start of every strike
  GameObject* parShockWave = nullptr;  // switched on by the rig's "ShockWave"
  float timePlayHitSound = 0;          // when the hit sound last played
  float slowdownFactor = 0.005f;       // per-frame time-scale step of the death slow motion
  // Designer values beyond the design's list.
  Vec2 defenseSize{2.6f, 2.0f};
  Vec2 defenseOffset{0, 1.0f};
  // The strikes' hit boxes (children), opened for `hitWindow` seconds as each strike lands.
  GameObject* boxAttack1 = nullptr;
  GameObject* boxAttack2 = nullptr;
  GameObject* boxAttack3 = nullptr;
  float hitWindow = 0.15f;
  // Dust kicked up where the hammer comes down, hit or miss, and the boards and bands thrown out
  // as the crate blows apart (children, switched on at those moments).
  GameObject* slamDust = nullptr;
  GameObject* crateBurst = nullptr;
  // Sparks thrown off the shut crate where a hit strikes it (taken from `defenseSpark`).
  GameObject* defenseSpark = nullptr;
  engine::render::ParticleSystem* parDefenseSpark = nullptr;

  template <class V>
  void Visit(V& v) {
    EnemyBase::Visit(v);
    v("audioAttack2", audioAttack2);
    v("audioAttack3", audioAttack3);
    v("audioDef", audioDef);
    v("audioIdleToDef", audioIdleToDef);
    v("audioExplosion", audioExplosion);
    v("boxiRoar", boxiRoar);
    v("spiderJumpDown", spiderJumpDown);
    v("spiderJumpUp", spiderJumpUp);
    v("bossLanding", bossLanding);
    v("parShockWave", parShockWave);
    v("slowdownFactor", slowdownFactor);
    v("defenseSize", defenseSize);
    v("defenseOffset", defenseOffset);
    v("boxAttack1", boxAttack1);
    v("boxAttack2", boxAttack2);
    v("boxAttack3", boxAttack3);
    v("hitWindow", hitWindow);
    v("defenseSpark", defenseSpark);
    v("slamDust", slamDust);
    v("crateBurst", crateBurst);
  }

  // Within this many units of the hero the boss uses its close blows...
  static constexpr float kCloseRange = 2.0f;
  // ...and within this many, level with it, its leap.
  static constexpr float kLeapRange = 5.0f;
  // |dy| under which the boss counts as level with the hero.
  static constexpr float kLevelTolerance = 0.3f;

  // EnemyBase.
  void OnAwake() override;
  void OverrideEnable() override;
  void OnUpdate() override;
  void EnterRun() override;
  void ChangeNewState(EnemyState enemyState) override;
  void ExitAttackBoss() override;
  void TakeDmg(float dmg, Vec3 dir, bool isPlayerBuller) override;
  // The rig's events: "BossLanding" and "ShockWave".
  void OnAnimationEvent(std::string_view name) override;

  // Clip events of the Animator's strike and death states.
  void ShakeAtk1();  // the hammer blow lands
  void ShakeAtk2();  // the haymaker lands
  void ShakeAtk3();  // the leap comes down
  void Explosion();  // the death blast
  void DoSlowMotion();

  // Where the strike under way will land, open yet or not: its hit box's world centre and size.
  // False when no strike runs.
  bool StrikeBox(Vec2* centre, Vec2* size) const;

 private:
  void OpenBox(GameObject* box);
  // Restarts a child effect, placed at `at` in the world.
  static void Replay(GameObject* fx, Vec2 at);
  void CloseBoxes();
  void UseDefenseCollider(bool defense);
  void SparkOnCrate(Vec3 dir);
};

}  // namespace game
