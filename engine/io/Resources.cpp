/*
 * Maps a relative resource path to a parsed JSON document and keeps it in one of two caches, one
 * per root, inside a single process-wide state guarded by one mutex. The public loaders end in
 * LoadCached, which checks the path, looks in the cache, reads and parses the file with the mutex
 * released, then stores the result. Failures come back as null or nullopt with an error line and
 * are not cached, so a later call tries the disk again.
 */
#include "engine/io/Resources.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <unordered_map>

namespace engine::io {

namespace {

namespace fs = std::filesystem;

// Designer files are small; anything past this is not one of ours.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
constexpr size_t kMaxPathLength = 512;

// The mutex guards both roots and both caches. Data and assets have separate maps because the same
// relative path may exist under each root.
struct State {
  std::mutex mutex;
  fs::path dataDir = fs::path(GUNNER_SOURCE_DIR) / "data";
  fs::path assetsDir = fs::path(GUNNER_SOURCE_DIR) / "assets";
  std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> data;
  std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> assets;
};

State& TheState() {
  static State state;
  return state;
}

void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

bool ReadWholeFile(const fs::path& file, std::string_view shownName, std::string* text, std::string* error) {
  std::error_code ec;
  auto status = fs::status(file, ec);
  if (!fs::exists(status)) {
    SetError(error, std::string(shownName) + ": not found (" + file.string() + ")");
    return false;
  }
  if (!fs::is_regular_file(status)) {
    SetError(error, std::string(shownName) + ": not a file (" + file.string() + ")");
    return false;
  }
  auto size = fs::file_size(file, ec);
  if (ec || size > kMaxFileBytes) {
    SetError(error, std::string(shownName) + ": too large or unreadable (" + file.string() + ")");
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    SetError(error, std::string(shownName) + ": cannot open (" + std::strerror(errno) + ")");
    return false;
  }
  // Sized up front and filled by one read; a file that shrank since file_size gives a short count
  // and fails below rather than leaving zero bytes at the end.
  text->resize(static_cast<size_t>(size));
  in.read(text->data(), static_cast<std::streamsize>(size));
  if (in.gcount() != static_cast<std::streamsize>(size)) {
    SetError(error, std::string(shownName) + ": read failed");
    return false;
  }
  return true;
}

using Cache = std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>>;

std::shared_ptr<const nlohmann::json> LoadCached(std::string_view path, bool asset, std::string* error) {
  if (!Resources::IsValidPath(path)) {
    SetError(error, "invalid resource path '" + std::string(path.substr(0, 80)) + "'");
    return nullptr;
  }
  State& s = TheState();
  fs::path root;
  std::string key(path);
  {
    std::lock_guard lock(s.mutex);
    Cache& cache = asset ? s.assets : s.data;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // Copied under the lock, because SetRoots may replace the root while the file is being read.
    root = asset ? s.assetsDir : s.dataDir;
  }
  // Read and parse outside the lock; two threads racing on one path both parse, one wins.
  std::string shownName = key + ".json";
  std::string text;
  if (!ReadWholeFile(root / shownName, shownName, &text, error)) return nullptr;
  std::shared_ptr<const nlohmann::json> doc;
  try {
    doc = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
  } catch (const nlohmann::json::exception& e) {
    SetError(error, json_detail::ParseErrorLine(shownName, e.what()));
    return nullptr;
  }
  std::lock_guard lock(s.mutex);
  // The roots may have changed while reading; only cache what came from the current ones.
  if ((asset ? s.assetsDir : s.dataDir) != root) return doc;
  Cache& cache = asset ? s.assets : s.data;
  // emplace keeps an entry that is already there, so the thread that loses a race returns the
  // winner's document and both callers share one object.
  return cache.emplace(std::move(key), std::move(doc)).first->second;
}

}  // namespace

void Resources::SetRoots(fs::path dataDir, fs::path assetsDir) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.dataDir = std::move(dataDir);
  s.assetsDir = std::move(assetsDir);
  // Keys are relative to the old roots, so the entries must go in the same locked step; documents
  // that callers still hold stay alive through their shared_ptr.
  s.data.clear();
  s.assets.clear();
}

fs::path Resources::DataDir() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  return s.dataDir;
}

fs::path Resources::AssetsDir() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  return s.assetsDir;
}

bool Resources::IsValidPath(std::string_view path) {
  if (path.empty() || path.size() > kMaxPathLength) return false;
  for (char c : path) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '\\' || c == ':') return false;
  }
  size_t start = 0;
  // Runs with start equal to the size as well, so a trailing slash is seen as an empty last part:
  // "a/" has size 2, the second pass starts at 2, finds nothing and returns false. "a/b" ends with
  // start at 4, past its size of 3, and is accepted.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::shared_ptr<const nlohmann::json> Resources::LoadJsonShared(std::string_view resourcePath,
                                                                std::string* error) {
  return LoadCached(resourcePath, false, error);
}

std::shared_ptr<const nlohmann::json> Resources::LoadAssetJsonShared(std::string_view relPath,
                                                                     std::string* error) {
  return LoadCached(relPath, true, error);
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view resourcePath, std::string* error) {
  auto doc = LoadJsonShared(resourcePath, error);
  if (!doc) return std::nullopt;
  // A deep copy, so the caller may change it without touching the cached document.
  return *doc;
}

std::optional<nlohmann::json> Resources::LoadAssetJson(std::string_view relPath, std::string* error) {
  auto doc = LoadAssetJsonShared(relPath, error);
  if (!doc) return std::nullopt;
  return *doc;
}

void Resources::ClearCache() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.data.clear();
  s.assets.clear();
}

}  // namespace engine::io
