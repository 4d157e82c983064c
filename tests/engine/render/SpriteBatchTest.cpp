/*
 * Checks the order, merging, clipping and texturing of pieces submitted to a SpriteBatch. Most
 * tests submit pieces after BeginFrame, then either compare pixels of the image from Frame or call
 * Flush and read the counters it leaves. The capture test needs no renderer, as it takes the
 * sorted and merged runs straight from the batch. Pieces wait in the batch until one of these
 * steps, so drawing order can differ from submission order.
 */
#include "engine/render/SpriteBatch.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "RenderTestSupport.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureAtlas.h"

namespace engine::render {
namespace {

using runtime::Color;
using runtime::Rect;
using testing::Near;

class SpriteBatchTest : public testing::HeadlessTest {
 protected:
  // Both rectangles cover the same 50x50 area and the pixel read is its centre, so the result is
  // the colour of whichever was drawn last.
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
  // Red is always submitted first. A red result therefore shows that the key lifted the earlier
  // piece over the later one, while blue is what plain submission order gives.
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
  // Regions a and b alternate but live on the same atlas page, so the texture never changes
  // between pieces. Each rectangle is two triangles, giving 200 for 100 pieces.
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
  // All five pieces of c have order 0 and all five of a have order 1, so after sorting the texture
  // changes just once.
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
    // The casts come before the subtractions because next() is unsigned and would wrap instead of
    // going negative. Layers run from -2 to 2 and orders from -350 to 349. The ten pieces moved to
    // order 30000 share five possible layers, so some keys must be equal and the sort's stability
    // is really tested.
    Piece p{static_cast<int>(next() % 5) - 2, static_cast<int>(next() % 700) - 350, i};
    if (i % 50 == 0) p.order = 30000;  // a far order, so more than one byte varies
    pieces.push_back(p);
    // The batch hands out room for three vertices and three indices, which the loop fills in
    // place. Indices count from the piece's own first vertex, so each piece writes 0, 1, 2.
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
  // The last of the 500 pieces starts at vertex 499 * 3 = 1497, so its local index 2 becomes 1499.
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
  // Borders of 4 texels at scale 2 cover 8 px, so the white centre spans x 108 to 492 and y 108 to
  // 292. The sample at 496, 296 is thus in the bottom right corner piece, and 520 is past the
  // right edge at 500.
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
  // This lies outside both earlier clips, so it shows only if the pops, including the extra one,
  // left no clip behind. The earlier pieces must keep the clip they were submitted under, since
  // the frame is read after the pops.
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

// SDL's software rasteriser loses the texture position inside big triangles that sample far into
// a texture; every pixel of such a triangle must still show its own texel.
TEST_F(SpriteBatchTest, LargeTexturedTrianglesSampleTheirOwnTexels) {
  // 32-texel cells coloured by column (red) and row (green).
  PixelBuffer pattern(2048, 2048);
  // Dividing before multiplying gives every texel of a cell the same value. The 64 columns reach
  // 63 * 4 = 252, which fits a byte, and neighbours differ by 4, so the tolerance of 1 used below
  // still catches a sample from the next cell.
  for (int y = 0; y < 2048; ++y)
    for (int x = 0; x < 2048; ++x)
      pattern.Set(x, y, {static_cast<uint8_t>(x / 32 * 4), static_cast<uint8_t>(y / 32 * 4), 255, 255});
  Texture texture(std::move(pattern));
  const DrawKey key{.texture = &texture};
  struct Case {
    const char* name;
    runtime::Vec2 centre, size;  // screen pixels
    float degrees;
    runtime::Vec2 texel0;  // texel at the top-left corner
    float texelsPerPixel;
    bool sharedCorners;  // four corners and six indices, else six corners as the UI emits them
  } cases[] = {
      {"six corners, far into the texture", {960, 540}, {1640, 560}, 0, {300, 1200}, 1, false},
      {"four shared corners", {960, 540}, {1640, 560}, 0, {300, 1200}, 1, true},
      {"rotated", {960, 540}, {1300, 560}, 20, {600, 1400}, 1, false},
      {"reaching far off the screen", {5000, 540}, {30000, 600}, 0, {0, 1000}, 2048.0f / 30000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float r = c.degrees * runtime::kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    auto toScreen = [&](runtime::Vec2 local) {  // local: from the centre, y down
      return runtime::Vec2{c.centre.x + local.x * cs - local.y * sn,
                           c.centre.y + local.x * sn + local.y * cs};
    };
    // Takes fractions of the quad's width and height, 0 or 1 for a corner. In the first case u
    // runs from 300 / 2048 to 1940 / 2048, so sampling stays inside the texture.
    auto corner = [&](float fx, float fy) {
      runtime::Vec2 local{(fx - 0.5f) * c.size.x, (fy - 0.5f) * c.size.y};
      runtime::Vec2 p = toScreen(local);
      float u = (c.texel0.x + fx * c.size.x * c.texelsPerPixel) / 2048;
      float v = (c.texel0.y + fy * c.size.y * c.texelsPerPixel) / 2048;
      return SDL_Vertex{{p.x, p.y}, {255, 255, 255, 255}, {u, v}};
    };
    SDL_Vertex tl = corner(0, 0), tr = corner(1, 0), br = corner(1, 1), bl = corner(0, 1);
    renderer.BeginFrame(Color::Black());
    if (c.sharedCorners) {
      const SDL_Vertex quad[4] = {tl, tr, br, bl};
      const int indices[6] = {0, 1, 2, 0, 2, 3};
      renderer.batch().AddTriangles(key, quad, 4, indices, 6);
    } else {
      const SDL_Vertex tris[6] = {tl, tr, br, tl, br, bl};
      const int indices[6] = {0, 1, 2, 3, 4, 5};
      renderer.batch().AddTriangles(key, tris, 6, indices, 6);
    }
    PixelBuffer f = Frame();
    EXPECT_EQ(renderer.batch().lastTriangles(), 2) << "counts what was built, however it was cut";
    int checked = 0, wrong = 0;
    std::string firstWrong;
    for (int py = 5; py < 1080; py += 23) {
      for (int px = 5; px < 1920; px += 23) {
        // Back to the quad's own space; skip the rim and texels near a cell boundary.
        float dx = px + 0.5f - c.centre.x, dy = py + 0.5f - c.centre.y;
        // Applies the inverse of the rotation in toScreen, then adds half the size to move the
        // origin from the quad's centre to its top-left corner, where texel0 applies.
        float lx = dx * cs + dy * sn + c.size.x * 0.5f, ly = -dx * sn + dy * cs + c.size.y * 0.5f;
        if (lx < 3 || ly < 3 || lx > c.size.x - 3 || ly > c.size.y - 3) continue;
        float tx = c.texel0.x + lx * c.texelsPerPixel, ty = c.texel0.y + ly * c.texelsPerPixel;
        // Measures the distance to the nearest multiple of 32. A texel at 1026 is 2 away from 1024
        // and is skipped, because a tiny sampling offset there could rightly give the next cell's
        // colour.
        auto nearEdge = [](float t) { return std::fabs(t - 32 * std::round(t / 32)) < 3; };
        if (nearEdge(tx) || nearEdge(ty)) continue;
        ++checked;
        Rgba8 want{static_cast<uint8_t>(static_cast<int>(tx) / 32 * 4),
                   static_cast<uint8_t>(static_cast<int>(ty) / 32 * 4), 255, 255};
        Rgba8 got = f.Get(px, py);
        // The increment runs only on a mismatch, so every wrong pixel is counted but just the
        // first is described.
        if (!Near(got, want, 1) && wrong++ == 0) {
          firstWrong = "at " + std::to_string(px) + "," + std::to_string(py) + " got " +
                       std::to_string(got.r) + "," + std::to_string(got.g) + " want " +
                       std::to_string(want.r) + "," + std::to_string(want.g);
        }
      }
    }
    // Guards against a pass with nothing compared, since the skips above could otherwise discard
    // every sample.
    EXPECT_GT(checked, 300);
    EXPECT_EQ(wrong, 0) << firstWrong;
  }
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
  // Only the call with two real vertices leaves a piece. Null vertices, a negative count and empty
  // regions add nothing.
  EXPECT_EQ(batch.pieceCount(), 1);
  renderer.Flush();
}

}  // namespace
}  // namespace engine::render
