#include "engine/render/SpriteBatch.h"

#include <algorithm>
#include <tuple>

#include "RenderTestSupport.h"
#include "engine/render/TextureAtlas.h"

namespace engine::render {
namespace {

using runtime::Color;
using runtime::Rect;
using testing::Near;

class SpriteBatchTest : public testing::HeadlessTest {
 protected:
  Rgba8 DrawTwoAndLook(DrawKey first, Color firstColor, DrawKey second, Color secondColor) {
    renderer.BeginFrame(Color::Black());
    renderer.batch().DrawFilledRect(first, {100, 100, 50, 50}, firstColor);
    renderer.batch().DrawFilledRect(second, {100, 100, 50, 50}, secondColor);
    return Frame().Get(125, 125);
  }
};

TEST_F(SpriteBatchTest, DrawsByLayerThenOrderThenSubmission) {
  const Color red = Color::Hex(0xFF0000), blue = Color::Hex(0x0000FF);
  const Rgba8 redPx{255, 0, 0, 255}, bluePx{0, 0, 255, 255};
  struct Case {
    const char* name;
    DrawKey first, second;
    Rgba8 expected;
  } cases[] = {
      {"same key: later on top", {}, {}, bluePx},
      {"higher order on top", {.sortingOrder = 5}, {.sortingOrder = 1}, redPx},
      {"negative order below", {.sortingOrder = -3}, {.sortingOrder = -7}, redPx},
      {"layer beats order",
       {.sortingLayer = 1, .sortingOrder = -100},
       {.sortingLayer = 0, .sortingOrder = 100},
       redPx},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Near(DrawTwoAndLook(c.first, red, c.second, blue), c.expected));
  }
}

TEST_F(SpriteBatchTest, MergesPiecesSharingTextureAndBlendIntoOneCall) {
  TextureAtlas atlas(256);
  TextureRegion a = atlas.Add(PixelBuffer(8, 8, {255, 255, 255, 255}));
  TextureRegion b = atlas.Add(PixelBuffer(8, 8, {255, 0, 0, 255}));
  TextureAtlas other(256);
  TextureRegion c = other.Add(PixelBuffer(8, 8, {0, 255, 0, 255}));
  SpriteBatch& batch = renderer.batch();

  renderer.BeginFrame(Color::Black());
  for (int i = 0; i < 100; ++i) batch.DrawRect({}, {i * 10.0f, 0, 8, 8}, i % 2 ? a : b, Color::White());
  renderer.Flush();
  EXPECT_EQ(batch.lastDrawCalls(), 1);
  EXPECT_EQ(batch.lastTriangles(), 200);

  // Interleaved textures at the same order must stay interleaved: one call each.
  for (int i = 0; i < 10; ++i) batch.DrawRect({}, {i * 10.0f, 0, 8, 8}, i % 2 ? a : c, Color::White());
  renderer.Flush();
  EXPECT_EQ(batch.lastDrawCalls(), 10);

  // Sorting groups them when their orders differ.
  for (int i = 0; i < 10; ++i)
    batch.DrawRect({.sortingOrder = i % 2}, {i * 10.0f, 0, 8, 8}, i % 2 ? a : c, Color::White());
  renderer.Flush();
  EXPECT_EQ(batch.lastDrawCalls(), 2);

  // Blend mode splits a run.
  for (int i = 0; i < 4; ++i)
    batch.DrawRect({.blend = i % 2 ? BlendMode::Additive : BlendMode::Alpha}, {i * 10.0f, 0, 8, 8}, a,
                   Color::White());
  renderer.Flush();
  EXPECT_EQ(batch.lastDrawCalls(), 4);
  EXPECT_EQ(batch.pieceCount(), 0);
}

TEST(SpriteBatchOrder, CaptureListsPiecesStablySortedByLayerAndOrder) {
  // Many pieces with scattered keys (negative ones included); each piece's first vertex x holds
  // its submission number.
  SpriteBatch batch;
  struct Piece {
    int layer, order, seq;
  };
  std::vector<Piece> pieces;
  uint32_t r = 12345;
  auto next = [&r] { return r = r * 1664525u + 1013904223u; };
  for (int i = 0; i < 500; ++i) {
    Piece p{static_cast<int>(next() % 5) - 2, static_cast<int>(next() % 700) - 350, i};
    if (i % 50 == 0) p.order = 30000;  // a far order, so more than one byte varies
    pieces.push_back(p);
    SpriteBatch::Span s = batch.Allocate({.sortingLayer = p.layer, .sortingOrder = p.order}, 3, 3);
    for (int k = 0; k < 3; ++k) {
      s.vertices[k] = {{static_cast<float>(i), 0}, {255, 255, 255, 255}, {0, 0}};
      s.indices[k] = k;
    }
  }
  std::vector<SpriteBatch::Run> runs;
  batch.Capture(runs);
  ASSERT_EQ(runs.size(), 1u);  // all untextured, one blend mode
  ASSERT_EQ(runs[0].vertices.size(), 1500u);
  std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
    return std::tie(a.layer, a.order) < std::tie(b.layer, b.order);
  });
  for (size_t i = 0; i < pieces.size(); ++i)
    ASSERT_EQ(runs[0].vertices[i * 3].position.x, static_cast<float>(pieces[i].seq)) << i;
  // Indices were rebased onto the run.
  EXPECT_EQ(runs[0].indices[3], 3);
  EXPECT_EQ(runs[0].indices.back(), 1499);
  EXPECT_EQ(batch.pieceCount(), 0);
}

