#pragma once
// The damage area of the toilet head's beam: a strip of street along the boss's row in front of
// it (a child of the boss, built facing left and mirrored with the boss's facing). The beam leaves
// the boss's mouth and strikes the street in front of it, and the fire sweeps out from there
// along the row over `sweepTime`.
//
// Shoot arms it for `duration` seconds with the attack's damage split into ticks: while the hero
// stands in the burning part, every `timeHit` seconds of physics steps spent there costs one
// tick, so a hero who stays for the whole beam takes the whole damage and one who steps out early
// only the ticks of its time inside. What shows: `objAim` (the strip, while the boss charges),
// then `beam` (mouth to street), `scorch` (the fire, growing with the sweep) and `impact` (where
// the beam strikes).

#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace engine::physics {
class BoxCollider2D;
}
namespace engine::runtime {
class GameObject;
class Transform;
}  // namespace engine::runtime

namespace game {

class EnemyBase;

class Skill3Vevedor : public engine::runtime::Component {
 public:
  float timeHit = 0.1f;  // seconds between ticks
  float timeStay = 0;    // time the hero has spent inside since the last tick
  float m_dmg = 0;       // damage per tick
  // How long the beam burns and how long its end takes to sweep out; the strip it burns (along
  // the facing, from `reach` in front of the boss; its trigger `rowHalf` above and below the
  // middle of a hero standing level with the boss, `height` above the feet).
  float duration = 2.0f;
  float sweepTime = 0.5f;
  float length = 16.0f;
  float reach = 1.0f;
  float rowHalf = 0.25f;
  float height = 0.7f;
  engine::runtime::GameObject* objAim = nullptr;
  // Drawn along +x, 4 units long at scale 1; a child of the boss that is not mirrored.
  engine::runtime::Transform* beam = nullptr;
  engine::runtime::Transform* scorch = nullptr;  // grows along the strip from its near end
  engine::runtime::Transform* impact = nullptr;
  engine::render::ParticleSystem* burn = nullptr;  // sparks on the hero at every tick
  std::string beamBone = "mouth";

  template <class V>
  void Visit(V& v) {
    v("timeHit", timeHit);
    v("duration", duration);
    v("sweepTime", sweepTime);
    v("length", length);
    v("reach", reach);
    v("rowHalf", rowHalf);
    v("height", height);
    v("objAim", objAim);
    v("beam", beam);
    v("scorch", scorch);
    v("impact", impact);
    v("burn", burn);
    v("beamBone", beamBone);
  }

  // The part of the attack's damage one tick takes: dmg over the whole ticks of the beam's time.
  float TickDamage(float dmg) const;

  // Arms the area with the attack's damage.
  void Shoot(float dmg);
  // Shows or hides the charge's mark of the strip.
  void ShowAim(bool on);
  // Ends a beam at once (the boss died or left).
  void Stop();
  bool isArmed() const { return armed_; }
  // The strip in the world (for the autoplay bot and tests): its near end, where the fire has
  // reached so far along x, its far end once swept, and the row of the boss's feet.
  float StripNear() const;
  float StripFront() const;
  float StripFar() const;
  float RowY() const;

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnTriggerEnter2D(engine::physics::Collider2D& other) override;
  void OnTriggerStay2D(engine::physics::Collider2D& other) override;

 private:
  void Stay(engine::physics::Collider2D& other);
  void FollowFacing();
  void ShowBurning(bool on);
  float Facing() const;
  float SafeTimeHit() const;
  // 0..1 of the strip the sweep has set on fire.
  float Swept() const;

  EnemyBase* owner_ = nullptr;
  engine::physics::BoxCollider2D* box_ = nullptr;
  bool armed_ = false;
  int stepsArmed_ = 0;
};

}  // namespace game
