/*
 * Caches rasterised images by description. Get, Glow and Pattern share one path: hash the fields,
 * look for an equal entry, and only on a miss rasterise, pack the image into the atlas and store
 * the sprite. The hash merely picks a bucket; a full comparison decides whether two descriptions
 * are the same.
 */
#include "engine/render/ShapeLibrary.h"

#include "engine/render/ShapeRasterizer.h"

namespace engine::render {

namespace {

// FNV-1a over the bytes of each field.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  void F(float v) {
    // Equality treats both zeros as equal, so their hashes must agree too, or equal descriptions
    // would land in different buckets.
    if (v == 0) v = 0;  // -0 and +0 alike
    Bytes(&v, sizeof v);
  }
  void I(int v) { Bytes(&v, sizeof v); }
  void C(const runtime::Color& c) {
    F(c.r);
    F(c.g);
    F(c.b);
    F(c.a);
  }
};

bool Same(const ShapeDesc& a, const ShapeDesc& b) {
  return a == b;
}

}  // namespace

namespace {
uint64_t gNextLibraryId = 1;
}

ShapeLibrary::ShapeLibrary(int pageSize) : atlas_(pageSize, 1), id_(gNextLibraryId++) {}

// Returns a pointer into a bucket's vector, which a later Store may reallocate; callers copy the
// sprite out at once.
ShapeLibrary::Entry* ShapeLibrary::Find(uint64_t hash, const Entry& probe) {
  auto it = entries_.find(hash);
  if (it == entries_.end()) return nullptr;
  for (Entry& e : it->second) {
    if (e.kind != probe.kind) continue;
    if (e.kind == 0 && Same(e.shape, probe.shape) && e.pixelsPerUnit == probe.pixelsPerUnit) return &e;
    if (e.kind == 1 && e.glow == probe.glow) return &e;
    if (e.kind == 2 && e.pattern == probe.pattern) return &e;
  }
  return nullptr;
}

// Does not look for duplicates, so call it only after Find has missed. The sprite is copied before
// entry is moved away.
ShapeSprite ShapeLibrary::Store(uint64_t hash, Entry entry) {
  ShapeSprite s = entry.sprite;
  entries_[hash].push_back(std::move(entry));
  ++count_;
  return s;
}

ShapeSprite ShapeLibrary::Get(const ShapeDesc& shape, float pixelsPerUnit) {
  // Resolved before hashing, so a request with 0 and one with 160 share a single entry.
  float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit;
  Hasher h;
  // The leading number matches Entry::kind and keeps the three sorts of description apart in the
  // hash.
  h.I(0);
  h.I(static_cast<int>(shape.kind));
  h.F(shape.width);
  h.F(shape.height);
  h.F(shape.cornerRadius);
  for (const runtime::Vec2& p : shape.points) {
    h.F(p.x);
    h.F(p.y);
  }
  h.F(shape.strokeWidth);
  h.C(shape.fill);
  h.C(shape.outline);
  h.F(shape.outlineWidth);
  h.F(shape.shadeBottom);
  h.F(ppu);
  Entry probe{0, shape, {}, {}, ppu, {}};
  if (Entry* e = Find(h.h, probe)) return e->sprite;
  RasterizedShape r = ShapeRasterizer::Rasterize(shape, ppu);
  if (!r.image.empty()) {
    probe.sprite.region = atlas_.Add(r.image);
    probe.sprite.bounds = r.bounds;
  }
  // Failures are remembered too, so a bad description is not rasterised every frame.
  return Store(h.h, std::move(probe));
}

ShapeSprite ShapeLibrary::Glow(const GlowDesc& glow) {
  Hasher h;
  h.I(1);
  h.I(glow.sizePx);
  h.C(glow.color);
  h.F(glow.core);
  h.F(glow.falloff);
  Entry probe{1, {}, glow, {}, 0, {}};
  if (Entry* e = Find(h.h, probe)) return e->sprite;
  probe.sprite.region = atlas_.Add(ShapeRasterizer::Glow(glow));
  // The bounds ignore sizePx: it sets the resolution, not the drawn size.
  probe.sprite.bounds = {-0.5f, -0.5f, 1, 1};
  return Store(h.h, std::move(probe));
}

ShapeSprite ShapeLibrary::Pattern(const PatternDesc& pattern) {
  Hasher h;
  h.I(2);
  h.I(static_cast<int>(pattern.kind));
  h.I(pattern.widthPx);
  h.I(pattern.heightPx);
  h.I(pattern.cellPx);
  h.C(pattern.a);
  h.C(pattern.b);
  Entry probe{2, {}, {}, pattern, 0, {}};
  if (Entry* e = Find(h.h, probe)) return e->sprite;
  PixelBuffer img = ShapeRasterizer::Pattern(pattern);
  probe.sprite.region = atlas_.Add(img);
  // Measured from the image, not the description, because the rasteriser clamps the requested
  // size.
  probe.sprite.bounds = {0, 0, static_cast<float>(img.width()), static_cast<float>(img.height())};
  return Store(h.h, std::move(probe));
}

// With 32 pixels the radius is 16, so the opaque core reaches 0.45 * 16 = 7.2 pixels from the
// centre. Repeated calls end as a cache lookup in Glow.
ShapeSprite ShapeLibrary::DefaultParticle() {
  GlowDesc g;
  g.sizePx = 32;
  g.core = 0.45f;
  g.falloff = 1.5f;
  return Glow(g);
}

}  // namespace engine::render
