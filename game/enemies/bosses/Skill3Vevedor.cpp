#include "game/enemies/bosses/Skill3Vevedor.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "game/enemies/EnemyBase.h"
#include "game/hero/PlayerController.h"

namespace game {

using engine::runtime::Time;
using engine::runtime::Vec2;

namespace {
// Float sums of physics steps land a hair short of a whole tick or of the beam's time.
constexpr float kStepSlack = 1e-4f;
constexpr float kDefaultTimeHit = 0.1f;
constexpr float kBeamUnit = 4.0f;  // the beam drawing's length at scale 1
constexpr float kFadeSeconds = 0.15f;
constexpr float kStrikeReach = 2.0f;  // how far along the strip the beam itself strikes
constexpr int kBurnSparks = 6;
}  // namespace

float Skill3Vevedor::SafeTimeHit() const {
  return std::isfinite(timeHit) && timeHit > 0 ? timeHit : kDefaultTimeHit;
}

float Skill3Vevedor::TickDamage(float dmg) const {
  const float span = std::isfinite(duration) && duration > 0 ? duration : 2.0f;
  const int ticks = std::max(1, static_cast<int>(span / SafeTimeHit() + kStepSlack));
  return std::isfinite(dmg) ? dmg / static_cast<float>(ticks) : 0;
}

void Skill3Vevedor::Awake() {
  owner_ = GetComponentInParent<EnemyBase>();
  box_ = GetComponent<engine::physics::BoxCollider2D>();
  if (!box_) {
    box_ = gameObject().AddComponent<engine::physics::BoxCollider2D>();
    box_->SetIsTrigger(true);
  }
  // Built facing left: the strip runs along -x from just in front of the boss.
  box_->SetSize(Vec2(std::max(0.1f, length), std::max(0.05f, 2 * rowHalf)));
  box_->SetOffset(Vec2(-(reach + 0.5f * length), height));
  box_->SetEnabled(false);
}

void Skill3Vevedor::OnEnable() {
  armed_ = false;
  timeStay = 0;
  if (box_) box_->SetEnabled(false);
  if (objAim) objAim->SetActive(false);
  ShowBurning(false);
  FollowFacing();
}

void Skill3Vevedor::Shoot(float dmg) {
  if (!gameObject().activeInHierarchy()) return;
  m_dmg = TickDamage(dmg);
  timeStay = 0;
  stepsArmed_ = 0;
  armed_ = true;
  FollowFacing();
  if (box_) box_->SetEnabled(true);
  ShowAim(false);
  ShowBurning(true);
  LateUpdate();
}

void Skill3Vevedor::ShowAim(bool on) {
  FollowFacing();
  if (objAim) objAim->SetActive(on);
}

void Skill3Vevedor::Stop() {
  armed_ = false;
  timeStay = 0;
  if (box_) box_->SetEnabled(false);
  ShowBurning(false);
}

void Skill3Vevedor::ShowBurning(bool on) {
  if (beam) beam->gameObject().SetActive(on);
  if (scorch) scorch->gameObject().SetActive(on);
  if (impact) impact->gameObject().SetActive(on);
}

float Skill3Vevedor::Swept() const {
  if (!armed_) return 0;
  const float t = static_cast<float>(stepsArmed_) * Time::fixedDeltaTime();
  return sweepTime > 0 ? std::clamp(t / sweepTime, 0.0f, 1.0f) : 1.0f;
}

void Skill3Vevedor::FixedUpdate() {
  FollowFacing();
  if (!armed_) return;
  // Counted in physics steps, like the ticks: a hero inside for the whole beam gets every tick.
  const float burnt = static_cast<float>(stepsArmed_) * Time::fixedDeltaTime();
  if (burnt + kStepSlack >= duration) {
    Stop();
    return;
  }
  ++stepsArmed_;
}

void Skill3Vevedor::LateUpdate() {
  if (!armed_) return;
  const Vec2 feet = transform().position();
  // The beam strikes the street just in front of the boss and the fire runs on along the row:
  // drawn further out, its line would cross heroes standing safely in other rows.
  const float strike = std::min(Swept() * length, kStrikeReach);
  const Vec2 hit(transform().position().x - Facing() * (reach + strike), feet.y);
  if (scorch) scorch->SetLocalScale(Vec2(std::max(0.01f, Swept()), 1));
  if (impact) impact->SetPosition(hit);
  if (beam) {
    const Vec2 from = owner_ ? owner_->AnchorPosition(beamBone, nullptr) : feet;
    const Vec2 d = hit - from;
    const float t = static_cast<float>(stepsArmed_) * Time::fixedDeltaTime();
    const float fade = std::clamp((duration - t) / kFadeSeconds, 0.05f, 1.0f);
    beam->SetPosition(from);
    beam->SetRotation(std::atan2(d.y, d.x) * engine::runtime::kRad2Deg);
    beam->SetLocalScale(Vec2(std::max(0.01f, d.Length() / kBeamUnit), fade));
  }
}

void Skill3Vevedor::OnTriggerEnter2D(engine::physics::Collider2D& other) {
  Stay(other);
}

void Skill3Vevedor::OnTriggerStay2D(engine::physics::Collider2D& other) {
  Stay(other);
}

void Skill3Vevedor::Stay(engine::physics::Collider2D& other) {
  if (!armed_ || !other.gameObject().CompareTag("Player") || !PlayerController::THIS) return;
  // Only the part of the strip the sweep has reached burns.
  const float heroX = PlayerController::THIS->transform().position().x;
  const float near = StripNear(), front = StripFront();
  if (heroX < std::min(near, front) - 0.3f || heroX > std::max(near, front) + 0.3f) return;
  timeStay += Time::fixedDeltaTime();
  if (timeStay + kStepSlack < SafeTimeHit()) return;
  timeStay = 0;
  PlayerController::THIS->TakeDmg(m_dmg);
  if (burn) {
    const Vec2 at = PlayerController::THIS->transform().position();
    burn->transform().SetPosition(Vec2(at.x, at.y + height));
    burn->Emit(kBurnSparks);
  }
}

float Skill3Vevedor::Facing() const {
  return owner_ ? owner_->FacingX() : 1.0f;
}

void Skill3Vevedor::FollowFacing() {
  const float f = Facing() < 0 ? -1.0f : 1.0f;
  const Vec2 s = transform().localScale();
  if (s.x != f) transform().SetLocalScale(Vec2(f, s.y));
}

float Skill3Vevedor::StripNear() const {
  return transform().position().x - Facing() * reach;
}

float Skill3Vevedor::StripFront() const {
  return transform().position().x - Facing() * (reach + Swept() * length);
}

float Skill3Vevedor::StripFar() const {
  return transform().position().x - Facing() * (reach + length);
}

float Skill3Vevedor::RowY() const {
  return transform().position().y;
}

}  // namespace game
