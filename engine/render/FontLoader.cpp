/*
 * Resolves a bare font file name to a path by trying a fixed list of directories in order. Find
 * checks the name first, then returns the first regular file that matches, so earlier directories
 * override later ones.
 */
#include "engine/render/FontLoader.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

namespace engine::render {

namespace fs = std::filesystem;

std::vector<fs::path> FontLoader::SearchDirectories() {
  std::vector<fs::path> dirs;
  // The environment variable is read at run time and comes first, ahead of the directory compiled
  // in.
  if (const char* build = std::getenv("GUNNER_BUILD_DIR"); build && *build)
    dirs.push_back(fs::path(build) / "assets/fonts");
#ifdef GUNNER_BUILD_DIR
  dirs.push_back(fs::path(GUNNER_BUILD_DIR) / "assets/fonts");
#endif
  if (char* base = SDL_GetBasePath()) {
    fs::path exe(base);
    SDL_free(base);
    dirs.push_back(exe / "assets/fonts");
    dirs.push_back(exe / "../assets/fonts");
  }
#ifdef GUNNER_SOURCE_DIR
  dirs.push_back(fs::path(GUNNER_SOURCE_DIR) / "assets/fonts");
#endif
  dirs.push_back("/usr/share/fonts/truetype/dejavu");
  return dirs;
}

bool FontLoader::IsSafeFileName(std::string_view name) {
  if (name.empty() || name.size() > 128) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_' || c == '.';
    if (!ok) return false;
  }
  // With separators already excluded, this also refuses hidden names and "..". The extension test
  // below is case-sensitive, so "A.TTF" is refused.
  if (name.find("..") != std::string_view::npos || name.front() == '.') return false;
  auto ends = [&](std::string_view ext) {
    return name.size() > ext.size() && name.substr(name.size() - ext.size()) == ext;
  };
  return ends(".ttf") || ends(".otf");
}

fs::path FontLoader::Find(std::string_view fileName) {
  if (!IsSafeFileName(fileName)) return {};
  for (const fs::path& dir : SearchDirectories()) {
    fs::path p = dir / fs::path(std::string(fileName));
    // The error_code overload makes an unreadable directory count as a miss instead of throwing.
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p.lexically_normal();
  }
  return {};
}

}  // namespace engine::render
