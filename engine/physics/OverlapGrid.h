#pragma once
// A coarse spatial hash of the non-dynamic shapes, for the kinematic overlap pass: it names every
// shape whose bounds come near a box (and maybe a few more), far cheaper than walking Box2D's
// broad phase, which also holds every dynamic body. Buckets are fixed, so cells that hash alike
// share one and only add candidates; shapes too big for a few cells sit on a list every search
// reads. Bucket entries come from one shared pool, so shapes roaming over new cells allocate
// nothing once the pool has grown to the scene's high-water mark.

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsShape.h"

namespace engine::physics {

class OverlapGrid {
 public:
  static constexpr float kCell = 2.0f;
  // Added around every box, so shapes closer than Box2D's touch margin share a cell.
  static constexpr float kMargin = 0.01f;

  OverlapGrid();

  // Files the shape under box (its bounds now), moving it if it was filed elsewhere.
  void Place(PhysicsShape& s, const b2AABB& box);
  void Remove(PhysicsShape& s);
  void Clear();

  // Calls f(shape) once for each filed shape whose box comes within the margin of this one. False,
  // having called nothing, for a box too big (or not finite) to search cell by cell.
  template <class F>
  bool ForEachNear(const b2AABB& box, F&& f);

  std::size_t size() const { return count_; }

 private:
  struct Range {
    int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  };
  static constexpr std::size_t kBuckets = 1024;
  static constexpr int32_t kMaxCells = 16;  // a shape over more cells than this goes on the big list

  static Range Cells(const b2AABB& box);
  static bool Big(const b2AABB& box, const Range& r);
  static std::size_t Bucket(int32_t x, int32_t y);
  void Insert(PhysicsShape& s, const Range& r);
  void Erase(PhysicsShape& s);
  bool Visit(PhysicsShape& s, const b2AABB& box);

  struct Node {
    PhysicsShape* shape;
    int32_t next;
  };
  static constexpr int32_t kEnd = -1;

  std::array<int32_t, kBuckets> buckets_;  // first node of each bucket's list
  std::vector<Node> nodes_;
  int32_t free_ = kEnd;  // first unused node
  std::vector<PhysicsShape*> big_;
  std::size_t count_ = 0;
  uint32_t mark_ = 0;
};

template <class F>
bool OverlapGrid::ForEachNear(const b2AABB& box, F&& f) {
  const Range r = Cells(box);
  if (Big(box, r)) return false;
  ++mark_;
  for (PhysicsShape* s : big_) {
    if (Visit(*s, box)) f(*s);
  }
  for (int32_t y = r.y0; y <= r.y1; ++y) {
    for (int32_t x = r.x0; x <= r.x1; ++x) {
      for (int32_t n = buckets_[Bucket(x, y)]; n != kEnd; n = nodes_[static_cast<std::size_t>(n)].next) {
        PhysicsShape* s = nodes_[static_cast<std::size_t>(n)].shape;
        if (Visit(*s, box)) f(*s);
      }
    }
  }
  return true;
}

inline bool OverlapGrid::Visit(PhysicsShape& s, const b2AABB& box) {
  if (s.gridMark_ == mark_) return false;
  s.gridMark_ = mark_;
  // Cells are coarse: most shapes met in them are nowhere near. (Written so NaN bounds pass.)
  const b2AABB& b = s.gridBox_;
  const float m = 2 * kMargin;
  return !(b.lowerBound.x - m > box.upperBound.x || box.lowerBound.x - m > b.upperBound.x ||
           b.lowerBound.y - m > box.upperBound.y || box.lowerBound.y - m > b.upperBound.y);
}

inline std::size_t OverlapGrid::Bucket(int32_t x, int32_t y) {
  const uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
  return (h ^ (h >> 13)) & (kBuckets - 1);
}

}  // namespace engine::physics
