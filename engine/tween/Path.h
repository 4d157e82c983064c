#pragma once
// A path through points, walked at constant speed: PointAt(t) is the point a fraction t of the
// way along its length. Catmull-Rom paths pass through every point; their length is measured on
// `resolution` samples per segment. Build reuses the storage, so pooled tweens rebuild paths
// without allocating once warmed up.

#include <cstddef>
#include <span>
#include <vector>

#include "engine/runtime/Math.h"

namespace engine::tween {

enum class PathType : uint8_t { Linear, CatmullRom };

class Path {
 public:
  Path() = default;
  Path(std::span<const runtime::Vec2> points, PathType type = PathType::Linear, int resolution = 10) {
    Build(points, type, resolution);
  }

  // Non-finite points are dropped; resolution is clamped to [1, 100].
  void Build(std::span<const runtime::Vec2> points, PathType type = PathType::Linear, int resolution = 10);
  void Clear();
  // Room for this many points and length samples, so building a path that fits allocates nothing.
  void Reserve(std::size_t points, std::size_t samples) {
    points_.reserve(points);
    cumulative_.reserve(samples);
  }

  // t is clamped to [0, 1]. An empty path gives (0, 0), a single point gives that point.
  runtime::Vec2 PointAt(float t) const;
  float Length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
  bool Empty() const { return points_.empty(); }
  PathType type() const { return type_; }
  const std::vector<runtime::Vec2>& points() const { return points_; }

 private:
  // Point on segment `segment` (from points_[segment] to points_[segment + 1]) at local u in [0, 1].
  runtime::Vec2 SegmentPoint(int segment, float u) const;

  std::vector<runtime::Vec2> points_;
  std::vector<float> cumulative_;  // arc length at each sample; samples_ per segment
  PathType type_ = PathType::Linear;
  int samplesPerSegment_ = 1;
};

}  // namespace engine::tween
