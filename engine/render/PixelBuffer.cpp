/*
 * Clamps, copies and composites 8-bit pixels kept in one row-by-row vector, where pixel (x, y)
 * sits at y * width_ + x. Float colours enter through one rounding helper, which blending also
 * uses on its way back to bytes.
 */
#include "engine/render/PixelBuffer.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {
// Rounds to nearest after clamping to 0..1: 0.5 gives 127.5, stored as 128.
uint8_t ToByte(float v) {
  if (!(v > 0)) return 0;  // also catches NaN
  if (v >= 1) return 255;
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}
}  // namespace

Rgba8 Rgba8::FromColor(runtime::Color c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

PixelBuffer::PixelBuffer(int width, int height, Rgba8 fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

Rgba8 PixelBuffer::GetClamped(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return Get(x, y);
}

void PixelBuffer::Fill(Rgba8 c) {
  std::fill(pixels_.begin(), pixels_.end(), c);
}

// Clips first, then copies row by row. With x = -2 and a source 5 wide, x0 is 0 and x1 at most 3,
// so each row starts at source column 2.
void PixelBuffer::Blit(const PixelBuffer& src, int x, int y) {
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(width_, x + src.width_), y1 = std::min(height_, y + src.height_);
  if (x0 >= x1 || y0 >= y1) return;
  for (int row = y0; row < y1; ++row) {
    const Rgba8* from = &src.pixels_[static_cast<size_t>(row - y) * src.width_ + (x0 - x)];
    std::copy(from, from + (x1 - x0), &pixels_[static_cast<size_t>(row) * width_ + x0]);
  }
}

void PixelBuffer::BlendPixel(int x, int y, Rgba8 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || c.a == 0) return;
  Rgba8& d = pixels_[static_cast<size_t>(y) * width_ + x];
  float sa = c.a / 255.0f, da = d.a / 255.0f;
  float oa = sa + da * (1 - sa);
  if (oa <= 0) {
    d = {};
    return;
  }
  // Dividing by oa keeps the stored colour straight: half-transparent white over an empty pixel
  // stays 255 white and only its alpha is 128.
  auto mix = [&](uint8_t s, uint8_t dd) { return (s * sa + dd * da * (1 - sa)) / oa / 255.0f; };
  d = {ToByte(mix(c.r, d.r)), ToByte(mix(c.g, d.g)), ToByte(mix(c.b, d.b)), ToByte(oa)};
}

PixelBuffer PixelBuffer::Desaturated() const {
  PixelBuffer out(width_, height_);
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Rgba8& p = pixels_[i];
    // The added 0.5 rounds the cast; the cap stops white's 255.5 from overflowing the byte.
    auto l = static_cast<uint8_t>(std::min(255.0f, 0.299f * p.r + 0.587f * p.g + 0.114f * p.b + 0.5f));
    out.pixels_[i] = {l, l, l, p.a};
  }
  return out;
}

}  // namespace engine::render
