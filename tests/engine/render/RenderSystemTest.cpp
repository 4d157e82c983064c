/*
 * Draws small scenes through the shared RenderSystem into a headless renderer and judges the
 * result by reading pixels back. The fixture builds the renderer and the camera, and each test
 * adds objects, draws, and probes world points that At turns into pixels. A frame shows the scene
 * as it was when drawn, so a test draws again after each change. Two particle tests skip the frame
 * and capture the SpriteBatch instead, since corner positions and vertex colours say more there
 * than pixels. RenderSystem is a singleton, so teardown has to clear it before the next test.
 */
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScreenMask.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/runtime/RuntimeFixture.h"

namespace engine::render {
namespace {

using runtime::Color;
using runtime::GameObject;
using runtime::Vec2;
using testing::Near;

// The camera's clear colour from SetUp, 0x30405A, split into bytes. The two must change together,
// because a probe expecting this value means that nothing was drawn there.
const Rgba8 kBackground{0x30, 0x40, 0x5A, 255};

class RenderSystemTest : public runtime::testing::RuntimeFixture {
 protected:
  // The renderer has to be initialised before RenderSystem is pointed at it. If Init fails, the
  // fatal assertion ends SetUp and gtest skips the test body, so no test draws with a half-built
  // fixture.
  void SetUp() override {
    RuntimeFixture::SetUp();
    std::string error;
    ASSERT_TRUE(renderer.Init({.headless = true}, &error)) << error;
    RenderSystem::Instance().SetRenderer(&renderer);
    camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->backgroundColor = Color::Hex(0x30405A);
  }
  // Undoes SetUp from the top down. The renderer is a member and is destroyed only after TearDown
  // returns, so it is still alive while the drawables go away and RenderSystem is reset.
  void TearDown() override {
    ResetAll();  // destroys the drawables first
    RenderSystem::Instance().Reset();
    RuntimeFixture::TearDown();
  }
  // World point to its pixel in the frame (camera at the origin, size 5: 108 px per unit).
  static Rgba8 At(const PixelBuffer& f, Vec2 world) {
    // Half the 1080 px height over size 5 gives 108. World y points up and pixel y down, hence the
    // minus: {0.1, 0} becomes pixel (970, 540) and {0, 1} becomes (960, 432). The camera's
    // position is not considered, so once it moves, {0, 0} means the centre of the view.
    return f.Get(static_cast<int>(960 + world.x * 108), static_cast<int>(540 - world.y * 108));
  }
  // Renders a new frame on every call and returns its pixels by value, so buffers from earlier
  // calls keep showing the older state. A failed read is reported without stopping the test.
  PixelBuffer Draw() {
    RenderSystem::Instance().RenderFrame(camera);
    PixelBuffer f;
    EXPECT_TRUE(renderer.ReadFrame(f));
    return f;
  }
  // The new object is enabled at once, so the order of Box calls is also the enable order that
  // breaks sorting ties. Position is the centre: size 1 at x = 0.25 covers -0.25 to 0.75.
  ShapeRenderer* Box(const char* name, Color fill, Vec2 at, float size = 1) {
    auto* r = GameObject::Create(name)->AddComponent<ShapeRenderer>();
    ShapeDesc s;
    s.width = s.height = size;
    s.fill = fill;
    r->SetShape(s);
    r->transform().SetPosition(at);
    return r;
  }

