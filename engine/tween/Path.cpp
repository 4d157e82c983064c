/*
 * Build stores the finite points and a running arc length at each sample. PointAt turns a fraction
 * of the total length into a sample interval by binary search, then into a segment and local u,
 * which SegmentPoint evaluates.
 */
#include "engine/tween/Path.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {

using runtime::Vec2;

void Path::Build(std::span<const Vec2> points, PathType type, int resolution) {
  points_.clear();
  cumulative_.clear();
  for (Vec2 p : points) {
    if (std::isfinite(p.x) && std::isfinite(p.y)) points_.push_back(p);
  }
  type_ = type;
  // A straight segment needs one sample, as its length is exact.
  samplesPerSegment_ = type == PathType::Linear ? 1 : std::clamp(resolution, 1, 100);
  if (points_.empty()) return;
  int segments = static_cast<int>(points_.size()) - 1;
  // The leading 0 makes cumulative_ hold segments * samplesPerSegment_ + 1 entries, so index k is
  // the start of interval k.
  cumulative_.push_back(0.0f);
  Vec2 prev = points_.front();
  for (int s = 0; s < segments; ++s) {
    for (int k = 1; k <= samplesPerSegment_; ++k) {
      Vec2 p = SegmentPoint(s, static_cast<float>(k) / samplesPerSegment_);
      cumulative_.push_back(cumulative_.back() + Vec2::Distance(prev, p));
      prev = p;
    }
  }
}

void Path::Clear() {
  points_.clear();
  cumulative_.clear();
}

Vec2 Path::SegmentPoint(int segment, float u) const {
  const Vec2& p1 = points_[segment];
  const Vec2& p2 = points_[segment + 1];
  if (type_ == PathType::Linear) return Vec2::Lerp(p1, p2, u);
  // End tangents mirror the neighbouring segment so the curve leaves and arrives straight.
  int last = static_cast<int>(points_.size()) - 1;
  Vec2 p0 = segment > 0 ? points_[segment - 1] : p1 * 2.0f - p2;
  Vec2 p3 = segment + 2 <= last ? points_[segment + 2] : p2 * 2.0f - p1;
  float u2 = u * u;
  float u3 = u2 * u;
  return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
         0.5f;
}

Vec2 Path::PointAt(float t) const {
  if (points_.empty()) return {};
  if (points_.size() == 1 || Length() <= 0.0f) return points_.front();
  if (!std::isfinite(t) || t <= 0.0f) return points_.front();
  if (t >= 1.0f) return points_.back();
  float d = t * Length();
  // First sample whose arc length reaches d; the point lies between it and the one before.
  auto it = std::lower_bound(cumulative_.begin() + 1, cumulative_.end(), d);
  int k = static_cast<int>(it - cumulative_.begin()) - 1;
  float span = cumulative_[k + 1] - cumulative_[k];
  // Repeated points give a zero span, which must not be divided by.
  float frac = span > 0.0f ? (d - cumulative_[k]) / span : 0.0f;
  float param = (static_cast<float>(k) + frac) / samplesPerSegment_;
  // Rounding can bring param up to the last point's index; the cap keeps segment + 1 valid and
  // lets u reach 1.
  int segment = std::min(static_cast<int>(param), static_cast<int>(points_.size()) - 2);
  return SegmentPoint(segment, param - static_cast<float>(segment));
}

}  // namespace engine::tween
