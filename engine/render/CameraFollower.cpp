/*
 * Moves its object towards the weighted mid-point of its targets and lays a fading shake over the
 * result. Each LateUpdate drops dead targets, advances the blends, computes a clamped goal, damps
 * towards it and clamps again. The shake is written last, to the camera's offset and not to the
 * transform, so it never feeds back into the following. Targets are held by raw pointer, so all
 * followers are listed and a destroy listener clears freed objects from each of them.
 */
#include "engine/render/CameraFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"

namespace engine::render {

using runtime::Vec2;

namespace {
// Never freed, so followers torn down at exit can still unlist themselves.
std::vector<CameraFollower*>& Enabled() {
  static auto* v = new std::vector<CameraFollower*>();
  return *v;
}
void Forget(CameraFollower* f) {
  auto& v = Enabled();
  v.erase(std::remove(v.begin(), v.end(), f), v.end());
}
// Guards the numbers that come in from outside, since one NaN in the weighted sums would spoil the
// camera position.
float Finite(float v, float fallback) {
  return std::isfinite(v) ? v : fallback;
}
// Every follower, enabled or not, so a freed object leaves all their target lists. Never freed,
// like Enabled().
std::vector<CameraFollower*>& All() {
  static auto* v = new std::vector<CameraFollower*>();
  return *v;
}
// A freed target is unhooked by ForgetFreed, so a set object pointer is always safe to read.
bool Alive(const CameraTarget& t) {
  return t.object && !t.object->IsDestroyed();
}
}  // namespace

CameraFollower* CameraFollower::Instance() {
  auto& v = Enabled();
  return v.empty() ? nullptr : v.back();
}

std::vector<ShakePreset> CameraFollower::DefaultShakePresets() {
  // amplitude (world units), frequency (Hz), duration (s); the game names them by number.
  return {
      {{0.15f, 0.15f}, 25, 0.25f},  // 0 melee hit
      {{0.06f, 0.06f}, 30, 0.15f},  // 1 light tap
      {{0.20f, 0.25f}, 22, 0.35f},  // 2 heavy step, appear, bite
      {{0.25f, 0.25f}, 25, 0.30f},  // 3 small explosion
      {{0.30f, 0.35f}, 20, 0.40f},  // 4 landing, barrel blast
      {{0.04f, 0.04f}, 35, 0.08f},  // 5 rifle recoil
      {{0.40f, 0.50f}, 18, 0.60f},  // 6 boss landing
      {{0.50f, 0.50f}, 20, 1.00f},  // 7 boss death
      {{0.35f, 0.35f}, 22, 0.50f},  // 8 big explosion
      {{0.25f, 0.25f}, 15, 0.80f},  // 9 mission complete
      {{0.30f, 0.30f}, 24, 0.40f},  // 10 rocket or bomb blast
      {{0.10f, 0.10f}, 25, 0.20f},  // 11 spare: small
      {{0.20f, 0.20f}, 25, 0.30f},  // 12 spare: medium
      {{0.40f, 0.40f}, 20, 0.50f},  // 13 spare: large
      {{0.35f, 0.45f}, 20, 0.50f},  // 14 ground impact
      {{0.15f, 0.15f}, 30, 1.20f},  // 15 long beam rumble
      {{0.03f, 0.03f}, 40, 0.06f},  // 16 gatling barrel
      {{0.12f, 0.10f}, 30, 0.15f},  // 17 sniper shot
  };
}

CameraFollower::CameraFollower() {
  // A static local runs its initializer once, so the listener is registered by the first follower
  // and serves all later ones.
  static const bool listening = [] {
    runtime::GameObject::AddDestroyListener(&CameraFollower::ForgetFreed);
    return true;
  }();
  (void)listening;
  All().push_back(this);
}

// Clears the object pointer but leaves the entry and its transform pointer in place. Check Alive
// before reading a target's transform.
void CameraFollower::ForgetFreed(runtime::GameObject& obj) {
  for (CameraFollower* f : All()) {
    for (CameraTarget& t : f->targets_) {
      if (t.object == &obj) t.object = nullptr;
    }
  }
}

void CameraFollower::OnEnable() {
  Forget(this);
  Enabled().push_back(this);
}

void CameraFollower::OnDisable() {
  Forget(this);
  // Zeroes the camera's offset as well, so a shake cut short does not leave the view displaced.
  StopShake();
}

CameraFollower::~CameraFollower() {
  Forget(this);
  auto& all = All();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Camera* CameraFollower::camera() const {
  if (Camera* c = GetComponent<Camera>()) return c;
  return Camera::main();
}

Vec2 CameraFollower::HalfView() const {
  // With no camera at all the default view applies: half height 5 and half width 5 * 1920 / 1080,
  // about 8.89.
  CameraView v;
  if (Camera* c = camera()) v.orthographicSize = c->size();
  return {v.halfWidth(), v.halfHeight()};
}

void CameraFollower::AddTarget(runtime::Transform* target, float influenceH, float influenceV, float duration,
                               Vec2 offset) {
  if (!target) return;
  CameraTarget t;
  t.transform = target;
  t.object = &target->gameObject();
  // Weights are kept at zero or above so that they cannot cancel each other in the divisor of the
  // mid-point.
  t.influenceH = std::max(0.0f, Finite(influenceH, 1));
  t.influenceV = std::max(0.0f, Finite(influenceV, 1));
  t.offset = {Finite(offset.x, 0), Finite(offset.y, 0)};
  float d = Finite(duration, 0);
  if (d > 0) {
    t.blend = 0;
    t.blendSpeed = 1.0f / d;
  }
  // Adding a target already followed updates it instead of counting it twice.
  for (CameraTarget& existing : targets_) {
    if (existing.transform == target) {
      // The current weight is kept so that the camera does not jump, and replacing the entry also
      // cancels a removal under way. A target fading out at 0.4 and added again over 0.5 s climbs
      // at 2 per second and is full after 0.3 s.
      float blend = existing.blend;
      existing = t;
      existing.blend = d > 0 ? blend : 1;
      return;
    }
  }
  targets_.push_back(t);
}

void CameraFollower::RemoveTarget(runtime::Transform* target, float duration) {
  float d = Finite(duration, 0);
  for (size_t i = 0; i < targets_.size(); ++i) {
    if (targets_[i].transform != target) continue;
    if (d > 0) {
      targets_[i].removing = true;
      // The speed is set for a fade from full weight, so a target at blend 0.5 is gone in half the
      // duration.
      targets_[i].blendSpeed = 1.0f / d;
    } else {
      targets_.erase(targets_.begin() + static_cast<long>(i));
    }
    // AddTarget keeps one entry per transform, so the first match is the only one.
    return;
  }
}

void CameraFollower::RemoveAllTargets(float duration) {
  float d = Finite(duration, 0);
  if (d <= 0) {
    targets_.clear();
    return;
  }
  for (CameraTarget& t : targets_) {
    t.removing = true;
    t.blendSpeed = 1.0f / d;
  }
}

void CameraFollower::DropDeadTargets() {
  targets_.erase(
      std::remove_if(targets_.begin(), targets_.end(), [](const CameraTarget& t) { return !Alive(t); }),
      targets_.end());
}

// Each axis has its own weights. Targets at x 0 and x 10 with influence 1, the second blended to
// 0.5, give 5 / 1.5, about 3.33. An axis whose weights sum to zero keeps the current position,
// which avoids dividing by zero.
Vec2 CameraFollower::TargetsMidPoint() const {
  Vec2 current = transform().position();
  float sumH = 0, sumV = 0, x = 0, y = 0;
  for (const CameraTarget& t : targets_) {
    if (!Alive(t)) continue;
    Vec2 p = t.transform->position() + t.offset;
    float wh = t.influenceH * t.blend, wv = t.influenceV * t.blend;
    x += p.x * wh;
    y += p.y * wv;
    sumH += wh;
    sumV += wv;
  }
  return {sumH > 0 ? x / sumH : current.x, sumV > 0 ? y / sumV : current.y};
}

Vec2 CameraFollower::Goal() const {
  Vec2 half = HalfView();
  Vec2 mid = TargetsMidPoint();
  return {mid.x + Finite(offsetX, 0) * half.x, mid.y + Finite(offsetY, 0) * half.y};
}

Vec2 CameraFollower::Clamp(Vec2 p) const {
  Vec2 half = HalfView();
  auto axis = [](float v, bool useLow, float low, bool useHigh, float high, float halfSize) {
    // An area smaller than the view cannot satisfy both edges, so it is centered. With half width
    // 8.89, boundaries 0 and 10 give x = 5, while 0 and 30 allow about 8.89 to 21.11.
    if (useLow && useHigh && high - low < 2 * halfSize) return (low + high) * 0.5f;
    if (useHigh) v = std::min(v, high - halfSize);
    if (useLow) v = std::max(v, low + halfSize);
    return v;
  };
  return {
      axis(p.x, useLeftBoundary, Finite(leftBoundary, 0), useRightBoundary, Finite(rightBoundary, 0), half.x),
      axis(p.y, useBottomBoundary, Finite(bottomBoundary, 0), useTopBoundary, Finite(topBoundary, 0),
           half.y)};
}

void CameraFollower::CenterOnTargets() {
  DropDeadTargets();
  for (CameraTarget& t : targets_) {
    if (t.removing) continue;
    // Blends are finished here, and fading targets are dropped below, so that the next LateUpdate
    // does not slide away from this position.
    t.blend = 1;
  }
  targets_.erase(
      std::remove_if(targets_.begin(), targets_.end(), [](const CameraTarget& t) { return t.removing; }),
      targets_.end());
  Vec2 cur = transform().position();
  Vec2 goal = Clamp(Goal());
  transform().SetPosition({followHorizontal ? goal.x : cur.x, followVertical ? goal.y : cur.y});
}

void CameraFollower::SetRightBoundary(float x) {
  // A bad value leaves the previous boundary and its switch untouched.
  if (!std::isfinite(x)) return;
  useRightBoundary = true;
  rightBoundary = x;
}

void CameraFollower::LateUpdate() {
  float dt = ignoreTimeScale ? runtime::Time::unscaledDeltaTime() : runtime::Time::deltaTime();
  DropDeadTargets();
  for (CameraTarget& t : targets_) {
    if (t.removing)
      t.blend = std::max(0.0f, t.blend - t.blendSpeed * dt);
    else if (t.blend < 1)
      t.blend = std::min(1.0f, t.blend + t.blendSpeed * dt);
  }
  // The blend was floored at 0 above, so a target leaves only once it has no weight and its
  // removal causes no jump.
  targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                [](const CameraTarget& t) { return t.removing && t.blend <= 0; }),
                 targets_.end());

