/*
 * Turns attachments into atlas regions plus the rectangle each one covers. Get and GetSilhouette
 * both go through Lookup, which fills the attachment's own cache on first use: RegionFor loads
 * pictures from disk, while other shapes are described by ToShape and rasterised by the shape
 * library. The caches are tied to the library's id, so a different library makes them refill
 * instead of handing out regions of another atlas. The static caches take no lock.
 */
#include "engine/anim/AttachmentImages.h"

#include <SDL_image.h>

#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include "engine/io/Resources.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeLibrary.h"
#include "engine/runtime/Log.h"

namespace engine::anim {

using render::ShapeDesc;

namespace {

// Loads <assets>/<path> through SDL_image into straight-alpha RGBA.
render::PixelBuffer LoadImage(const std::string& path, std::string* error) {
  if (!io::Resources::IsValidPath(path)) {
    *error = "texture path '" + path + "' is not a valid asset path";
    return {};
  }
  std::string full = (io::Resources::AssetsDir() / path).string();
  SDL_Surface* loaded = IMG_Load(full.c_str());
  if (!loaded) {
    *error = full + ": " + IMG_GetError();
    return {};
  }
  // RGBA32 fixes the byte order whatever the file's format, so the rows below can be copied raw.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    *error = full + ": " + SDL_GetError();
    return {};
  }
  render::PixelBuffer out(rgba->w, rgba->h);
  // Copied row by row because the surface's pitch may include padding after the pixels.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out.data() + static_cast<size_t>(y) * out.pitch(),
                static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<size_t>(out.pitch()));
  SDL_FreeSurface(rgba);
  return out;
}

// One atlas region per texture file (and rectangle) for the library it went into.
struct RegionKey {
  uint64_t library;
  std::string path;
  float x, y, w, h;
  bool operator<(const RegionKey& o) const {
    return std::tie(library, path, x, y, w, h) < std::tie(o.library, o.path, o.x, o.y, o.w, o.h);
  }
};

render::TextureRegion RegionFor(const Attachment& a, render::ShapeLibrary& shapes) {
  static std::map<RegionKey, render::TextureRegion> regions;
  const runtime::Rect& r = a.textureRect;
  RegionKey key{shapes.id(), a.texture, r.x, r.y, r.w, r.h};
  if (auto it = regions.find(key); it != regions.end()) return it->second;
  std::string error;
  render::PixelBuffer pixels = LoadImage(a.texture, &error);
  // A rectangle without positive width and height keeps the whole image. Otherwise one at (30, 10)
  // sized 4 x 2 reads columns 30 to 33 and rows 10 to 11.
  if (!pixels.empty() && r.w > 0 && r.h > 0) {
    render::PixelBuffer part(static_cast<int>(r.w), static_cast<int>(r.h));
    for (int y = 0; y < part.height(); ++y)
      for (int x = 0; x < part.width(); ++x)
        part.Set(x, y, pixels.GetClamped(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y));
    pixels = std::move(part);
  }
  render::TextureRegion region;
  if (!pixels.empty()) region = shapes.atlas().Add(pixels);
  if (!region.valid())
    runtime::Log::Error(error.empty() ? a.texture + ": image does not fit an atlas page" : error);
  regions.emplace(std::move(key), region);  // failures too: reported once
  return region;
}

// Returns false for a gauge without touching the outputs. In other cases both are written, even
// when the region is invalid.
bool Lookup(const Attachment& a, bool silhouette, render::TextureRegion& region, runtime::Rect& bounds) {
  if (a.type == Attachment::Type::Gauge) return false;
  render::ShapeLibrary& shapes = render::RenderSystem::Instance().shapes();
  Attachment::DrawCache& c = a.drawCache;
  // A fresh cache clears both looked-up flags along with the regions, so image and silhouette are
  // each made again for this library.
  if (c.library != shapes.id()) c = Attachment::DrawCache{shapes.id()};
  bool& done = silhouette ? c.silhouette : c.image;
  render::TextureRegion& cachedRegion = silhouette ? c.silhouetteRegion : c.imageRegion;
  runtime::Rect& cachedBounds = silhouette ? c.silhouetteBounds : c.imageBounds;
  if (!done) {
    // Set before the work, so a failed attachment is not retried and logged on every draw.
    done = true;
    if (a.type == Attachment::Type::Region) {
      // A picture has no outline to refill: its flash covers the image itself.
      cachedRegion = RegionFor(a, shapes);
      // The size comes from the attachment, not the pixels: 40 x 20 gives (-20, -10, 40, 20),
      // centred on its origin.
      cachedBounds = {-a.width * 0.5f, -a.height * 0.5f, a.width, a.height};
    } else {
      ShapeDesc desc = AttachmentImages::ToShape(a);
      // The outline turns white too but keeps its width, so the silhouette covers the same area as
      // the image.
      if (silhouette) desc.fill = desc.outline = runtime::Color::White();
      render::ShapeSprite sprite = shapes.Get(desc);
      if (!sprite.valid()) runtime::Log::Warning("attachment '", a.name, "' has no drawable shape");
      cachedRegion = sprite.region;
      cachedBounds = sprite.bounds;
    }
  }
  region = cachedRegion;
  bounds = cachedBounds;
  return region.valid();
}

}  // namespace

ShapeDesc AttachmentImages::ToShape(const Attachment& a) {
  ShapeDesc d;
  switch (a.type) {
    case Attachment::Type::Ellipse:
      d.kind = ShapeDesc::Kind::Ellipse;
      break;
    case Attachment::Type::Polygon:
      d.kind = ShapeDesc::Kind::Polygon;
      break;
    case Attachment::Type::Stroke:
      d.kind = ShapeDesc::Kind::Stroke;
      break;
    // Lookup handles regions and gauges before calling this, so from there only rounded boxes
    // arrive here.
    default:
      d.kind = ShapeDesc::Kind::RoundedBox;
      break;
  }
  d.width = a.width;
  d.height = a.height;
  d.cornerRadius = a.cornerRadius;
  d.points = a.points;
  d.strokeWidth = a.strokeWidth;
  d.fill = a.fill;
  d.outline = a.outline;
  d.outlineWidth = a.outlineWidth;
  return d;
}

bool AttachmentImages::Get(const Attachment& a, render::TextureRegion& region, runtime::Rect& bounds) {
  return Lookup(a, false, region, bounds);
}

bool AttachmentImages::GetSilhouette(const Attachment& a, render::TextureRegion& region,
                                     runtime::Rect& bounds) {
  return Lookup(a, true, region, bounds);
}

render::TextureRegion AttachmentImages::Solid() {
  render::ShapeLibrary& shapes = render::RenderSystem::Instance().shapes();
  static uint64_t library = 0;
  static render::TextureRegion solid;
  // The region is remade when the library's id changes, since the old one points into another
  // atlas.
  if (library != shapes.id()) {
    ShapeDesc box;
    box.width = box.height = 0.25f;
    box.fill = runtime::Color::White();
    solid = shapes.Get(box).region;
    library = shapes.id();
  }
  return solid;
}

}  // namespace engine::anim
