#pragma once
// One test of a transition on a controller parameter.

namespace engine::anim {

enum class AnimatorConditionMode {
  If,        // bool or trigger is set
  IfNot,     // bool is not set
  Greater,   // float or int > threshold
  Less,      // float or int < threshold
  Equals,    // int == threshold
  NotEqual,  // int != threshold
};

struct AnimatorCondition {
  int parameter = 0;  // index into the controller's parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

}  // namespace engine::anim
