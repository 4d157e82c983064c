/*
 * Checks PairTable, a map from 64-bit keys to int values, against a standard map under random
 * churn, then checks that clearing leaves it usable.
 */
#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

#include "engine/physics/PairTable.h"

namespace engine::physics {
namespace {

// Random inserts and erases over a small key range (so probe chains collide and wrap), checked
// against std::unordered_map after every operation batch.
TEST(PairTableTest, MatchesAReferenceMapUnderChurn) {
  for (uint32_t seed : {1u, 7u, 42u}) {
    std::mt19937 rng(seed);
    PairTable table;
    std::unordered_map<uint64_t, int32_t> ref;
    std::uniform_int_distribution<uint32_t> id(1, 60);
    for (int step = 0; step < 20000; ++step) {
      uint32_t a = id(rng), b = id(rng);
      // The smaller id goes in the upper 32 bits, so both orders give one key: 7 and 3 become (3
      // << 32) | 7.
      uint64_t key = (static_cast<uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
      // A drawn key is toggled, so Insert never meets a key already present and the table keeps
      // both growing and shrinking.
      if (ref.count(key)) {
        table.Erase(key);
        ref.erase(key);
      } else {
        table.Insert(key, step);
        ref[key] = step;
      }
      if (step % 500 == 0) {
        ASSERT_EQ(table.size(), ref.size()) << "seed " << seed;
        for (uint32_t x = 1; x <= 60; ++x) {
          // Starting at x visits each possible key once, including absent ones, so an erased key
          // that is still found fails too.
          for (uint32_t y = x; y <= 60; ++y) {
            uint64_t k = (static_cast<uint64_t>(x) << 32) | y;
            auto it = ref.find(k);
            ASSERT_EQ(table.Find(k), it == ref.end() ? PairTable::kNone : it->second) << "seed " << seed;
          }
        }
      }
    }
  }
}

TEST(PairTableTest, ClearEmptiesAndStaysUsable) {
  PairTable table;
  for (int i = 0; i < 100; ++i) table.Insert(static_cast<uint64_t>(i), i);
  table.Clear();
  EXPECT_EQ(table.size(), 0u);
  EXPECT_EQ(table.Find(5), PairTable::kNone);
  table.Erase(5);  // absent: nothing happens
  table.Insert(5, 9);
  EXPECT_EQ(table.Find(5), 9);
}

}  // namespace
}  // namespace engine::physics
