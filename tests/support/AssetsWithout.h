#pragma once
// The shipped assets minus some prefabs, for runs that need, say, a level whose map is missing.
// The stand-in root links to the shipped files instead of copying them; the shipped root comes
// back when this goes out of scope.

#include <filesystem>
#include <initializer_list>
#include <random>
#include <set>
#include <string>

#include "engine/io/Resources.h"

namespace game::testing {

class AssetsWithout {
 public:
  // `prefabs` are addresses under assets/prefabs ("Level4").
  explicit AssetsWithout(std::initializer_list<std::string> prefabs) {
    namespace fs = std::filesystem;
    shipped_ = engine::io::Resources::AssetsDir();
    root_ = fs::temp_directory_path() / ("gunner-assets-" + std::to_string(std::random_device{}()));
    fs::create_directories(root_ / "prefabs");
    std::set<std::string> left;
    for (const std::string& p : prefabs) left.insert(p + ".json");
    for (const fs::directory_entry& e : fs::directory_iterator(shipped_)) {
      if (e.path().filename() == "prefabs") continue;
      fs::create_symlink(e.path(), root_ / e.path().filename());
    }
    for (const fs::directory_entry& e : fs::directory_iterator(shipped_ / "prefabs")) {
      if (left.count(e.path().filename().string())) continue;
      fs::create_symlink(e.path(), root_ / "prefabs" / e.path().filename());
    }
    engine::io::Resources::SetRoots(engine::io::Resources::DataDir(), root_);
  }
  ~AssetsWithout() {
    engine::io::Resources::SetRoots(engine::io::Resources::DataDir(), shipped_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);  // removes the links, not what they point to
  }
  AssetsWithout(const AssetsWithout&) = delete;
  AssetsWithout& operator=(const AssetsWithout&) = delete;

 private:
  std::filesystem::path shipped_;
  std::filesystem::path root_;
};

}  // namespace game::testing
