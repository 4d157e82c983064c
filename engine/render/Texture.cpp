/*
 * Keeps pixels in memory and mirrors them lazily into an SDL texture. Writes grow one pending
 * rectangle and raise a version; Sync creates the SDL texture if needed and uploads that
 * rectangle, while Grey compares versions to decide whether its twin is stale. Every instance
 * registers itself in a shared list, through which ReleaseAllGpu finds the textures of one
 * renderer.
 */
#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/runtime/Log.h"

namespace engine::render {

namespace {
uint64_t gCreated = 0;
// Every live texture, so the renderer can drop their SDL side before it is destroyed. Never
// freed: textures held by other statics may outlive it at exit.
std::vector<Texture*>& Live() {
  static auto* live = new std::vector<Texture*>();
  return *live;
}
}  // namespace

Texture::Texture(PixelBuffer pixels) : pixels_(std::move(pixels)) {
  MarkDirty(0, 0, pixels_.width(), pixels_.height());
  Live().push_back(this);
}

Texture::Texture(int width, int height) : Texture(PixelBuffer(width, height)) {}

Texture::~Texture() {
  ReleaseGpu();
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

uint64_t Texture::createdCount() {
  return gCreated;
}

void Texture::Write(const PixelBuffer& src, int x, int y) {
  pixels_.Blit(src, x, y);
  MarkDirty(x, y, src.width(), src.height());
}

void Texture::MarkDirty(int x, int y, int w, int h) {
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(width(), x + w), y1 = std::min(height(), y + h);
  // A rectangle wholly outside the image leaves both the version and the pending area untouched.
  if (x0 >= x1 || y0 >= y1) return;
  ++version_;
  // A positive width means an upload is pending, so the two are merged into their bounding box:
  // columns 0..10 and 20..30 become 0..30, including the unchanged gap.
  if (dirtyW_ > 0) {
    x0 = std::min(x0, dirtyX_);
    y0 = std::min(y0, dirtyY_);
    x1 = std::max(x1, dirtyX_ + dirtyW_);
    y1 = std::max(y1, dirtyY_ + dirtyH_);
  }
  dirtyX_ = x0;
  dirtyY_ = y0;
  dirtyW_ = x1 - x0;
  dirtyH_ = y1 - y0;
}

SDL_Texture* Texture::Sync(SDL_Renderer* renderer) {
  if (!renderer || pixels_.empty()) return nullptr;
  // An SDL texture works only with the renderer that created it.
  if (handle_ && owner_ != renderer) ReleaseGpu();
  if (!handle_) {
    handle_ =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width(), height());
    if (!handle_) {
      runtime::Log::Error("cannot create texture ", width(), "x", height(), ": ", SDL_GetError());
      return nullptr;
    }
    ++gCreated;
    owner_ = renderer;
    SDL_SetTextureScaleMode(handle_, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(handle_, SDL_BLENDMODE_BLEND);
    // A new SDL texture has undefined contents, so everything must be uploaded. Setting the fields
    // directly leaves the version alone, which spares the grey twin a rebuild.
    dirtyX_ = dirtyY_ = 0;
    dirtyW_ = width();
    dirtyH_ = height();
  }
  if (dirtyW_ > 0) {
    SDL_Rect r{dirtyX_, dirtyY_, dirtyW_, dirtyH_};
    // Address of the first dirty pixel at 4 bytes each: with a pitch of 256, (3, 2) starts at byte
    // 524. The full pitch is passed on so SDL can step between rows.
    const uint8_t* start = pixels_.data() + static_cast<size_t>(dirtyY_) * pixels_.pitch() + dirtyX_ * 4;
    if (SDL_UpdateTexture(handle_, &r, start, pixels_.pitch()) != 0)
      runtime::Log::Error("cannot upload texture: ", SDL_GetError());
    dirtyW_ = dirtyH_ = 0;
  }
  return handle_;
}

Texture& Texture::Grey() {
  if (!grey_) {
    grey_ = std::make_unique<Texture>(pixels_.Desaturated());
    greyVersion_ = version_;
  } else if (greyVersion_ != version_) {
    // Replacing the pixels inside the existing twin keeps references returned earlier valid.
    grey_->pixels_ = pixels_.Desaturated();
    grey_->MarkDirty(0, 0, width(), height());
    greyVersion_ = version_;
  }
  return *grey_;
}

void Texture::ReleaseGpu() {
  if (handle_) SDL_DestroyTexture(handle_);
  handle_ = nullptr;
  owner_ = nullptr;
  if (grey_) grey_->ReleaseGpu();
}

void Texture::ReleaseAllGpu(SDL_Renderer* owner) {
  for (Texture* t : Live()) {
    if (t->owner_ == owner) t->ReleaseGpu();
  }
}

}  // namespace engine::render
