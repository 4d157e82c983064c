/*
 * Play ignores its arguments, PoseOf answers Idle for any animation name, and the lifecycle hooks
 * do nothing.
 */
#include "game/enemies/ShapePuppet.h"

namespace game {

void ShapePuppet::Awake() {}

void ShapePuppet::OnEnable() {}

void ShapePuppet::LateUpdate() {}

void ShapePuppet::Play(std::string_view /*animation*/, bool /*loop*/) {}

ShapePuppet::Pose ShapePuppet::PoseOf(std::string_view /*animation*/) {
  return Pose::Idle;
}

}  // namespace game
