#pragma once
// Moves its object (the camera's) to follow one or more weighted targets, inside numeric
// boundaries, with damping, a viewport offset and numbered shake presets.
//
// Boundaries limit the visible edges: with the right boundary on, the view's right edge never
// passes rightBoundary (so the camera x stays at most rightBoundary - half the view width).
// Offsets are fractions of half the view: offsetX 0.3 puts the camera 30% of its half-width to
// the right of the targets, showing more of what lies ahead.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Random.h"

namespace engine::runtime {
class GameObject;
}

namespace engine::render {

class Camera;

struct CameraTarget {
  runtime::Transform* transform = nullptr;
  float influenceH = 1, influenceV = 1;
  runtime::Vec2 offset;
  // Blending in (towards 1) or out (towards 0, then removed) over a duration.
  float blend = 1, blendSpeed = 0;
  bool removing = false;
  // Cleared when the object is freed; the entry itself goes at the follower's next pass.
  runtime::GameObject* object = nullptr;
};

struct ShakePreset {
  runtime::Vec2 amplitude{0.2f, 0.2f};  // world units at the start
  float frequency = 20;                 // oscillations per second
  float duration = 0.3f;                // seconds (unscaled), fading out to nothing
};

class CameraFollower : public runtime::Component {
 public:
  // The follower the game talks to: the most recently enabled one.
  static CameraFollower* Instance();
  static std::vector<ShakePreset> DefaultShakePresets();

  bool followHorizontal = true, followVertical = true;
  // Time constants in seconds; 0 snaps to the targets every frame.
  float horizontalFollowSmoothness = 0.15f, verticalFollowSmoothness = 0.15f;
  float offsetX = 0, offsetY = 0;
  bool useLeftBoundary = false, useRightBoundary = false, useTopBoundary = false, useBottomBoundary = false;
  float leftBoundary = 0, rightBoundary = 0, topBoundary = 0, bottomBoundary = 0;
  // Follow in real time (keeps moving in slow motion); shakes always run in real time.
  bool ignoreTimeScale = false;
  std::vector<ShakePreset> shakePresets = DefaultShakePresets();

  void AddTarget(runtime::Transform* target, float influenceH = 1, float influenceV = 1, float duration = 0,
                 runtime::Vec2 offset = {});
  void RemoveTarget(runtime::Transform* target, float duration = 0);
  void RemoveAllTargets(float duration = 0);
  const std::vector<CameraTarget>& targets() const { return targets_; }
  // Weighted mid-point of the targets plus their offsets; the current position with no targets.
  runtime::Vec2 TargetsMidPoint() const;
  // Jumps to the targets now (boundaries and offset applied), no damping.
  void CenterOnTargets();

  void SetRightBoundary(float x);
  // Starts the numbered preset; several shakes may run at once. Unknown numbers are ignored.
  void Shake(int presetIndex);
  void Shake(const ShakePreset& preset);
  void StopShake();
  bool isShaking() const;
  runtime::Vec2 shakeOffset() const { return shakeOffset_; }

  template <class V>
  void Visit(V& v) {
    v("followHorizontal", followHorizontal);
    v("followVertical", followVertical);
    v("horizontalFollowSmoothness", horizontalFollowSmoothness);
    v("verticalFollowSmoothness", verticalFollowSmoothness);
    v("offsetX", offsetX);
    v("offsetY", offsetY);
    v("useLeftBoundary", useLeftBoundary);
    v("useRightBoundary", useRightBoundary);
    v("useTopBoundary", useTopBoundary);
    v("useBottomBoundary", useBottomBoundary);
    v("leftBoundary", leftBoundary);
    v("rightBoundary", rightBoundary);
    v("topBoundary", topBoundary);
    v("bottomBoundary", bottomBoundary);
    v("ignoreTimeScale", ignoreTimeScale);
  }

  CameraFollower();
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  ~CameraFollower() override;

 private:
  struct ActiveShake {
    ShakePreset preset;
    float elapsed = 0;
    float phaseX = 0, phaseY = 0;
    bool active = false;
  };
  static void ForgetFreed(runtime::GameObject& obj);
  void DropDeadTargets();
  runtime::Vec2 Goal() const;
  runtime::Vec2 Clamp(runtime::Vec2 p) const;
  runtime::Vec2 HalfView() const;
  Camera* camera() const;
  void UpdateShake(float dt);

  std::vector<CameraTarget> targets_;
  std::array<ActiveShake, 4> shakes_{};
  runtime::Vec2 shakeOffset_;
  runtime::Rng rng_{0x5EED};
};

}  // namespace engine::render
