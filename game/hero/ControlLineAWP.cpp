/*
 * Draws a horizontal aim line from a given point to the first collider a raycast meets, and moves
 * a particle effect to its end.
 */
#include "game/hero/ControlLineAWP.h"

#include "engine/physics/Physics2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace game {

using engine::runtime::Vec2;
using engine::runtime::Vec3;

void ControlLineAWP::Awake() {
  line = GetComponent<engine::render::LineRenderer>();
  if (line) line->SetPositionCount(2);
}

void ControlLineAWP::ShowLine(Vec3 startPos, bool isRight) {
  const Vec2 start = startPos.xy();
  const Vec2 dir = isRight ? Vec2{1, 0} : Vec2{-1, 0};
  const auto hit = engine::physics::Physics2D::Raycast(start, dir, kLength, layerMask);
  // On a miss the line runs its full length: from (2, 1) facing left it ends at (-28, 1).
  const Vec2 end = hit ? hit.point : start + dir * kLength;
  if (line) {
    if (line->positionCount() != 2) line->SetPositionCount(2);
    line->SetPosition(0, start);
    line->SetPosition(1, end);
  }
  if (parShoot) {
    parShoot->transform().SetPosition(end);
    // Play is skipped while the effect is running, so repeated calls only move it.
    if (!parShoot->isPlaying()) parShoot->Play();
  }
}

}  // namespace game
