#pragma once
// The toilet head, boss of the kind Vevedor.
//
// It bursts up out of the street (not hittable, its Animator off), then wanders around the hero
// and, whenever its cooldown has run out and the hero is within 15 units, picks one of three
// ranged attacks: twin lasers at marked points (Attack1), three drops from the sky on the hero
// (Attack2) and a beam along its row that burns the hero while it stays inside (Attack3).
// Between attacks it idles, runs or hops. Every blow is warned before it lands: each laser and
// drop by a mark on the ground where it will hit, the beam by a deep squat with a glowing throat
// and a mark along the strip it will burn.
//
// The attack moments are the Animator's clip events, which call the public methods below; the
// rig's own events switch the effects of the entrance and of the beam's charge. Its death slows
// time down and blows it up.

#include <string>
#include <string_view>

#include "engine/runtime/Coroutine.h"
#include "engine/runtime/Math.h"
#include "game/enemies/bosses/BossBase.h"
#include "game/enemies/bosses/BoxAttackIndex.h"

namespace engine::runtime {
class GameObject;
class Transform;
}  // namespace engine::runtime

namespace game {

class Skill3Vevedor;

class VedavezController : public BossBase {
 public:
  using Vec2 = engine::runtime::Vec2;
  using Vec3 = engine::runtime::Vec3;
  using Transform = engine::runtime::Transform;
  using GameObject = engine::runtime::GameObject;

  // Fields in the order the design lists them.
  bool isUsingAttack = false;          // an attack is running: the boss does not turn
  GameObject* parShockWave = nullptr;  // not used by code
  float timeChangePoint = 0;
  float timeDelayChangePoint = 0.1f;  // the wander target is renewed this often
  Vec3 savePoint;                     // the wander target
  Transform* trnBlue = nullptr;       // the muzzles of the twin lasers
  Transform* trnRed = nullptr;
  GameObject* objLaserBlue = nullptr;  // their beams (with a LaserShoot)
  GameObject* objLaserRed = nullptr;
  GameObject* objGround1 = nullptr;  // the ground cracks of the three drops' slams
  GameObject* objGround2 = nullptr;
  GameObject* objGround3 = nullptr;
  Skill3Vevedor* skill3Vevedor = nullptr;  // the beam's damage area
  std::string audioSpawn;
  std::string audioBossTalk;  // start of every attack
  std::string audioLaser2;    // a laser shot
  std::string audioImpact;    // a drop starts
  std::string audioAtk3;      // the beam
  std::string groundCrack1;   // the drops' impacts
  std::string groundCrack2;
  std::string groundCrack3;
  GameObject* objLaserHit = nullptr;        // the beam's charge at the mouth
  GameObject* objSkill3LaserHit = nullptr;  // the ground bursting open under the entrance
  Vec3 posShoot;                            // the aim point of the current laser shot
  float slowdownFactor = 0.005f;            // per-frame time-scale step of the death slow motion

  template <class V>
  void Visit(V& v) {
    EnemyBase::Visit(v);
    v("parShockWave", parShockWave);
    v("timeDelayChangePoint", timeDelayChangePoint);
    v("trnBlue", trnBlue);
    v("trnRed", trnRed);
    v("objLaserBlue", objLaserBlue);
    v("objLaserRed", objLaserRed);
    v("objGround1", objGround1);
    v("objGround2", objGround2);
    v("objGround3", objGround3);
    v("skill3Vevedor", skill3Vevedor);
    v("audioSpawn", audioSpawn);
    v("audioBossTalk", audioBossTalk);
    v("audioLaser2", audioLaser2);
    v("audioImpact", audioImpact);
    v("audioAtk3", audioAtk3);
    v("groundCrack1", groundCrack1);
    v("groundCrack2", groundCrack2);
    v("groundCrack3", groundCrack3);
    v("objLaserHit", objLaserHit);
    v("objSkill3LaserHit", objSkill3LaserHit);
    v("slowdownFactor", slowdownFactor);
  }

  // The walkable band of this boss, as the train spider's.
  static constexpr float kBandTop = 0.45f;
  // It wanders no higher up the street than this: standing higher, its head would leave the top
  // of the screen.
  static constexpr float kStandTop = -1.2f;
  static constexpr float kNearRange = 10.0f;   // lasers, drops or the beam
  static constexpr float kFarRange = 15.0f;    // drops or the beam; beyond it only runs
  static constexpr float kWanderClose = 5.0f;  // nearer than this it wanders around itself
  // A drop comes down from this far above its mark in this time; its smoke shows at this height.
  static constexpr float kDropHeight = 8.0f;
  static constexpr float kDropTime = 0.4f;
  static constexpr float kSmokeY = 5.0f;

  // EnemyBase.
  void OnAwake() override;
  void OverrideEnable() override;
  void OnUpdate() override;
  void EnterRun() override;
  void ChangeNewState(EnemyState enemyState) override;
  void ExitAttackBoss() override;
  void TakeDmg(float dmg, Vec3 dir, bool isPlayerBuller) override;
  Vec3 ConvertPoint(Vec3 pos) override;
  // The rig's events: the entrance's ground burst and the beam's charge.
  void OnAnimationEvent(std::string_view name) override;

  // The attack for this moment (or Run): by the cooldown, the distance to the hero and how level
  // with it the boss is. Choosing an attack restarts the cooldown.
  EnemyState GetStateAttack();

  // Clip events of the Animator's attack and death states.
  void Attack1Point1();  // aims the twin lasers at the hero, marked
  void Attack1Blue();    // the blue laser fires at the aim
  void Attack1Point2();  // moves the aim a little, marked
  void Attack1Red();     // the red laser fires at the aim
  void Ground_Crack1();  // the drops, one per slam
  void Ground_Crack2();
  void Ground_Crack3();
  void Attack3();       // the beam
  void Explosion();     // the death blast
  void DoSlowMotion();  // the death slow motion

  // Drop n (1..3) of Attack2.
  void Drop(int n);

 private:
  void FireLaser(Transform* muzzle, std::string_view bone, GameObject* beam);
  void ShowGround(int n);
  void Blast(const char* name, Vec2 at, float dmg) const;
  void PlaceCharge();
  bool Cooled() const { return cooldownAttack <= timeElapsed; }

  // Bumped on every activation, so drops of an earlier life do not blow up for this one.
  unsigned life_ = 0;
  float groundRestX_[3] = {0, 0, 0};
};

}  // namespace game
