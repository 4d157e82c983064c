#pragma once
// A pool's name and, once found, its pool: a call site that takes from the same pool every frame
// keeps one (static) and has ObjectPooling look the name up once per manager. Pools are never
// removed, so a found pool stays right for the manager that found it; another manager looks again.

#include <cstdint>
#include <string_view>

namespace game {

class ObjectPooling;
class PoolQueue;

class PoolName {
 public:
  constexpr explicit PoolName(std::string_view name) : name_(name) {}
  std::string_view name() const { return name_; }

 private:
  friend class ObjectPooling;
  std::string_view name_;
  std::uint64_t manager_ = 0;  // the instance number of the manager that found queue_
  PoolQueue* queue_ = nullptr;
};

}  // namespace game
