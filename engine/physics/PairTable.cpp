/*
 * Hash table with linear probing: a search starts at the key's home slot and steps on, wrapping
 * with a power-of-two mask, until it meets the key or an empty slot. Insert keeps at least a
 * quarter of the slots empty, so these loops end, and Erase closes the gap it makes so no later
 * key is cut off from its home.
 */
#include "engine/physics/PairTable.h"

namespace engine::physics {

std::size_t PairTable::Home(uint64_t key) const {
  // splitmix64 finaliser: shape ids are small and dense, so spread them before masking.
  key ^= key >> 30;
  key *= 0xbf58476d1ce4e5b9ull;
  key ^= key >> 27;
  key *= 0x94d049bb133111ebull;
  key ^= key >> 31;
  return static_cast<std::size_t>(key) & mask_;
}

int32_t PairTable::Find(uint64_t key) const {
  if (size_ == 0) return kNone;
  for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
    const Entry& e = entries_[i];
    if (e.value == kNone) return kNone;
    if (e.key == key) return e.value;
  }
}

void PairTable::Insert(uint64_t key, int32_t value) {
  // 64 slots hold 48 entries (48 * 4 = 64 * 3); the 49th doubles the table.
  if ((size_ + 1) * 4 > entries_.size() * 3) Grow();
  std::size_t i = Home(key);
  while (entries_[i].value != kNone) i = (i + 1) & mask_;
  entries_[i] = Entry{key, value};
  ++size_;
}

void PairTable::Erase(uint64_t key) {
  if (size_ == 0) return;
  std::size_t i = Home(key);
  while (true) {
    if (entries_[i].value == kNone) return;
    if (entries_[i].key == key) break;
    i = (i + 1) & mask_;
  }
  // Backward-shift deletion keeps every probe chain unbroken without tombstones.
  std::size_t hole = i;
  for (std::size_t j = (hole + 1) & mask_; entries_[j].value != kNone; j = (j + 1) & mask_) {
    std::size_t home = Home(entries_[j].key);
    // An entry stays if its home lies after the hole: with the hole at 5, an entry in slot 7 moves
    // if its home is 5 but not if it is 6.
    bool movable = (j > hole) ? (home <= hole || home > j) : (home <= hole && home > j);
    if (movable) {
      entries_[hole] = entries_[j];
      hole = j;
    }
  }
  entries_[hole] = Entry{};
  --size_;
}

void PairTable::Clear() {
  for (Entry& e : entries_) e = Entry{};
  size_ = 0;
}

void PairTable::Grow() {
  std::vector<Entry> old;
  old.swap(entries_);
  std::size_t capacity = old.empty() ? 64 : old.size() * 2;
  entries_.assign(capacity, Entry{});
  mask_ = capacity - 1;
  size_ = 0;
  for (const Entry& e : old) {
    if (e.value != kNone) Insert(e.key, e.value);
  }
}

}  // namespace engine::physics