  Vec2 cur = transform().position();
  // With time stopped the camera must hold still, and without this test an axis with zero
  // smoothness would still snap to its goal.
  if (!targets_.empty() && dt > 0) {
    Vec2 goal = Clamp(Goal());
    auto follow = [dt](float from, float to, float smooth) {
      // Written as a negation so that a NaN smoothness snaps too, instead of reaching the
      // division.
      if (!(smooth > 0)) return to;
      // Exponential decay makes the motion independent of frame rate for a fixed goal: two half
      // steps cover the same distance as one whole step. With smoothness 0.15 and dt 1/60, about
      // 10.5% of the gap closes.
      return from + (to - from) * (1.0f - std::exp(-dt / smooth));
    };
    Vec2 next = cur;
    if (followHorizontal) next.x = follow(cur.x, goal.x, horizontalFollowSmoothness);
    if (followVertical) next.y = follow(cur.y, goal.y, verticalFollowSmoothness);
    // The goal is already inside the boundaries, but a damped step from outside them may not be,
    // for example after a boundary has moved.
    cur = Clamp(next);
    transform().SetPosition(cur);
  } else if (useLeftBoundary || useRightBoundary || useTopBoundary || useBottomBoundary) {
    // Boundaries hold even with no targets or with time stopped, and the transform is written only
    // when the position changes.
    Vec2 clamped = Clamp(cur);
    if (!(clamped == cur)) transform().SetPosition(clamped);
  }
  UpdateShake(runtime::Time::unscaledDeltaTime());
}