  Renderer renderer;
  Camera* camera = nullptr;
};

// Red covers x from -0.5 to 0.5 and blue from -0.25 to 0.75, so the probe at 0.1 lies in the
// overlap and shows whichever was drawn last.
TEST_F(RenderSystemTest, DrawablesFollowSortingLayersAndOrders) {
  ShapeRenderer* red = Box("Red", Color::Hex(0xFF0000), {0, 0});
  ShapeRenderer* blue = Box("Blue", Color::Hex(0x0000FF), {0.25f, 0});
  EXPECT_TRUE(Near(At(Draw(), {0.1f, 0}), {0, 0, 255, 255}));  // same order: enabled later on top
  red->sortingOrder = 5;
  EXPECT_TRUE(Near(At(Draw(), {0.1f, 0}), {255, 0, 0, 255}));
  // The layer outranks the order: blue still has its default order against red's 5, yet comes out
  // on top.
  blue->SetSortingLayerName("Foreground");
  EXPECT_EQ(blue->sortingLayerName(), "Foreground");
  EXPECT_TRUE(Near(At(Draw(), {0.1f, 0}), {0, 0, 255, 255}));
  blue->SetSortingLayerName("Background");
  EXPECT_TRUE(Near(At(Draw(), {0.1f, 0}), {255, 0, 0, 255}));
  // Only the parts of one that the other does not cover show it.
  PixelBuffer f = Draw();
  // At 0.7 only blue reaches, so it shows although it now sorts below red; 1.0 is past both boxes.
  EXPECT_TRUE(Near(At(f, {0.7f, 0}), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(At(f, {1.0f, 0}), kBackground));
}

TEST_F(RenderSystemTest, CullsWhatTheCameraCannotSeeAndSkipsDisabled) {
  // The view reaches 960 / 108, about 8.9 units, to either side, so a box at x = 50 is well
  // outside it.
  Box("Near", Color::White(), {0, 0});
  ShapeRenderer* far = Box("Far", Color::White(), {50, 0});
  Draw();  // shapes get their images on first draw; bounds are known from then on
  Draw();
  EXPECT_EQ(RenderSystem::Instance().lastDrawn(), 1);
  EXPECT_EQ(RenderSystem::Instance().lastCulled(), 1);
  // Moving the camera swaps the roles: the far box fills the centre of the view and the near one
  // is out of sight.
  camera->transform().SetPosition({50, 0});
  Draw();
  EXPECT_EQ(RenderSystem::Instance().lastDrawn(), 1);
  far->SetEnabled(false);
  // Disabling takes the box out of the count immediately, with no draw in between.
  EXPECT_EQ(RenderSystem::Instance().registeredCount(), 1);
  EXPECT_TRUE(Near(At(Draw(), {0, 0}), kBackground));
  far->SetEnabled(true);
  EXPECT_TRUE(Near(At(Draw(), {0, 0}), {255, 255, 255, 255}));
}

// Pooled effects switch on and off thousands of times in a headless run that never draws: the
// registry stays bounded, and a later pass draws what is on, in the order it was enabled.
TEST_F(RenderSystemTest, RegistryStaysBoundedWithoutPassesAndKeepsOrder) {
  ShapeRenderer* under = Box("Under", Color::Hex(0xFF0000), {0, 0});
  std::vector<ShapeRenderer*> sparks;
  for (int i = 0; i < 20; ++i) sparks.push_back(Box("Spark", Color::Hex(0x00FF00), {30, 0}));
  ShapeRenderer* over = Box("Over", Color::Hex(0x0000FF), {0.25f, 0});
  // All the sparks go off before any comes back, so each round re-registers the whole group: 500
  // rounds of 20 make 10,000 enables.
  for (int round = 0; round < 500; ++round) {
    for (ShapeRenderer* s : sparks) s->SetEnabled(false);
    for (ShapeRenderer* s : sparks) s->SetEnabled(true);
  }
  // 20 sparks plus the two boxes. The count covers what is enabled, while registrySlots measures
  // the storage behind it, which may hold more but must not grow with the number of toggles.
  EXPECT_EQ(RenderSystem::Instance().registeredCount(), 22);
  EXPECT_LT(RenderSystem::Instance().registrySlots(), 200) << "ten thousand enables, no pass";
  EXPECT_TRUE(Near(At(Draw(), {0.1f, 0}), {0, 0, 255, 255})) << "enabled later, drawn on top";
  // Switching off and on moves the box to the end of the enable order, so red now covers blue
  // without any change to its sorting keys.
  under->SetEnabled(false);
  under->SetEnabled(true);  // now the later of the two
  EXPECT_TRUE(Near(At(Draw(), {0.1f, 0}), {255, 0, 0, 255}));
  EXPECT_EQ(RenderSystem::Instance().lastDrawn(), 2) << "the sparks are out of view";
  (void)over;
}

TEST_F(RenderSystemTest, SpritesTintFlipAndGreyOut) {
  // Left half red, right half blue.
  PixelBuffer img(32, 16, {255, 0, 0, 255});
  for (int y = 0; y < 16; ++y)
    for (int x = 16; x < 32; ++x) img.Set(x, y, {0, 0, 255, 255});
  TextureAtlas atlas(64);
  TextureRegion region = atlas.Add(img);
  auto* s = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
  // 16 is pixels per unit here: a 32 by 16 image becomes 2 by 1 units, centred on the object, so x
  // = -0.5 and 0.5 fall in the middle of each half.
  s->SetSprite(region, 16);  // 2 x 1 units
  EXPECT_EQ(s->size, Vec2(2, 1));
  PixelBuffer f = Draw();
  EXPECT_TRUE(Near(At(f, {-0.5f, 0}), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(At(f, {0.5f, 0}), {0, 0, 255, 255}));
  s->flipX = true;
  f = Draw();
  EXPECT_TRUE(Near(At(f, {-0.5f, 0}), {0, 0, 255, 255}));
  s->flipX = false;
  // The tint multiplies each channel: red 255 * 0.5 is about 128, with a tolerance of 3 for
  // rounding. The probe is on the red half, as the flip has been undone.
  s->color = Color{1, 1, 1, 1} * Color{0.5f, 1, 1, 1};
  EXPECT_TRUE(Near(At(Draw(), {-0.5f, 0}), {128, 0, 0, 255}, 3));
  s->color = Color::White();
  s->grey = true;
  Rgba8 g = At(Draw(), {-0.5f, 0});
  EXPECT_EQ(g.r, g.g);
  EXPECT_EQ(g.g, g.b);
  // 0.299 * 255 is about 76, so grey weighs the channels by brightness; a plain average would give
  // 85.
  EXPECT_NEAR(g.r, 76, 3);  // luma of pure red
  // A scaled and rotated transform moves the image with it.
  s->grey = false;
  // Doubled, the sprite spans -2 to 2, so the probes at 1.5 would miss it unscaled. The half turn
  // carries the red left half to the right.
  s->transform().SetLocalScale({2, 2});
  s->transform().SetRotation(180);
  f = Draw();
  EXPECT_TRUE(Near(At(f, {1.5f, 0}), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(At(f, {-1.5f, 0}), {0, 0, 255, 255}));
}

TEST_F(RenderSystemTest, ScreenMaskDarkensAllButAHoleThatScales) {
  auto* mask = GameObject::Create("Mask")->AddComponent<ScreenMask>();
  // The hole around x = 2 reaches from 1 to 3. The probe at 2.8 stays inside the soft rim and 3.5
  // is 1.5 units from the centre, so fully dark. The two corner pixels show that the mask covers
  // the frame, not just the hole's surroundings.
  mask->radius = 1;
  mask->softness = 0.1f;
  mask->color = {0, 0, 0, 1};
  mask->transform().SetPosition({2, 0});
  PixelBuffer f = Draw();
  EXPECT_TRUE(Near(At(f, {2, 0}), kBackground));
  EXPECT_TRUE(Near(At(f, {2.8f, 0}), kBackground));
  EXPECT_TRUE(Near(At(f, {3.5f, 0}), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(f.Get(0, 0), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(f.Get(1919, 1079), {0, 0, 0, 255}));
  mask->transform().SetLocalScale({2, 2});
  EXPECT_FLOAT_EQ(mask->holeRadius(), 2);
  // The scaled hole reaches x = 4, so the point that was black before now shows the background.
  EXPECT_TRUE(Near(At(Draw(), {3.5f, 0}), kBackground));
}

TEST_F(RenderSystemTest, LinesStretchOrTileAndScrollTheirTexture) {
  auto* line = GameObject::Create("Beam")->AddComponent<LineRenderer>();
  line->SetPositions({{-3, 0}, {0, 0}, {0, 2}});
  // A width of 0.5 puts the edges 0.25 from the path, so a probe 0.4 away must miss.
  line->startWidth = line->endWidth = 0.5f;
  line->startColor = line->endColor = Color::Hex(0x00FF00);
  PixelBuffer f = Draw();
  EXPECT_TRUE(Near(At(f, {-1.5f, 0}), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(At(f, {-1.5f, 0.4f}), kBackground));
  EXPECT_TRUE(Near(At(f, {0, 1}), {0, 255, 0, 255}));
  // The path turns from right to up, so its outer corner is at (0.25, -0.25). Two plain segments
  // would end at x = 0 and start at y = 0, leaving this spot empty.
  EXPECT_TRUE(Near(At(f, {0.2f, -0.2f}), {0, 255, 0, 255}));  // the mitred elbow is filled

  // A red|blue texture tiled every unit along a straight line.
  PixelBuffer img(16, 4, {255, 0, 0, 255});
  for (int y = 0; y < 4; ++y)
    for (int x = 8; x < 16; ++x) img.Set(x, y, {0, 0, 255, 255});
  TextureAtlas atlas(64);
  line->texture = atlas.Add(img);
  line->startColor = line->endColor = Color::White();
  line->SetPositions({{-3, 0}, {3, 0}});
  // Tiles count from the line's start at x = -3: -2.75 is a quarter into the first tile (red),
  // -2.25 three quarters (blue), and 1.25 is 4.25 tiles along, red again. Stretched once over the
  // 6 units, the texture would give red at -2.25 and blue at 1.25.
  line->textureMode = LineRenderer::TextureMode::Tile;
  line->tileLength = 1;
  f = Draw();
  EXPECT_TRUE(Near(At(f, {-2.75f, 0}), {255, 0, 0, 255}, 20));
  EXPECT_TRUE(Near(At(f, {-2.25f, 0}), {0, 0, 255, 255}, 20));
  EXPECT_TRUE(Near(At(f, {1.25f, 0}), {255, 0, 0, 255}, 20));
  // Scrolling half a tile swaps the halves.
  line->scrollSpeed = 0.5f;
  // Sixty steps at speed 0.5 must add up to an offset of about 0.5, so together they stand for
  // roughly one second.
  for (int i = 0; i < 60; ++i) Step();
  EXPECT_NEAR(line->scrollOffset(), 0.5f, 0.02f);
  f = Draw();
  EXPECT_TRUE(Near(At(f, {-2.75f, 0}), {0, 0, 255, 255}, 20));
  EXPECT_TRUE(Near(At(f, {-2.25f, 0}), {255, 0, 0, 255}, 20));
}

TEST_F(RenderSystemTest, MeshesParticlesAndWorldTextDraw) {
  auto* mesh = GameObject::Create("Mesh")->AddComponent<MeshRenderer>();
  mesh->vertices = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  mesh->colors = {Color::Hex(0xFF0000), Color::Hex(0xFF0000), Color::Hex(0xFFFF00), Color::Hex(0xFFFF00)};
  // Index 99 points past the four vertices. Drawing has to cope with it first, since Validate,
  // which removes the triangle and leaves 6 of the 9 indices, runs only after the frame.
  mesh->triangles = {0, 1, 2, 0, 2, 3, 0, 1, 99};  // the last triangle is bad and skipped
  mesh->transform().SetPosition({-3, 0});
  PixelBuffer f = Draw();
  // Green rises from 0 at y = -1 to 255 at y = 1: 5% of the way up gives about 12, and 95% about
  // 242.
  EXPECT_TRUE(Near(At(f, {-3, -0.9f}), {255, 12, 0, 255}, 16));
  EXPECT_TRUE(Near(At(f, {-3, 0.9f}), {255, 242, 0, 255}, 16));
  mesh->Validate();
  EXPECT_EQ(mesh->triangles.size(), 6u);

  auto* ps = GameObject::Create("Dust")->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  // With automatic play off and the system stopped, Emit is the only source of particles. Ranges
  // with equal ends take the randomness out of each start value.
  ps->Stop(true);
  ps->startSpeed = {0, 0};
  ps->startSize = {1, 1};
  ps->startLifetime = {5, 5};
  ps->startColor = ps->startColorMax = Color::Hex(0xFFFFFF);
  ps->transform().SetPosition({3, 0});
  ps->Emit(1);
  ps->Simulate(0.01f);
  f = Draw();
  EXPECT_TRUE(Near(At(f, {3, 0}), {255, 255, 255, 255}, 10));
  // A particle of size 1 at x = 3 ends at 3.5.
  EXPECT_TRUE(Near(At(f, {3.6f, 0}), kBackground));

  auto* text = GameObject::Create("Popup")->AddComponent<TextMesh>();
  text->SetText("888");
  text->color = Color::Hex(0xFFFF00);
  text->transform().SetPosition({0, 3});
  f = Draw();
  int yellow = 0;
  // World (0, 3) is pixel (960, 216), inside this window. Counting yellow pixels avoids relying on
  // where the strokes of a glyph fall.
  for (int y = 160; y < 270; ++y)
    for (int x = 860; x < 1060; ++x)
      yellow += f.Get(x, y).r > 200 && f.Get(x, y).g > 200 && f.Get(x, y).b < 60;
  EXPECT_GT(yellow, 200);
}

TEST_F(RenderSystemTest, BillboardsTurnByTheirOwnRotationEveryDraw) {
  auto* ps = GameObject::Create("Confetti")->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->Stop(true);
  ps->startSpeed = {0, 0};
  ps->startSize = {1, 1};
  ps->startLifetime = {5, 5};
  CameraView view;
  // The first edge of a particle's quad (its top-left to top-right corner), drawn twice.
  auto edge = [&] {
    SpriteBatch batch;
    DrawContext ctx{batch, view, view.WorldToScreenMatrix()};
    ps->Draw(ctx);
    ps->Draw(ctx);
    std::vector<SpriteBatch::Run> runs;
    batch.Capture(runs);
    EXPECT_EQ(runs.size(), 1u);
    if (runs.empty() || runs[0].vertices.size() != 8) {
      ADD_FAILURE() << "one quad per draw expected";
      return Vec2{};
    }
    const auto& v = runs[0].vertices;
    Vec2 first{v[1].position.x - v[0].position.x, v[1].position.y - v[0].position.y};
    Vec2 again{v[5].position.x - v[4].position.x, v[5].position.y - v[4].position.y};
    EXPECT_EQ(first, again);
    return first;
  };
  struct Case {
    float degrees;
    // Positive angles turn counter-clockwise in the world: at 90 degrees the rightward edge points
    // up, which is -108 in screen y.
    Vec2 edge;  // 108 px per unit; screen y points down
  } cases[] = {{0, {108, 0}}, {90, {0, -108}}, {-90, {0, 108}}, {180, {-108, 0}}};
  for (const Case& c : cases) {
    // Each particle reuses the slot the one before it drew from.
    ps->Clear();
    ps->startRotation = {c.degrees, c.degrees};
    ps->Emit(1);
    Vec2 e = edge();
    EXPECT_NEAR(e.x, c.edge.x, 1e-3f) << c.degrees;
    EXPECT_NEAR(e.y, c.edge.y, 1e-3f) << c.degrees;
  }
}

// Particles that die are replaced by the last live one; each survivor must still draw with its
// own colour and size at its own place, whichever slots the deaths moved it through.
TEST_F(RenderSystemTest, ParticlesKeepTheirLookWhenOthersDie) {
  auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->Stop(true);
  ps->startSpeed = {0, 0};
  struct Spark {
    float x, size, life;
    uint8_t red;
  };
  // The first, a middle one and the last die in the same step.
  const Spark sparks[] = {{-4, 0.2f, 0.05f, 20}, {-2.5f, 0.3f, 1, 60}, {-1, 0.4f, 0.05f, 100},
                          {0.5f, 0.5f, 1, 140},  {2, 0.6f, 1, 180},    {3.5f, 0.7f, 0.05f, 220}};
  // The emitter moves between emissions, so each spark has to stay where it was emitted, not
  // follow the transform. Position, size and red value differ for every spark, so a mix-up between
  // slots shows.
  for (const Spark& s : sparks) {
    ps->transform().SetPosition({s.x, 0});
    ps->startSize = {s.size, s.size};
    ps->startLifetime = {s.life, s.life};
    ps->startColor = ps->startColorMax = Color{s.red / 255.0f, 0.5f, 0.25f, 1};
    ps->Emit(1);
  }
  // One 0.1 s step outlasts the lifetimes of 0.05 and leaves the sparks at -2.5, 0.5 and 2.
  ps->Simulate(0.1f);
  ASSERT_EQ(ps->particleCount(), 3);

  CameraView view;
  SpriteBatch batch;
  DrawContext ctx{batch, view, view.WorldToScreenMatrix()};
  ps->Draw(ctx);
  std::vector<SpriteBatch::Run> runs;
  batch.Capture(runs);
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].vertices.size(), 12u);
  const runtime::Affine2 toScreen = view.WorldToScreenMatrix();
  int matched = 0;
  for (std::size_t q = 0; q < 3; ++q) {
    const SDL_Vertex* v = &runs[0].vertices[q * 4];
    // Corners 0 and 2 are opposite, so their midpoint is the quad's centre. Quads are matched to
    // sparks by place, because the deaths may have changed their order. Sparks are at least 1.5
    // units apart, so the 1 px limit cannot match two.
    const Vec2 centre{(v[0].position.x + v[2].position.x) / 2, (v[0].position.y + v[2].position.y) / 2};
    for (const Spark& s : sparks) {
      const Vec2 at = toScreen.Apply({s.x, 0});
      if (std::abs(at.x - centre.x) > 1 || std::abs(at.y - centre.y) > 1) continue;
      SCOPED_TRACE(s.x);
      ++matched;
      EXPECT_EQ(s.life, 1.0f) << "a dead particle drew";
      const SDL_Color want = ToSdlColor(Color{s.red / 255.0f, 0.5f, 0.25f, 1});
      EXPECT_EQ(v[0].color.r, want.r);
      EXPECT_EQ(v[0].color.g, want.g);
      EXPECT_NEAR(v[1].position.x - v[0].position.x, s.size * view.pixelsPerUnit(), 1e-3f);
    }
  }
  // A quad away from every spark would skip all the checks in the loop; this count catches it.
  EXPECT_EQ(matched, 3);
}

TEST_F(RenderSystemTest, ScreenPassesDrawAfterTheWorldInOrder) {
  Box("World", Color::Hex(0xFF0000), {0, 0}, 4);
  std::vector<int> calls;
  // Registered first but with the higher order, so the expected {1, 2} shows that order decides,
  // not registration. The callbacks hold calls by reference, so no frame may be drawn with them
  // once it is out of scope.
  int late = RenderSystem::Instance().AddScreenPass(
      [&](SpriteBatch& b) {
        calls.push_back(2);
        // The square covers 950 to 970 by 530 to 550, around the frame's centre, which the world
        // box also covers.
        b.DrawFilledRect({}, {950, 530, 20, 20}, Color::Hex(0x00FF00));
      },
      10);
  RenderSystem::Instance().AddScreenPass([&](SpriteBatch&) { calls.push_back(1); }, -5);
  PixelBuffer f = Draw();
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  // The UI square sits over the world box although its sorting keys are the defaults.
  EXPECT_TRUE(Near(f.Get(960, 540), {0, 255, 0, 255}));
  RenderSystem::Instance().RemoveScreenPass(late);
  calls.clear();
  f = Draw();
  EXPECT_EQ(calls, (std::vector<int>{1}));
  EXPECT_TRUE(Near(f.Get(960, 540), {255, 0, 0, 255}));
}

}  // namespace
}  // namespace engine::render
