#pragma once
// A pool's objects as a ring: the front is the next object to hand out, and handing it out moves
// it to the back. Kept in one vector so reuse never allocates.

#include <cstddef>
#include <vector>

namespace engine::runtime {
class GameObject;
}

namespace game {

class PoolQueue {
 public:
  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }
  engine::runtime::GameObject* Front() const { return items_.empty() ? nullptr : items_[head_]; }
  // Moves the front to the back and returns it.
  engine::runtime::GameObject* Rotate() {
    engine::runtime::GameObject* obj = items_[head_];
    head_ = (head_ + 1) % items_.size();
    return obj;
  }
  // Appends at the back (just before the front, in ring order).
  void PushBack(engine::runtime::GameObject* obj) {
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(head_), obj);
    head_ = (head_ + 1) % items_.size();
    if (items_.size() == 1) head_ = 0;
  }
  // In queue order, front first.
  engine::runtime::GameObject* At(std::size_t i) const { return items_[(head_ + i) % items_.size()]; }
  void Reserve(std::size_t n) { items_.reserve(n); }

 private:
  std::vector<engine::runtime::GameObject*> items_;
  std::size_t head_ = 0;
};

}  // namespace game