void CameraFollower::Shake(int presetIndex) {
  if (presetIndex < 0 || presetIndex >= static_cast<int>(shakePresets.size())) return;
  Shake(shakePresets[static_cast<size_t>(presetIndex)]);
}

void CameraFollower::Shake(const ShakePreset& preset) {
  // The negated test also rejects NaN. UpdateShake divides by the duration, so zero must not get
  // through.
  if (!(preset.duration > 0) || !std::isfinite(preset.duration)) return;
  // A free slot, or else the one closest to its end.
  ActiveShake* slot = &shakes_[0];
  for (ActiveShake& s : shakes_) {
    if (!s.active) {
      slot = &s;
      break;
    }
    // Reached only while every slot so far is busy. With 0.1 s and 0.5 s left, the shake with 0.1
    // s left is replaced.
    if (s.preset.duration - s.elapsed < slot->preset.duration - slot->elapsed) slot = &s;
  }
  slot->preset = preset;
  slot->preset.frequency = std::clamp(Finite(preset.frequency, 20), 0.0f, 120.0f);
  slot->preset.amplitude = {Finite(preset.amplitude.x, 0), Finite(preset.amplitude.y, 0)};
  slot->elapsed = 0;
  // Random phases keep shakes with the same preset from moving in step. The generator has a fixed
  // seed, so a new follower repeats the same sequence.
  slot->phaseX = rng_.Value() * 2 * runtime::kPi;
  slot->phaseY = rng_.Value() * 2 * runtime::kPi;
  slot->active = true;
}

