#pragma once
// The render pass and the shared drawing resources. Render(camera) draws every enabled drawable
// the camera can see into the renderer's batch, in sorting order; screen passes (the UI canvas)
// draw after the world in reference pixels.
//
// A frame, from the application's render phase:
//   RenderSystem::Instance().RenderFrame(Camera::main());   // clear, world, screen passes, submit
//   ... screenshots (Renderer::SaveScreenshot) ...
//   renderer.Present();

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/CameraView.h"
#include "engine/render/DrawContext.h"

namespace engine::render {

class Camera;
class Drawable;
class GlyphCache;
class Renderer;
class ShapeLibrary;

class RenderSystem {
 public:
  static RenderSystem& Instance();

  // The device drawn to; nullptr (the default) skips drawing while the game still runs.
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() const { return renderer_; }

  // Shared by every drawable, the animation module and the UI: one atlas for shapes, one for glyphs.
  GlyphCache& glyphs();
  ShapeLibrary& shapes();

  // World pass into the renderer's batch (not submitted).
  void Render(const Camera& camera);
  void Render(const CameraView& view);
  // World pass into any batch (tests, offscreen work).
  void Render(const CameraView& view, SpriteBatch& batch);

  // Clears with the camera's background (dark grey without a camera), draws the world and the
  // screen passes, and submits the batch.
  void RenderFrame(const Camera* camera);

  using ScreenPass = std::function<void(SpriteBatch& batch)>;
  // Lower order draws first; returns an id for RemoveScreenPass.
  int AddScreenPass(ScreenPass pass, int order = 0);
  void RemoveScreenPass(int id);

  // Of the last world pass.
  int lastDrawn() const { return lastDrawn_; }
  int lastCulled() const { return lastCulled_; }
  int registeredCount() const;
  // Slots in the registry, live and emptied by disabled drawables (tests).
  int registrySlots() const { return static_cast<int>(drawables_.size()); }

  // Forgets the renderer, screen passes and shared resources (tests, shutdown).
  void Reset();

  // Registers the drawable and camera components with the component registry, so prefabs can
  // name them: Camera, CameraFollower, SpriteRenderer, ShapeRenderer, MeshRenderer,
  // ParticleSystem, LineRenderer, TextMesh, ScreenMask.
  static void RegisterComponents();

 private:
  friend class Drawable;
  void Register(Drawable* d);
  void Unregister(Drawable* d);
  void Compact();

  Renderer* renderer_ = nullptr;
  std::unique_ptr<GlyphCache> glyphs_;
  std::unique_ptr<ShapeLibrary> shapes_;
  std::vector<Drawable*> drawables_;  // nullptr holes until the next pass compacts them
  int holes_ = 0;
  static constexpr int kMinHolesToCompact = 64;
  bool drawing_ = false;  // inside a pass: additions append, holes wait
  struct Pass {
    int id, order;
    ScreenPass fn;
  };
  std::vector<Pass> passes_;
  int nextPassId_ = 1;
  int lastDrawn_ = 0, lastCulled_ = 0;
};

}  // namespace engine::render