TEST_F(SpriteBatchTest, NineSliceKeepsCornersAndStretchesTheCentre) {
  // 12x12 image: a 4 px red frame around a white centre.
  PixelBuffer img(12, 12, {255, 0, 0, 255});
  for (int y = 4; y < 8; ++y)
    for (int x = 4; x < 8; ++x) img.Set(x, y, {255, 255, 255, 255});
  TextureAtlas atlas(64);
  TextureRegion r = atlas.Add(img);
  renderer.BeginFrame(Color::Black());
  renderer.batch().DrawNineSlice({}, {100, 100, 400, 200}, r, {4, 4, 4, 4}, Color::White(), 2);
  PixelBuffer f = Frame();
  EXPECT_TRUE(Near(f.Get(103, 150), {255, 0, 0, 255}, 10));  // left border, 8 px wide at scale 2
  EXPECT_TRUE(Near(f.Get(300, 200), {255, 255, 255, 255}, 10));
  EXPECT_TRUE(Near(f.Get(496, 296), {255, 0, 0, 255}, 10));
  EXPECT_TRUE(Near(f.Get(520, 200), {0, 0, 0, 255}));
}

TEST_F(SpriteBatchTest, ClipsLimitWhatPiecesCoverAndNest) {
  SpriteBatch& b = renderer.batch();
  renderer.BeginFrame(Color::Black());
  b.PushClip({100, 100, 200, 200});
  b.DrawFilledRect({}, {0, 0, 1920, 1080}, Color::Hex(0xFF0000));
  b.PushClip({250, 250, 500, 500});  // nested: only 250..300 remains
  b.DrawFilledRect({.sortingOrder = 1}, {0, 0, 1920, 1080}, Color::Hex(0x00FF00));
  b.PopClip();
  b.PopClip();
  b.PopClip();  // one too many is ignored
  b.DrawFilledRect({}, {1000, 100, 50, 50}, Color::Hex(0x0000FF));
  PixelBuffer f = Frame();
  EXPECT_TRUE(Near(f.Get(150, 150), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(f.Get(99, 150), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(f.Get(301, 150), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(f.Get(275, 275), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(f.Get(400, 400), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(f.Get(1020, 120), {0, 0, 255, 255}));
  // The next frame is not clipped.
  renderer.BeginFrame(Color::Black());
  b.DrawFilledRect({}, {0, 0, 1920, 1080}, Color::Hex(0xFFFFFF));
  EXPECT_TRUE(Near(Frame().Get(1500, 900), {255, 255, 255, 255}));
}

TEST_F(SpriteBatchTest, BadInputIsIgnored) {
  SpriteBatch& batch = renderer.batch();
  int indices[3] = {0, 1, 2};
  batch.AddTriangles({}, nullptr, 3, indices, 3);
  batch.AddTriangles({}, nullptr, -1, indices, 3);
  SDL_Vertex v[2] = {};
  int bad[3] = {0, 1, 99};  // out-of-range indices are clamped, not read past the end
  batch.AddTriangles({}, v, 2, bad, 3);
  batch.DrawNineSlice({}, {0, 0, 10, 10}, TextureRegion{}, {}, Color::White());
  batch.DrawTiled({}, {0, 0, 100, 100}, TextureRegion{}, Color::White());
  EXPECT_EQ(batch.pieceCount(), 1);
  renderer.Flush();
}

}  // namespace
}  // namespace engine::render
