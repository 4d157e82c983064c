#include "engine/physics/OverlapGrid.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {

// Far past any level; keeps the cell numbers inside int32 for any finite box.
constexpr float kLimit = 1.0e6f;

int32_t CellOf(float v) {
  v = std::clamp(v, -kLimit, kLimit);  // NaN stays NaN and is caught below
  if (!(v == v)) return 0;
  // floor without the library call: the quotient is well inside int32, and whole numbers up to it
  // are exact floats.
  const float q = v / OverlapGrid::kCell;
  auto cell = static_cast<int32_t>(q);
  if (static_cast<float>(cell) > q) --cell;
  return cell;
}

}  // namespace

OverlapGrid::OverlapGrid() {
  buckets_.fill(kEnd);
  // Room for a busy level up front, so the pool rarely grows in play.
  nodes_.reserve(4096);
  big_.reserve(32);
}

OverlapGrid::Range OverlapGrid::Cells(const b2AABB& box) {
  Range r;
  r.x0 = CellOf(box.lowerBound.x - kMargin);
  r.y0 = CellOf(box.lowerBound.y - kMargin);
  r.x1 = CellOf(box.upperBound.x + kMargin);
  r.y1 = CellOf(box.upperBound.y + kMargin);
  return r;
}

bool OverlapGrid::Big(const b2AABB& box, const Range& r) {
  // A box that is not finite can be anywhere.
  bool finite = std::isfinite(box.lowerBound.x) && std::isfinite(box.lowerBound.y) &&
                std::isfinite(box.upperBound.x) && std::isfinite(box.upperBound.y);
  const int64_t w = static_cast<int64_t>(r.x1) - r.x0 + 1, h = static_cast<int64_t>(r.y1) - r.y0 + 1;
  return !finite || w > kMaxCells / 2 || h > kMaxCells / 2 || w * h > kMaxCells;
}

void OverlapGrid::Place(PhysicsShape& s, const b2AABB& box) {
  const Range r = Cells(box);
  // Too big to file cell by cell: every search reads it.
  const bool big = Big(box, r);
  s.gridBox_ = box;
  if (s.inGrid_) {
    if (big && s.gridBig_) return;
    if (!big && !s.gridBig_ && r.x0 == s.gridX0_ && r.y0 == s.gridY0_ && r.x1 == s.gridX1_ &&
        r.y1 == s.gridY1_)
      return;
    Erase(s);
  }
  s.inGrid_ = true;
  s.gridBig_ = big;
  ++count_;
  if (big) {
    big_.push_back(&s);
    return;
  }
  Insert(s, r);
}

void OverlapGrid::Insert(PhysicsShape& s, const Range& r) {
  s.gridX0_ = r.x0;
  s.gridY0_ = r.y0;
  s.gridX1_ = r.x1;
  s.gridY1_ = r.y1;
  for (int32_t y = r.y0; y <= r.y1; ++y) {
    for (int32_t x = r.x0; x <= r.x1; ++x) {
      int32_t n = free_;
      if (n == kEnd) {
        n = static_cast<int32_t>(nodes_.size());
        nodes_.push_back({});
      } else {
        free_ = nodes_[static_cast<std::size_t>(n)].next;
      }
      int32_t& head = buckets_[Bucket(x, y)];
      nodes_[static_cast<std::size_t>(n)] = {&s, head};
      head = n;
    }
  }
}

void OverlapGrid::Remove(PhysicsShape& s) {
  if (s.inGrid_) Erase(s);
}

void OverlapGrid::Erase(PhysicsShape& s) {
  if (s.gridBig_) {
    auto it = std::find(big_.begin(), big_.end(), &s);
    if (it != big_.end()) {
      *it = big_.back();
      big_.pop_back();
    }
  } else {
    // One entry was added per cell, so one comes out per cell, even where cells share a bucket.
    for (int32_t y = s.gridY0_; y <= s.gridY1_; ++y) {
      for (int32_t x = s.gridX0_; x <= s.gridX1_; ++x) {
        int32_t* link = &buckets_[Bucket(x, y)];
        while (*link != kEnd && nodes_[static_cast<std::size_t>(*link)].shape != &s)
          link = &nodes_[static_cast<std::size_t>(*link)].next;
        if (*link == kEnd) continue;
        int32_t n = *link;
        *link = nodes_[static_cast<std::size_t>(n)].next;
        nodes_[static_cast<std::size_t>(n)].next = free_;
        free_ = n;
      }
    }
  }
  s.inGrid_ = false;
  s.gridBig_ = false;
  --count_;
}

void OverlapGrid::Clear() {
  for (int32_t head : buckets_) {
    for (int32_t n = head; n != kEnd; n = nodes_[static_cast<std::size_t>(n)].next)
      nodes_[static_cast<std::size_t>(n)].shape->inGrid_ = false;
  }
  for (PhysicsShape* s : big_) s->inGrid_ = false;
  buckets_.fill(kEnd);
  nodes_.clear();
  free_ = kEnd;
  big_.clear();
  count_ = 0;
}

}  // namespace engine::physics
