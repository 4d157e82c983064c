#pragma once
// An animation controller: parameters and one or more layers of states, read from
// assets/animators/<name>.json. Shared read-only by every Animator that uses it.
//
// Format (members without * are optional):
//   parameters: [{name*, type*: Float|Int|Bool|Trigger, default}]
//   layers: [{name, defaultState, states*, anyStateTransitions}]  or, for one layer, the layer's
//           members at the top level
//   state: {name*, speed, motion, loop, length, behaviours: [{type*, ...fields}],
//           events: [{time*, function*, int, float, string}],
//           transitions: [transition]}
//   transition: {to*, conditions: [{parameter*, mode*, threshold}], hasExitTime, exitTime,
//                canTransitionToSelf}
//   modes: If, IfNot (Bool, Trigger); Greater, Less (Float, Int); Equals, NotEqual (Int).
//   hasExitTime defaults to whether exitTime is given; a transition needs conditions or an exit
//   time. defaultState defaults to the first state.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimatorControllerLayer.h"
#include "engine/anim/AnimatorControllerParameter.h"

namespace engine::anim {

class AnimatorController {
 public:
  const std::string& name() const { return name_; }
  const std::string& source() const { return source_; }
  const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorControllerLayer>& layers() const { return layers_; }
  int FindParameter(std::string_view name) const;  // index or -1

  // nullptr on failure with `*error` = "<source>: <what is wrong>".
  static std::shared_ptr<AnimatorController> ReadString(std::string_view text, const std::string& source,
                                                        std::string* error = nullptr);
  static std::shared_ptr<AnimatorController> ReadJson(const nlohmann::json& root, const std::string& source,
                                                      std::string* error = nullptr);
  // By resource path: "Animator/Ak_Animator" -> <assets>/animators/Ak_Animator.json. Loaded
  // once and shared; a failure is logged once per path and gives nullptr.
  static std::shared_ptr<const AnimatorController> Load(std::string_view resourcePath);
  static void ClearCache();

  // 32-bit FNV-1a of the name, as state and parameter hashes use.
  static int StringToHash(std::string_view name);

  // Reports a problem (missing clip-event handler, unknown behaviour type...) once per
  // controller and key.
  void ReportOnce(const std::string& key, const std::string& message) const;

 private:
  std::string name_, source_;
  std::vector<AnimatorControllerParameter> parameters_;
  std::vector<AnimatorControllerLayer> layers_;
  mutable std::unordered_set<std::string> reported_;
};

}  // namespace engine::anim
