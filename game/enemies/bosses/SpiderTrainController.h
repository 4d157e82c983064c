#pragma once
// The train spider, boss of the kinds SpiderTrain, SpiderTrainGray, SpiderTrainBlue and
// SpiderTrainYellow (one class, four prefabs that differ in kind, skin and designer values).
//
// It drops in (not hittable, its Animator off), roars, then chases the hero and picks between a
// close bite (Attack1), a volley of four rockets that fall on the hero (Attack2) and a leap
// that lands on the hero (Attack3). Every attack is warned before it can hurt: the bite by its
// wind-up, each rocket by a mark on the ground where it will fall, the leap by a warning where
// the boss will come down. The attack moments are the Animator's clip events, which call the
// public methods below; the rig's own events handle the entrance and the retreat.
//
// The plain kind breaks off at half health: it jumps clear, speaks to the hero and leaves,
// which ends its chapter (on the tutorial level the hero then walks to the cage and speaks).
// The coloured kinds fight until killed; their death slows time down and blows the train up.

#include <array>
#include <string>
#include <string_view>

#include "engine/runtime/Coroutine.h"
#include "engine/runtime/Math.h"
#include "game/enemies/bosses/BossBase.h"
#include "game/enemies/bosses/BoxAttackIndex.h"

namespace engine::render {
class ParticleSystem;
}
namespace engine::runtime {
class GameObject;
class Transform;
}  // namespace engine::runtime

namespace game {

class SpiderTrainBoxAttack;

class SpiderTrainController : public BossBase {
 public:
  using Vec3 = engine::runtime::Vec3;
  using Transform = engine::runtime::Transform;
  using GameObject = engine::runtime::GameObject;

  // Fields in the order the design lists them.
  bool isUsingAttack = false;     // an attack is running: the boss does not turn
  bool isDefense = false;         // not used by this boss
  Transform* trnRock1 = nullptr;  // the four rocket launch points
  Transform* trnRock2 = nullptr;
  Transform* trnRock3 = nullptr;
  Transform* trnRock4 = nullptr;
  Transform* trnSkill3 = nullptr;  // where the leap's impact effect shows
  engine::render::ParticleSystem* parRock1 = nullptr;
  engine::render::ParticleSystem* parRock2 = nullptr;
  engine::render::ParticleSystem* parRock3 = nullptr;
  engine::render::ParticleSystem* parRock4 = nullptr;
  Vec3 vectorStart;                // rotation (degrees) of a rising rocket: (0, 0, 90)
  Vec3 vectorEnd;                  // of a falling one: (0, 0, -90)
  std::string audioAttack2;        // rocket launch
  std::string audioAtk2Explosion;  // rocket impact
  std::string audioAtk3;
  std::string audioAtk3Landing;  // leap landing
  std::string moveToAtk;         // start of any attack
  std::string bossLanding;       // entrance landing
  std::string spiderJumpUp;
  std::string spiderJumpDown;
  std::string bossChatBox;  // speech bubble
  std::string spiderRoar;
  GameObject* objTalk = nullptr;  // the speech bubble
  GameObject* objText = nullptr;  // its text
  engine::anim::SkeletonAnimation* skeletonBoxChat = nullptr;
  Transform* trnFollowCamera = nullptr;  // the camera target during the retreat
  GameObject* parShockWave = nullptr;
  float slowdownFactor = 0.005f;  // per-frame time-scale step of the death slow motion
  // The hit boxes of the bite and the leap's landing (children), opened for `hitWindow` seconds
  // at the moment each attack lands.
  GameObject* boxAttack1 = nullptr;
  GameObject* boxAttack3 = nullptr;
  float hitWindow = 0.15f;

  template <class V>
  void Visit(V& v) {
    EnemyBase::Visit(v);
    v("trnRock1", trnRock1);
    v("trnRock2", trnRock2);
    v("trnRock3", trnRock3);
    v("trnRock4", trnRock4);
    v("trnSkill3", trnSkill3);
    v("audioAttack2", audioAttack2);
    v("audioAtk2Explosion", audioAtk2Explosion);
    v("audioAtk3", audioAtk3);
    v("audioAtk3Landing", audioAtk3Landing);
    v("moveToAtk", moveToAtk);
    v("bossLanding", bossLanding);
    v("spiderJumpUp", spiderJumpUp);
    v("spiderJumpDown", spiderJumpDown);
    v("bossChatBox", bossChatBox);
    v("spiderRoar", spiderRoar);
    v("objTalk", objTalk);
    v("objText", objText);
    v("trnFollowCamera", trnFollowCamera);
    v("parShockWave", parShockWave);
    v("slowdownFactor", slowdownFactor);
    v("boxAttack1", boxAttack1);
    v("boxAttack3", boxAttack3);
    v("hitWindow", hitWindow);
  }

  // The walkable band of this boss, narrower at the top than the creeps'.
  static constexpr float kBandTop = 0.45f;
  // The retreating kind breaks off at this fraction of its health.
  static constexpr float kRetreatFraction = 0.5f;
  static constexpr float kBiteRange = 3.0f;
  static constexpr float kVolleyMin = 4.0f;
  static constexpr float kVolleyMax = 9.0f;
  static constexpr float kChaseRange = 4.0f;
  // Where the retreat lands the boss before it talks.
  static constexpr float kRetreatY = -2.2f;
  // How far left of the cage the hero stops to speak on the tutorial level.
  static constexpr float kTalkLeftOfCage = 10.0f;

  // EnemyBase.
  void OnAwake() override;
  void OverrideEnable() override;
  void OnUpdate() override;
  void EnterRun() override;
  void ChangeNewState(EnemyState enemyState) override;
  void ExitAttackBoss() override;
  void TakeDmg(float dmg, Vec3 dir, bool isPlayerBuller) override;
  Vec3 ConvertPoint(Vec3 pos) override;
  // The rig's events: the entrance landing and shock wave, and the retreat's steps.
  void OnAnimationEvent(std::string_view name) override;

  // Clip events of the Animator's attack and death states.
  void Attack1();     // the bite closes
  void Attack3();     // the leap lands
  void Tele();        // in the air: over the hero, with the landing warned
  void NotTakeDmg();  // leaves the ground: shots pass through
  void CanTakeDmg();  // coming down: hittable again
  void Fire_Rocket_1();
  void Fire_Rocket_2();
  void Fire_Rocket_3();
  void Fire_Rocket_4();
  void Explosion();     // the death blast
  void DoSlowMotion();  // the death slow motion
  // Rocket n (1..4) of the volley.
  void FireRocket(int n);

  // The plain kind's retreat has begun (it no longer fights).
  bool isRetreating() const { return retreating_; }
  // The talk of the retreat is running.
  bool isTalking() const { return talking_; }
  // The retreat's end: the level index-0 branch sends the hero to the cage, the others end the
  // chapter at once.
  static bool IsTutorialLevel();

 private:
  engine::runtime::Routine IETalk();
  void Retreat();
  // Where the scene's cage stands; false when there is none.
  static bool CagePoint(engine::runtime::Vec2* at);
  bool Cooled() const { return cooldownAttack <= timeElapsed; }
  Transform* LaunchPoint(int n) const;
  engine::render::ParticleSystem* LaunchParticles(int n) const;
  engine::runtime::Vec2 SkillPoint() const;

  bool retreating_ = false;
  bool talking_ = false;
  // Bumped on every activation, so rockets of an earlier life do not explode for this one.
  unsigned life_ = 0;
};

}  // namespace game
