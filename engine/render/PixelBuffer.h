#pragma once
// An RGBA image in memory, 8 bits per channel, straight (not premultiplied) alpha, row 0 at the
// top. Shapes, glyphs and patterns are drawn into these before they are packed into textures.

#include <cstdint>
#include <vector>

#include "engine/runtime/Math.h"

namespace engine::render {

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba8&) const = default;
  static Rgba8 FromColor(runtime::Color c);
};

class PixelBuffer {
 public:
  PixelBuffer() = default;
  PixelBuffer(int width, int height, Rgba8 fill = {});

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  // Bytes in R, G, B, A order (SDL_PIXELFORMAT_RGBA32); pitch is width * 4.
  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(pixels_.data()); }
  uint8_t* data() { return reinterpret_cast<uint8_t*>(pixels_.data()); }
  int pitch() const { return width_ * 4; }

  Rgba8 Get(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void Set(int x, int y, Rgba8 c) { pixels_[static_cast<size_t>(y) * width_ + x] = c; }
  // Out-of-range reads give transparent black.
  Rgba8 GetClamped(int x, int y) const;

  void Fill(Rgba8 c);
  // Copies src with its top-left corner at (x, y); parts outside are clipped.
  void Blit(const PixelBuffer& src, int x, int y);
  // Source-over compositing of c (straight alpha) onto one pixel.
  void BlendPixel(int x, int y, Rgba8 c);
  // Grey copy (luma-weighted), alpha kept: locked items are drawn with it.
  PixelBuffer Desaturated() const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<Rgba8> pixels_;
};

}  // namespace engine::render
