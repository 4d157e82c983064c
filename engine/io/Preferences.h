#pragma once
// The stored preferences: integer, float and string values by key, kept in memory and flushed
// to an SQLite store (dataDir/prefs.db) on Save.
//
// Reads never touch the disk. Each key has one type; reading it through another type's getter
// returns that getter's default. Save writes every change since the previous Save in one
// transaction (WAL journal, synchronous=FULL), so a crash at any instant leaves the last saved
// state readable. A store that is corrupt or not ours is moved aside as
// prefs.db.corrupt-<timestamp> (with its -wal/-shm files), never deleted, and a fresh store is
// started with one warning in the log.
//
// Before Open (and after Close) the values live in memory only and Save returns false; Open
// replaces them with what the store holds. Close saves pending changes first. All calls are
// thread-safe.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::io {

class Preferences {
 public:
  // Opens (creating if needed) dataDir/prefs.db. Fails with a one-line error when the folder is
  // missing, is not a folder, or the store cannot be created or written.
  static bool Open(const std::filesystem::path& dataDir, std::string* error);
  static void Close();
  static bool IsOpen();

  static int GetInt(std::string_view key, int def = 0);
  static float GetFloat(std::string_view key, float def = 0);
  static std::string GetString(std::string_view key, std::string_view def = "");

  static void SetInt(std::string_view key, int value);
  // Non-finite values are refused (logged) and leave the key unchanged.
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Flushes all changes since the last Save in one transaction. False when the store is not
  // open or the write failed (the changes stay pending and the next Save retries them).
  static bool Save();

  // Every key, sorted.
  static std::vector<std::string> Keys();
  // Every key -> value, sorted by key: ints and floats as numbers, strings as strings. Strings
  // are stored as given, so dump with error_handler_t::replace if they may not be UTF-8.
  static nlohmann::ordered_json Dump();

  // $XDG_DATA_HOME/gunner-worlds when that is an absolute path, else ~/.local/share/gunner-worlds.
  static std::filesystem::path DefaultDataDir();
};

}  // namespace engine::io
