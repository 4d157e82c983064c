#include "engine/anim/AttachmentImages.h"

#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>

#include "engine/io/Resources.h"
#include "engine/render/ShapeRasterizer.h"
#include "engine/runtime/Log.h"

namespace engine::anim {

using render::ShapeDesc;

namespace {

struct Store {
  float pixelsPerUnit = 128;
  std::unique_ptr<render::TextureAtlas> atlas = std::make_unique<render::TextureAtlas>(2048, 2);
  // Hash of the description -> the shapes with that hash.
  std::unordered_multimap<size_t, std::pair<ShapeDesc, AttachmentImages::Image>> shapes;
  std::map<std::string, AttachmentImages::Image> regions;
  std::map<std::string, bool> failedRegions;
  render::TextureRegion solid;
  bool solidMade = false;
};

Store& S() {
  static Store store;
  return store;
}

void Mix(size_t& h, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  h ^= std::hash<uint32_t>()(bits) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

size_t HashShape(const ShapeDesc& s) {
  size_t h = static_cast<size_t>(s.kind);
  for (float v : {s.width, s.height, s.cornerRadius, s.strokeWidth, s.outlineWidth, s.shadeBottom, s.fill.r,
                  s.fill.g, s.fill.b, s.fill.a, s.outline.r, s.outline.g, s.outline.b, s.outline.a})
    Mix(h, v);
  for (const runtime::Vec2& p : s.points) {
    Mix(h, p.x);
    Mix(h, p.y);
  }
  return h;
}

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
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    *error = full + ": " + SDL_GetError();
    return {};
  }
  render::PixelBuffer out(rgba->w, rgba->h);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out.data() + static_cast<size_t>(y) * out.pitch(),
                static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<size_t>(out.pitch()));
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace

float AttachmentImages::pixelsPerUnit() {
  return S().pixelsPerUnit;
}

void AttachmentImages::SetPixelsPerUnit(float ppu) {
  if (!std::isfinite(ppu) || ppu <= 0 || ppu == S().pixelsPerUnit) return;
  Clear();
  S().pixelsPerUnit = ppu;
}

void AttachmentImages::Clear() {
  Store& s = S();
  s.shapes.clear();
  s.regions.clear();
  s.failedRegions.clear();
  s.solidMade = false;
  s.atlas = std::make_unique<render::TextureAtlas>(2048, 2);
}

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

const render::TextureRegion& AttachmentImages::Solid() {
  Store& s = S();
  if (!s.solidMade) {
    s.solid = s.atlas->Add(render::PixelBuffer(4, 4, {255, 255, 255, 255}));
    s.solidMade = true;
  }
  return s.solid;
}

const AttachmentImages::Image* AttachmentImages::Get(const Attachment& a) {
  Store& s = S();
  if (a.type == Attachment::Type::Gauge) return nullptr;
  if (a.type == Attachment::Type::Region) {
    if (auto it = s.regions.find(a.texture); it != s.regions.end()) {
      return &it->second;
    }
    if (s.failedRegions.count(a.texture)) return nullptr;
    std::string error;
    render::PixelBuffer pixels = LoadImage(a.texture, &error);
    if (!pixels.empty() && a.textureRect.w > 0 && a.textureRect.h > 0) {
      render::PixelBuffer part(static_cast<int>(a.textureRect.w), static_cast<int>(a.textureRect.h));
      for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
          part.Set(x, y,
                   pixels.GetClamped(static_cast<int>(a.textureRect.x) + x,
                                     static_cast<int>(a.textureRect.y) + y));
      pixels = std::move(part);
    }
    Image img;
    if (!pixels.empty()) img.region = s.atlas->Add(pixels);
    if (!img.region.valid()) {
      runtime::Log::Error(error.empty() ? a.texture + ": image does not fit an atlas page" : error);
      s.failedRegions[a.texture] = true;
      return nullptr;
    }
    // Region images cover the attachment's width x height, centred on its origin.
    img.bounds = {-a.width * 0.5f, -a.height * 0.5f, a.width, a.height};
    return &s.regions.emplace(a.texture, img).first->second;
  }

  return GetShape(ToShape(a), a.name);
}

const AttachmentImages::Image* AttachmentImages::GetSilhouette(const Attachment& a) {
  if (a.type == Attachment::Type::Gauge) return nullptr;
  if (a.type == Attachment::Type::Region) return Get(a);  // no shape to refill: the image itself
  ShapeDesc desc = ToShape(a);
  desc.fill = runtime::Color::White();
  desc.outline = runtime::Color::White();
  return GetShape(std::move(desc), a.name);
}

const AttachmentImages::Image* AttachmentImages::GetShape(ShapeDesc desc, const std::string& name) {
  Store& s = S();
  size_t h = HashShape(desc);
  auto range = s.shapes.equal_range(h);
  for (auto it = range.first; it != range.second; ++it)
    if (it->second.first == desc) return it->second.second.region.valid() ? &it->second.second : nullptr;
  render::RasterizedShape r = render::ShapeRasterizer::Rasterize(desc, s.pixelsPerUnit);
  Image img;
  if (!r.image.empty()) img.region = s.atlas->Add(r.image);
  img.bounds = r.bounds;
  if (!img.region.valid()) runtime::Log::Warning("attachment '", name, "' has no drawable shape");
  auto it = s.shapes.emplace(h, std::make_pair(std::move(desc), img));
  return img.region.valid() ? &it->second.second : nullptr;
}

}  // namespace engine::anim
