#pragma once
// Rasterised shapes, glows and patterns by description, each drawn once and packed into shared
// atlas pages. Rigs and prop generators ask for the same description many times; they all get
// the one image.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/ShapeDesc.h"
#include "engine/render/TextureAtlas.h"

namespace engine::render {

struct ShapeSprite {
  TextureRegion region;
  runtime::Rect bounds;  // shape-space rectangle the region covers (x, y lower-left)
  bool valid() const { return region.valid(); }
};

class ShapeLibrary {
 public:
  // 160 px per unit keeps shapes crisp down to the closest zoom (orthographic size 3.5).
  static constexpr float kDefaultPixelsPerUnit = 160;

  explicit ShapeLibrary(int pageSize = 2048);

  // An invalid sprite for shapes that cannot be drawn. pixelsPerUnit 0 uses the default.
  ShapeSprite Get(const ShapeDesc& shape, float pixelsPerUnit = 0);
  // Bounds of one unit square centred on the origin; scale it to the size wanted.
  ShapeSprite Glow(const GlowDesc& glow);
  // Bounds in pixels (width x height, origin top-left); draw with DrawTiled.
  ShapeSprite Pattern(const PatternDesc& pattern);
  // A small white disc with a soft rim: the default particle.
  ShapeSprite DefaultParticle();

  TextureAtlas& atlas() { return atlas_; }
  int count() const { return count_; }
  // Unique per library for the run, so holders of its regions notice a replaced library.
  uint64_t id() const { return id_; }

 private:
  struct Entry {
    int kind;  // 0 shape, 1 glow, 2 pattern
    ShapeDesc shape;
    GlowDesc glow;
    PatternDesc pattern;
    float pixelsPerUnit;
    ShapeSprite sprite;
  };
  Entry* Find(uint64_t hash, const Entry& probe);
  ShapeSprite Store(uint64_t hash, Entry entry);

  TextureAtlas atlas_;
  std::unordered_map<uint64_t, std::vector<Entry>> entries_;
  int count_ = 0;
  uint64_t id_;
};

}  // namespace engine::render
