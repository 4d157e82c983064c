/*
 * Opens fonts on demand and hands out plain pointers that stay valid until the cache is destroyed.
 * The requested size and outline are clamped, combined with the face into a key and looked up; a
 * miss finds and opens the file, and the outcome is stored whether it worked or not.
 */
#include "engine/render/GlyphCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

#include "engine/render/FontLoader.h"
#include "engine/runtime/Log.h"

namespace engine::render {

namespace {
uint64_t gNextId = 1;
}

GlyphCache::GlyphCache(int pageSize) : atlas_(pageSize, 1), id_(gNextId++) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) runtime::Log::Error("cannot start font rendering: ", TTF_GetError());
}

GlyphCache::~GlyphCache() {
  // Fonts close their TTF handles when destroyed, which must happen before TTF_Quit; left to
  // member destruction, they would close after it.
  fonts_.clear();
  if (ttfReady_) TTF_Quit();
}

Font* GlyphCache::GetFont(std::string_view face, int sizePx, int outlinePx) {
  int size = std::clamp(sizePx, 4, 512);
  int outline = std::clamp(outlinePx, 0, 16);
  // Looked up every time a text draws: the key is built in a reused buffer so the lookup of a
  // font already open allocates nothing.
  char digits[32];
  int n = std::snprintf(digits, sizeof digits, "@%d/%d", size, outline);
  keyScratch_.assign(face);
  keyScratch_.append(digits, static_cast<std::size_t>(std::max(0, n)));
  auto it = fonts_.find(keyScratch_);
  if (it != fonts_.end()) return it->second.get();
  std::string key = keyScratch_;

  std::unique_ptr<Font> font;
  std::string file = std::string(face) + ".ttf";
  auto path = ttfReady_ ? FontLoader::Find(file) : std::filesystem::path();
  if (path.empty()) {
    runtime::Log::Error("font not found: ", file);
  } else {
    TTF_Font* fill = TTF_OpenFont(path.string().c_str(), size);
    // The outline is a setting of the TTF handle, so fill and ring need separate handles on the
    // same file.
    TTF_Font* ring = outline > 0 ? TTF_OpenFont(path.string().c_str(), size) : nullptr;
    if (!fill || (outline > 0 && !ring)) {
      runtime::Log::Error("cannot open font ", path.string(), ": ", TTF_GetError());
      if (fill) TTF_CloseFont(fill);
      if (ring) TTF_CloseFont(ring);
    } else {
      TTF_SetFontHinting(fill, TTF_HINTING_LIGHT);
      if (ring) {
        TTF_SetFontHinting(ring, TTF_HINTING_LIGHT);
        TTF_SetFontOutline(ring, outline);
      }
      font = std::make_unique<Font>(atlas_, fill, ring, size, outline);
    }
  }
  Font* raw = font.get();
  // A failure is stored as null, so later requests neither search the disk nor log again.
  fonts_.emplace(std::move(key), std::move(font));
  return raw;
}

}  // namespace engine::render
