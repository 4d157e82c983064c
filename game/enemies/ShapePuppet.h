#pragma once
// Poses for an enemy drawn with engine shapes rather than a rig: the Animator's behaviours name
// an animation ("Idle", "Run", "Attack", "Hit", "Die", "Spawn"...) and the puppet moves the
// "Body" child's parts to match: a breathing idle, a bobbing run, a wind-up and lunge for the
// attack tell, a flinch, a topple on death.

#include <string>
#include <string_view>

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace game {

class ShapePuppet : public engine::runtime::Component {
 public:
  enum class Pose { Idle, Run, Attack, Hit, Die, Spawn, Jump };

  // Seconds of the attack wind-up before the lunge (the tell).
  float windUp = 0.35f;
  float lunge = 0.25f;

  template <class V>
  void Visit(V& v) {
    v("windUp", windUp);
    v("lunge", lunge);
  }

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

  void Play(std::string_view animation, bool loop);
  Pose pose() const { return pose_; }
  const std::string& animation() const { return animation_; }

  static Pose PoseOf(std::string_view animation);

 private:
  engine::runtime::Transform* body_ = nullptr;
  engine::runtime::Vec2 restPos_;
  engine::runtime::Vec2 restScale_{1, 1};
  std::string animation_;
  Pose pose_ = Pose::Idle;
  float time_ = 0;
  bool loop_ = true;
};

}  // namespace game
