/*
 * Switches a gate's wall, beams, lamps and clips between on and off. SetStateGate sets on_ and the
 * wall collider at once, and Update then moves beam_ towards that state over several frames.
 * ApplyLook derives the whole look from on_, beam_ and the clock. Clips go through
 * OnAnimationEvent, which the rig's events reach by a listener and which SetStateGate calls itself
 * when there is no rig.
 */
#include "game/level/LaserGate.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/level/LevelBody.h"

namespace game {

namespace {

// Red while the gate blocks, green while it is open.
constexpr engine::runtime::Color kLampOn{1.0f, 0.22f, 0.3f, 1};
constexpr engine::runtime::Color kLampOff{0.35f, 0.95f, 0.45f, 1};

void PlayClip(const std::string& clip) {
  if (clip.empty() || !ObjectPooling::THIS || !ObjectPooling::THIS->SoundManager) return;
  ObjectPooling::THIS->SoundManager->PlaySoundFX(clip, false);
}

// The flicker at a gate's clock. Gates that came on together keep the same clock, so the last
// answer is remembered (by the clock's bits) and they work the sines out once between them.
float Flicker(float time) {
  static std::uint32_t lastTime = 0;
  static float last = 0;
  // Needed because a clock of 0 has the same bits as the initial lastTime; without it the first
  // call at time 0 would return 0 instead of 0.82.
  static bool known = false;
  const auto bits = std::bit_cast<std::uint32_t>(time);
  if (!known || bits != lastTime) {
    // The product of sines stays within -1 and 1, so the result lies between 0.64 and 1.
    last = 0.82f + 0.18f * std::sin(time * 37.0f) * std::sin(time * 11.0f);
    lastTime = bits;
    known = true;
  }
  return last;
}

}  // namespace

void LaserGate::Awake() {
  if (!colliderWall) {
    if (engine::runtime::Transform* wall = transform().Find("Wall"))
      colliderWall = LevelBody::ColliderOf(wall->gameObject());
  }
  if (engine::runtime::Transform* beams = transform().Find("Beams")) {
    beams->gameObject().GetComponentsInChildren(beams_, true);
    // Saved before ApplyLook first overwrites the colours, and kept in the same order as beams_,
    // since both are read by one index.
    for (auto* r : beams_) beamAlpha_.push_back(r->color.a);
  }
  if (engine::runtime::Transform* lamps = transform().Find("Lamps"))
    lamps->gameObject().GetComponentsInChildren(lamps_, true);
  on_ = startOn;
  // The gate starts fully settled, with no switching motion and no clip.
  beam_ = on_ ? 1.0f : 0.0f;
  if (colliderWall) colliderWall->SetEnabled(on_);
  ApplyLook();
  if (HasRig()) {
    engine::anim::AnimationState& state = skeletonAnim->animationState();
    state.SetAnimation(0, on_ ? "Idle_On" : "Idle_Off", true);
    state.AddEventListener(
        [this](engine::anim::TrackEntry&, const engine::anim::Event& e) { OnAnimationEvent(e.name()); });
  }
}

bool LaserGate::HasRig() const {
  return skeletonAnim && skeletonAnim->valid();
}

void LaserGate::Update() {
  float dt = engine::runtime::Time::deltaTime();
  time_ += dt;
  float target = on_ ? 1.0f : 0.0f;
  // The exact comparison is sound because the clamps below land on exactly 1 or 0.
  if (beam_ != target) {
    float step = dt / kSwitchTime;
    // The step starts from the current strength, so a gate reversed midway turns back without a
    // jump. With dt = 0.07 the step is 0.2, about five frames for a full switch.
    beam_ = on_ ? std::min(1.0f, beam_ + step) : std::max(0.0f, beam_ - step);
  }
  ApplyLook();
}

void LaserGate::SetStateGate(LaserGateState state) {
  const bool rig = HasRig();
  if (state == LaserGateState::OnToOff) {
    on_ = false;
    if (colliderWall) colliderWall->SetEnabled(false);
    if (rig) {
      skeletonAnim->animationState().SetAnimation(0, "On_To_Off", false);
      skeletonAnim->animationState().AddAnimation(0, "Idle_Off", true, 0);
    } else {
      OnAnimationEvent("Off_Sound");
    }
  } else if (state == LaserGateState::OffToOn) {
    on_ = true;
    if (colliderWall) colliderWall->SetEnabled(true);
    if (rig) {
      skeletonAnim->animationState().SetAnimation(0, "Off_To_On", false);
      skeletonAnim->animationState().AddAnimation(0, "Idle_On", true, 0);
    } else {
      OnAnimationEvent("On_Sound");
    }
  }
}

void LaserGate::OnAnimationEvent(const std::string& name) {
  if (name == "On_Sound") {
    PlayClip(audioCheckPointOn);
  } else if (name == "Off_Sound") {
    PlayClip(audioCheckPointOff);
  }
}

void LaserGate::ApplyLook() {
  // Beams widen as they switch on and hum with a fast flicker while on.
  const float flicker = beam_ >= 1.0f ? Flicker(time_) : 1.0f;
  // The floor of 0.05 keeps a sliver of width at strength 0, where the alpha is 0 and nothing
  // shows.
  const float width = std::max(0.05f, beam_);
  for (std::size_t i = 0; i < beams_.size(); ++i) {
    engine::render::SpriteRenderer* r = beams_[i];
    // Computed from the saved alpha, not the current one, or the dimming would compound every
    // frame. A beam of alpha 0.8 at strength 0.5 is drawn at 0.4.
    r->color.a = beamAlpha_[i] * beam_ * flicker;
    engine::runtime::Transform& t = r->transform();
    // Setting the width it has would change nothing.
    if (const engine::runtime::Vec2 s = t.localScale(); s.x != width) t.SetLocalScale({width, s.y});
  }
  engine::runtime::Color lamp = on_ ? kLampOn : kLampOff;
  for (auto* r : lamps_) r->color = lamp;
}

}  // namespace game
