#pragma once
// Finds font files. Looks in the build's assets/fonts (copied there at configure time), next to
// the executable, in the source tree's assets/fonts, then in the system's DejaVu folder.

#include <filesystem>
#include <string_view>
#include <vector>

namespace engine::render {

class FontLoader {
 public:
  static std::vector<std::filesystem::path> SearchDirectories();
  // A bare file name such as "DejaVuSans.ttf"; anything with a path separator or "..", or not a
  // .ttf/.otf file, is refused. Empty when not found.
  static std::filesystem::path Find(std::string_view fileName);
  static bool IsSafeFileName(std::string_view fileName);
};

}  // namespace engine::render
