#pragma once
// Global physics settings and queries, in the shape game code expects: rays, box and circle
// casts, overlaps, the layer collision matrix, gravity. Layer masks are int bit sets (LayerMask
// converts). The NonAlloc forms write into the caller's buffer and allocate nothing; the All
// forms return a new vector.

#include <limits>
#include <span>
#include <vector>

#include "engine/physics/RaycastHit2D.h"
#include "engine/runtime/Math.h"

namespace engine::physics {

class Collider2D;

class Physics2D {
 public:
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = -1;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Whether queries report trigger colliders.
  static inline bool queriesHitTriggers = true;
  // Whether casts starting inside a collider report it (at distance 0, normal against the cast).
  static inline bool queriesStartInColliders = true;

  static runtime::Vec2 gravity();
  static void SetGravity(runtime::Vec2 g);

  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  static int GetLayerCollisionMask(int layer);
  static void SetLayerCollisionMask(int layer, int mask);

  static RaycastHit2D Raycast(runtime::Vec2 origin, runtime::Vec2 direction, float distance = kInfinity,
                              int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit2D> RaycastAll(runtime::Vec2 origin, runtime::Vec2 direction,
                                              float distance = kInfinity,
                                              int layerMask = DefaultRaycastLayers);
  static int RaycastNonAlloc(runtime::Vec2 origin, runtime::Vec2 direction, std::span<RaycastHit2D> results,
                             float distance = kInfinity, int layerMask = DefaultRaycastLayers);
  static RaycastHit2D Linecast(runtime::Vec2 start, runtime::Vec2 end, int layerMask = DefaultRaycastLayers);

  // angle in degrees; a box of full size (width, height).
  static RaycastHit2D BoxCast(runtime::Vec2 origin, runtime::Vec2 size, float angle, runtime::Vec2 direction,
                              float distance = kInfinity, int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit2D> BoxCastAll(runtime::Vec2 origin, runtime::Vec2 size, float angle,
                                              runtime::Vec2 direction, float distance = kInfinity,
                                              int layerMask = DefaultRaycastLayers);
  static int BoxCastNonAlloc(runtime::Vec2 origin, runtime::Vec2 size, float angle, runtime::Vec2 direction,
                             std::span<RaycastHit2D> results, float distance = kInfinity,
                             int layerMask = DefaultRaycastLayers);

  static RaycastHit2D CircleCast(runtime::Vec2 origin, float radius, runtime::Vec2 direction,
                                 float distance = kInfinity, int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit2D> CircleCastAll(runtime::Vec2 origin, float radius, runtime::Vec2 direction,
                                                 float distance = kInfinity,
                                                 int layerMask = DefaultRaycastLayers);
  static int CircleCastNonAlloc(runtime::Vec2 origin, float radius, runtime::Vec2 direction,
                                std::span<RaycastHit2D> results, float distance = kInfinity,
                                int layerMask = DefaultRaycastLayers);

  // Any one collider overlapping (nullptr if none).
  static Collider2D* OverlapCircle(runtime::Vec2 point, float radius, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapCircleAll(runtime::Vec2 point, float radius,
                                                   int layerMask = DefaultRaycastLayers);
  static int OverlapCircleNonAlloc(runtime::Vec2 point, float radius, std::span<Collider2D*> results,
                                   int layerMask = DefaultRaycastLayers);
  static Collider2D* OverlapBox(runtime::Vec2 point, runtime::Vec2 size, float angle,
                                int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapBoxAll(runtime::Vec2 point, runtime::Vec2 size, float angle,
                                                int layerMask = DefaultRaycastLayers);
  static int OverlapBoxNonAlloc(runtime::Vec2 point, runtime::Vec2 size, float angle,
                                std::span<Collider2D*> results, int layerMask = DefaultRaycastLayers);
  static Collider2D* OverlapPoint(runtime::Vec2 point, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapPointAll(runtime::Vec2 point, int layerMask = DefaultRaycastLayers);
  static int OverlapPointNonAlloc(runtime::Vec2 point, std::span<Collider2D*> results,
                                  int layerMask = DefaultRaycastLayers);

  // Queries see where bodies were at the last step. This moves bodies and colliders whose
  // Transforms changed since then, for code that must query right after moving things.
  static void SyncTransforms();

  // Tests: call after Runtime::Reset(). Clears the world and restores every default (gravity,
  // matrix, query flags, layer names).
  static void Reset();
};

}  // namespace engine::physics
