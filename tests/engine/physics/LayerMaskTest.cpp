/*
 * Checks how layer names map to indices and bit masks, and how renaming changes that mapping. The
 * name table is static state shared by the tests, so the fixture restores it after each one and a
 * rename cannot leak into the next.
 */
#include <gtest/gtest.h>

#include "engine/physics/LayerMask.h"

namespace engine::physics {
namespace {

class LayerMaskTest : public ::testing::Test {
 protected:
  void TearDown() override { LayerMask::ResetNames(); }
};

TEST_F(LayerMaskTest, DefaultNamesAndMasks) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 6);
  EXPECT_EQ(LayerMask::NameToLayer("Obstacle"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("Wall"), 12);
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "unnamed layers are not found by an empty name";
  EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
  EXPECT_EQ(LayerMask::LayerToName(3), "");
  EXPECT_EQ(LayerMask::LayerToName(32), "");
  EXPECT_EQ(LayerMask::LayerToName(-1), "");
  // An unknown name adds no bit instead of failing: 64 | 256 gives 320.
  EXPECT_EQ(LayerMask::GetMask({"Enemy", "Obstacle", "Unknown"}), (1 << 6) | (1 << 8));
  EXPECT_EQ(LayerMask::GetMask({}), 0);
}

TEST_F(LayerMaskTest, RenamingAndTheTopLayer) {
  LayerMask::SetLayerName(31, "Top");
  LayerMask::SetLayerName(6, "Monster");
  LayerMask::SetLayerName(40, "Ignored");
  EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
  EXPECT_EQ(LayerMask::NameToLayer("Monster"), 6);
  LayerMask top = LayerMask::GetMask({"Top"});
  // Layer 31 is bit 31, the sign bit of a 32-bit int, so the mask is compared as unsigned.
  EXPECT_EQ(static_cast<uint32_t>(top.value), 0x80000000u);
  EXPECT_TRUE(top.Contains(31));
  EXPECT_FALSE(top.Contains(30));
  EXPECT_FALSE(top.Contains(32));
  LayerMask::ResetNames();
  EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 6);
  EXPECT_EQ(LayerMask::NameToLayer("Top"), -1);
}

}  // namespace
}  // namespace engine::physics
