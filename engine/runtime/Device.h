#pragma once
// Facts about the device the game runs on. On desktop the unique identifier is made once per
// install and kept in the data folder.

#include <filesystem>
#include <string>

namespace engine::runtime {

class Device {
 public:
  static void SetDataDir(const std::filesystem::path& dir);
  // Stable for the install: read from <data dir>/device_id, created on first use.
  static const std::string& UniqueIdentifier();
  static const char* Platform() { return "desktop"; }
};

}  // namespace engine::runtime
