/*
 * Yields one 32-digit lowercase hex identifier: a lookup answers from memory, else from the file
 * in the data folder, else draws a new one and tries to store it.
 */
#include "engine/runtime/Device.h"

#include <fstream>
#include <random>

#include "engine/runtime/Log.h"

namespace engine::runtime {

namespace {
std::filesystem::path gDir;
std::string gId;

bool ValidId(const std::string& s) {
  if (s.size() != 32) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}
}  // namespace

void Device::SetDataDir(const std::filesystem::path& dir) {
  gDir = dir;
  // Drops the cached value, so the next lookup consults the new folder.
  gId.clear();
}

const std::string& Device::UniqueIdentifier() {
  if (!gId.empty()) return gId;
  std::filesystem::path file = gDir.empty() ? std::filesystem::path() : gDir / "device_id";
  if (!file.empty()) {
    std::ifstream in(file);
    std::string s;
    if (in && std::getline(in, s) && ValidId(s)) return gId = s;
  }
  std::random_device rd;
  static const char* kHex = "0123456789abcdef";
  std::string id;
  // Each draw's low four bits pick one digit: 0x2B & 15 is 11, which gives 'b'.
  for (int i = 0; i < 32; ++i) id += kHex[rd() & 15u];
  gId = id;
  if (!file.empty()) {
    std::ofstream out(file, std::ios::trunc);
    out << gId << "\n";
    if (!out) Log::Warning("could not store the device identifier in ", file.string());
  }
  return gId;
}

}  // namespace engine::runtime