void CameraFollower::StopShake() {
  for (ActiveShake& s : shakes_) s.active = false;
  shakeOffset_ = {};
  if (Camera* c = camera()) c->shakeOffset = {};
}

bool CameraFollower::isShaking() const {
  return std::any_of(shakes_.begin(), shakes_.end(), [](const ActiveShake& s) { return s.active; });
}

void CameraFollower::UpdateShake(float dt) {
  Vec2 sum;
  for (ActiveShake& s : shakes_) {
    if (!s.active) continue;
    s.elapsed += dt;
    // Ending the shake here keeps the remaining fraction below above zero, and an ended shake adds
    // nothing to this frame's sum.
    if (s.elapsed >= s.preset.duration) {
      s.active = false;
      continue;
    }
    float left = 1.0f - s.elapsed / s.preset.duration;
    // Squaring makes the shake die away quickly: halfway through, a quarter of the amplitude is
    // left. The wave weights 0.7 and 0.3 sum to 1, so amplitude times fade bounds each axis.
    float fade = left * left;
    float w = 2 * runtime::kPi * s.preset.frequency * s.elapsed;
    // Two incommensurate waves per axis read as a rattle rather than a wobble.
    sum.x +=
        s.preset.amplitude.x * fade * (0.7f * std::sin(w + s.phaseX) + 0.3f * std::sin(w * 2.3f + s.phaseY));
    sum.y += s.preset.amplitude.y * fade *
             (0.7f * std::sin(w * 1.1f + s.phaseY) + 0.3f * std::sin(w * 1.7f + s.phaseX));
  }
  shakeOffset_ = sum;
  // Written even when the sum is zero, which returns the camera to rest after the last shake ends.
  if (Camera* c = camera()) c->shakeOffset = sum;
}

}  // namespace engine::render
