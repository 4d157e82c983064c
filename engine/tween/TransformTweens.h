#pragma once
// Shortcuts that tween a Transform. Each tween's target is the transform, so
// TweenManager::Instance().Kill(&transform) stops them all; kill them before the object is
// destroyed (pooled objects, which are only deactivated, can keep theirs).
//
// The single-axis moves write only their axis each frame and read the other one as it is then,
// so they share the transform with physics or another tween driving the other axis.

#include <span>

#include "engine/runtime/Math.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Path.h"
#include "engine/tween/TweenHandle.h"

namespace engine::tween {

// World position.
TweenHandle DOMove(runtime::Transform& transform, runtime::Vec2 end, float duration);
TweenHandle DOMoveX(runtime::Transform& transform, float endX, float duration);
TweenHandle DOMoveY(runtime::Transform& transform, float endY, float duration);
// Position relative to the parent.
TweenHandle DOLocalMove(runtime::Transform& transform, runtime::Vec2 end, float duration);
TweenHandle DOLocalMoveX(runtime::Transform& transform, float endX, float duration);
TweenHandle DOLocalMoveY(runtime::Transform& transform, float endY, float duration);
// Local scale.
TweenHandle DOScale(runtime::Transform& transform, runtime::Vec2 end, float duration);
TweenHandle DOScale(runtime::Transform& transform, float uniform, float duration);
TweenHandle DOScaleX(runtime::Transform& transform, float endX, float duration);
TweenHandle DOScaleY(runtime::Transform& transform, float endY, float duration);
// Rotation about z in degrees, world and local. The angle is tweened as a number: 0 -> 720 spins
// twice.
TweenHandle DORotate(runtime::Transform& transform, float endDegrees, float duration);
TweenHandle DOLocalRotate(runtime::Transform& transform, float endDegrees, float duration);
// Hops in world space to `end` (see Tweens::Jump).
TweenHandle DOJump(runtime::Transform& transform, runtime::Vec2 end, float jumpPower, int numJumps,
                   float duration);
TweenHandle DOLocalJump(runtime::Transform& transform, runtime::Vec2 end, float jumpPower, int numJumps,
                        float duration);
// From the current world position through `waypoints` (world space).
TweenHandle DOPath(runtime::Transform& transform, std::span<const runtime::Vec2> waypoints, float duration,
                   PathType type = PathType::Linear, int resolution = 10);
TweenHandle DOLocalPath(runtime::Transform& transform, std::span<const runtime::Vec2> waypoints,
                        float duration, PathType type = PathType::Linear, int resolution = 10);

}  // namespace engine::tween
