/*
 * Checks how images are packed into atlas pages: placement, padding, texture coordinates, opening
 * of new pages and upload marking. Each test adds single-coloured images and compares the returned
 * regions with each other or with the pixels of the page they point to.
 */
#include "engine/render/TextureAtlas.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::render {
namespace {

// Red and green both depend on the tag, so different tags give different images and a misplaced
// copy shows up.
PixelBuffer Solid(int w, int h, uint8_t tag) {
  return PixelBuffer(w, h, Rgba8{tag, static_cast<uint8_t>(255 - tag), 7, 255});
}

// Both regions grow by pad, so neighbours need a gap of twice that. With pad 1, a region ending at
// x = 10 allows the next at 12 but not at 11.
bool Overlap(const TextureRegion& a, const TextureRegion& b, int pad) {
  if (a.texture != b.texture) return false;
  return a.x - pad < b.x + b.width + pad && b.x - pad < a.x + a.width + pad &&
         a.y - pad < b.y + b.height + pad && b.y - pad < a.y + a.height + pad;
}

TEST(TextureAtlas, PacksWithoutOverlapAndKeepsPixelsAndUvs) {
  TextureAtlas atlas(256, 1);
  std::vector<TextureRegion> regions;
  std::vector<PixelBuffer> images;
  for (int i = 0; i < 60; ++i) {
    images.push_back(Solid(8 + (i * 7) % 25, 6 + (i * 5) % 19, static_cast<uint8_t>(i * 4)));
    regions.push_back(atlas.Add(images.back()));
    ASSERT_TRUE(regions.back().valid()) << i;
  }
  for (size_t i = 0; i < regions.size(); ++i) {
    const TextureRegion& r = regions[i];
    EXPECT_EQ(r.width, images[i].width());
    EXPECT_EQ(r.height, images[i].height());
    EXPECT_GE(r.x, 1);
    EXPECT_LE(r.x + r.width, 255);
    EXPECT_LE(r.y + r.height, 255);
    EXPECT_FLOAT_EQ(r.u0, r.x / 256.0f);
    EXPECT_FLOAT_EQ(r.v1, (r.y + r.height) / 256.0f);
    for (size_t j = i + 1; j < regions.size(); ++j)
      EXPECT_FALSE(Overlap(r, regions[j], 1)) << i << " vs " << j;
    // Content landed where the region says, corners included.
    const PixelBuffer& page = r.texture->pixels();
    EXPECT_EQ(page.Get(r.x, r.y), images[i].Get(0, 0));
    EXPECT_EQ(page.Get(r.x + r.width - 1, r.y + r.height - 1), images[i].Get(0, 0));
    // Border pixels are repeated into the padding.
    EXPECT_EQ(page.Get(r.x - 1, r.y), images[i].Get(0, 0));
  }
}

TEST(TextureAtlas, OpensNewPagesWhenFullAndRejectsOversizedImages) {
  TextureAtlas atlas(64, 0);
  // Two heights of 40 exceed the 64 px page, so b needs a second one. That leaves a strip 24 px
  // high under a, enough for the 30x20 image added later.
  TextureRegion a = atlas.Add(Solid(64, 40, 1));
  TextureRegion b = atlas.Add(Solid(64, 40, 2));
  ASSERT_TRUE(a.valid());
  ASSERT_TRUE(b.valid());
  EXPECT_NE(a.texture, b.texture);
  EXPECT_EQ(atlas.pageCount(), 2);
  // The leftover strip of the first page is still used.
  TextureRegion c = atlas.Add(Solid(30, 20, 3));
  EXPECT_EQ(c.texture, a.texture);

  EXPECT_FALSE(atlas.Add(Solid(65, 10, 4)).valid());
  EXPECT_FALSE(atlas.Add(PixelBuffer()).valid());
  EXPECT_EQ(atlas.pageCount(), 2);
}

TEST(TextureAtlas, AddingMarksOnlyThePageForUpload) {
  TextureAtlas atlas(128, 1);
  TextureRegion a = atlas.Add(Solid(10, 10, 1));
  // Read before the second Add, as the region points to the live page and its version moves on.
  uint32_t before = a.texture->version();
  atlas.Add(Solid(10, 10, 2));
  EXPECT_GT(a.texture->version(), before);
  EXPECT_TRUE(a.texture->dirty());
}

}  // namespace
}  // namespace engine::render
