#pragma once
// Open-addressing map from a 64-bit pair key to a slot index, used to find the record of two
// touching shapes from inside Box2D's contact callbacks. Inserts and erases allocate nothing once
// the table has grown to the scene's high-water mark.

#include <cstdint>
#include <vector>

namespace engine::physics {

class PairTable {
 public:
  static constexpr int32_t kNone = -1;

  // kNone when absent.
  int32_t Find(uint64_t key) const;
  // The key must be absent; value must not be kNone.
  void Insert(uint64_t key, int32_t value);
  void Erase(uint64_t key);
  void Clear();
  std::size_t size() const { return size_; }

 private:
  struct Entry {
    uint64_t key = 0;
    int32_t value = kNone;
  };

  std::size_t Home(uint64_t key) const;
  void Grow();

  std::vector<Entry> entries_;
  std::size_t size_ = 0;
  std::size_t mask_ = 0;
};

}  // namespace engine::physics
