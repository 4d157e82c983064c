#pragma once
// An image on the GPU side of the SDL renderer, with its pixels kept in memory so parts of it can
// change later (atlas pages gain regions, the glyph cache gains glyphs) and so a grey twin can be
// made for locked items. Changes are uploaded lazily when the texture is next drawn.

#include <cstdint>
#include <memory>

#include "engine/render/PixelBuffer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::render {

class Texture {
 public:
  explicit Texture(PixelBuffer pixels);
  Texture(int width, int height);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return pixels_.width(); }
  int height() const { return pixels_.height(); }
  const PixelBuffer& pixels() const { return pixels_; }
  // Writes into the in-memory pixels and marks that rectangle for upload.
  void Write(const PixelBuffer& src, int x, int y);
  void MarkDirty(int x, int y, int w, int h);
  bool dirty() const { return dirtyW_ > 0; }
  uint32_t version() const { return version_; }

  // Creates the SDL texture on first use and uploads pending changes. nullptr on failure.
  SDL_Texture* Sync(SDL_Renderer* renderer);
  SDL_Texture* handle() const { return handle_; }

  // Same layout, luma only; rebuilt when this texture changes.
  Texture& Grey();

  // Forgets the SDL side (the renderer is going away); pixels stay and upload again on next use.
  void ReleaseGpu();
  static void ReleaseAllGpu(SDL_Renderer* owner);

  // SDL textures ever created, for the "nothing is created after warm-up" checks.
  static uint64_t createdCount();

 private:
  PixelBuffer pixels_;
  SDL_Texture* handle_ = nullptr;
  SDL_Renderer* owner_ = nullptr;
  int dirtyX_ = 0, dirtyY_ = 0, dirtyW_ = 0, dirtyH_ = 0;
  uint32_t version_ = 1;
  std::unique_ptr<Texture> grey_;
  uint32_t greyVersion_ = 0;
};

}  // namespace engine::render
