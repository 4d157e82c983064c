/*
 * Keeps typed key-value settings in memory and persists them in a SQLite file. Open reads the
 * whole table into one shared Store, and from then on getters and setters work on that map without
 * touching the disk. Setters also record what changed, and Save writes those changes in a single
 * transaction; Close saves as well before it drops everything. The public functions that use the
 * Store hold its mutex throughout, and helpers taking a Store& expect it to be held already. A
 * file that SQLite cannot use is renamed and replaced by a fresh one, while other open failures
 * are reported to the caller.
 */
#include "engine/io/Preferences.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <variant>

#include "engine/io/JsonMapper.h"
#include "engine/runtime/Log.h"

namespace engine::io {

namespace {

namespace fs = std::filesystem;
using runtime::Log;

// The variant index is the type code stored in the table: 0 int, 1 float, 2 string.
using Value = std::variant<int, float, std::string>;

constexpr const char* kStoreName = "prefs.db";
// A statement that meets another connection's lock retries for up to two seconds before it fails.
constexpr int kBusyTimeoutMs = 2000;

// The state behind all of Preferences. values is what readers see, including unsaved changes;
// applying clearPending and then pending to the table brings it in line with values. The two
// statements belong to db and live exactly as long as it is open.
struct Store {
  std::mutex mutex;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  std::map<std::string, Value, std::less<>> values;
  // Changes since the last Save: a value to write, or nullopt to delete the key.
  std::map<std::string, std::optional<Value>, std::less<>> pending;
  bool clearPending = false;
};

// Created on first use. The Store has no destructor that saves, so changes are lost at exit unless
// Save or Close has run.
Store& TheStore() {
  static Store store;
  return store;
}

// Why opening failed: a store we cannot use as it is (moved aside and replaced), or a folder we
// cannot write (reported to the caller).
enum class OpenFailure { None, Unusable, Fatal };

struct OpenResult {
  OpenFailure failure = OpenFailure::None;
  std::string reason;
};

// Extended result codes keep the primary code in the low byte: 267, a kind of SQLITE_CORRUPT,
// masks to 11, which is SQLITE_CORRUPT itself.
bool IsUnusableCode(int rc) {
  int primary = rc & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string SqliteMessage(sqlite3* db, int rc) {
  if (db) return sqlite3_errmsg(db);
  return sqlite3_errstr(rc);
}

// Runs a statement that returns at most one text row and gives that text.
int QueryText(sqlite3* db, const char* sql, std::string* text) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  // Steps once, so if there are more rows the first one counts. With no row the result is still
  // SQLITE_OK and *text is left as it was. The text must be copied before the finalize, which
  // frees SQLite's buffer.
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(stmt, 0);
    if (text) *text = t ? reinterpret_cast<const char*>(t) : "";
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

// Also works on a store that never opened or is half open, since finalizing a null statement does
// nothing. The statements go first because sqlite3_close_v2 keeps the connection alive while one
// remains.
void CloseDb(Store& s) {
  sqlite3_finalize(s.upsert);
  sqlite3_finalize(s.remove);
  s.upsert = nullptr;
  s.remove = nullptr;
  if (s.db) sqlite3_close_v2(s.db);
  s.db = nullptr;
}

// Closes without the final checkpoint, which would otherwise fold the journal into the store
// and delete it: a store that may be moved aside must keep every byte it had.
void CloseUntouched(Store& s) {
  if (s.db) sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  CloseDb(s);
}

// Reads one stored row into a value; false when the row does not hold what its type says.
bool RowValue(sqlite3_stmt* stmt, Value* out) {
  int type = sqlite3_column_int(stmt, 1);
  if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) return false;
  int storage = sqlite3_column_type(stmt, 2);
  switch (type) {
    case 0: {
      if (storage != SQLITE_INTEGER) return false;
      sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
      // SQLite integers have 64 bits, so a stored 3000000000 would not fit an int and the row is
      // rejected instead of being cut.
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
      *out = static_cast<int>(v);
      return true;
    }
    case 1: {
      if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return false;
      double v = sqlite3_column_double(stmt, 2);
      // Checked before the cast, because converting a double beyond the float range is undefined
      // behaviour.
      if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
      *out = static_cast<float>(v);
      return true;
    }
    case 2: {
      if (storage != SQLITE_TEXT) return false;
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
      // Asked for after the text, so the count matches the UTF-8 form. Using the count keeps
      // strings that contain zero bytes whole.
      int n = sqlite3_column_bytes(stmt, 2);
      *out = std::string(text ? text : "", text ? static_cast<size_t>(n) : 0);
      return true;
    }
    default:
      return false;
  }
}

OpenResult OpenDb(Store& s, const fs::path& file) {
  OpenResult result;
  // Shared exit for SQLite errors. The message is taken before the connection closes, since it
  // belongs to the connection, and the code decides whether Open may move the file aside.
  auto fail = [&](int rc, std::string_view what) {
    result.failure = IsUnusableCode(rc) ? OpenFailure::Unusable : OpenFailure::Fatal;
    result.reason = std::string(what) + ": " + SqliteMessage(s.db, rc);
    CloseUntouched(s);
    return result;
  };

  // SQLite's own connection mutex is turned off because the Store mutex already serializes all
  // use. Opening does not yet read the file, so content that is no database shows up in the check
  // below.
  int rc = sqlite3_open_v2(file.c_str(), &s.db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "cannot open");
  sqlite3_busy_timeout(s.db, kBusyTimeoutMs);

  // Everything that could reveal a file that is not ours runs before anything writes to it.
  std::string check;
  rc = QueryText(s.db, "PRAGMA quick_check", &check);
  if (rc != SQLITE_OK) return fail(rc, "integrity check failed");
  if (check != "ok") {
    result.failure = OpenFailure::Unusable;
    result.reason = "integrity check failed: " + check;
    CloseUntouched(s);
    return result;
  }
  std::string tables;
  rc = QueryText(s.db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", &tables);
  if (rc != SQLITE_OK) return fail(rc, "cannot read the schema");
  // The count arrives as text. "0" means a new or empty database, whose table is created further
  // down.
  if (tables != "0") {
    sqlite3_stmt* probe = nullptr;
    // Preparing is enough to check the layout, as SQLite looks up the column names then; the
    // statement is never stepped.
    rc = sqlite3_prepare_v2(s.db, "SELECT key, type, value FROM prefs LIMIT 0", -1, &probe, nullptr);
    sqlite3_finalize(probe);
    // A table named prefs with other columns: the file belongs to something else.
    if ((rc & 0xFF) == SQLITE_ERROR) rc = SQLITE_NOTADB;
    if (rc != SQLITE_OK) return fail(rc, "unexpected table layout");
  }

  std::string mode;
  rc = QueryText(s.db, "PRAGMA journal_mode=WAL", &mode);
  if (rc != SQLITE_OK) return fail(rc, "cannot switch to a write-ahead journal");
  if (mode != "wal") {
    result.failure = OpenFailure::Fatal;
    result.reason = "cannot switch to a write-ahead journal (got '" + mode + "')";
    CloseUntouched(s);
    return result;
  }
  // In write-ahead mode this syncs the journal at every commit, so a finished save survives a
  // power loss.
  rc = QueryText(s.db, "PRAGMA synchronous=FULL", nullptr);
  if (rc != SQLITE_OK) return fail(rc, "cannot configure");

  // value has no declared type on purpose of storage: SQLite then keeps what was bound, so the
  // string "12" stays text and is not turned into a number. RowValue depends on this.
  rc = sqlite3_exec(
      s.db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
      nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "cannot create the table");

  sqlite3_stmt* select = nullptr;
  rc = sqlite3_prepare_v2(s.db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "cannot read the values");
  std::map<std::string, Value, std::less<>> loaded;
  int skipped = 0;
  // A row that does not fit is skipped but stays in the table, and its key reads as absent. One
  // bad row therefore does not cost the other settings.
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
      ++skipped;
      continue;
    }
    const char* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    int keyBytes = sqlite3_column_bytes(select, 0);
    Value v;
    if (!key || !RowValue(select, &v)) {
      ++skipped;
      continue;
    }
    loaded.insert_or_assign(std::string(key, static_cast<size_t>(keyBytes)), std::move(v));
  }
  sqlite3_finalize(select);
  // The loop also ends on an error; only SQLITE_DONE proves that all rows were read.
  if (rc != SQLITE_DONE) return fail(rc, "cannot read the values");
  if (skipped > 0) {
    Log::Warning("preferences: ignored ", skipped, " stored value(s) that do not match their type in ",
                 file.string());
  }

  // Replaces type and value together, so a key may change its type, for example from int to
  // string.
  rc = sqlite3_prepare_v2(s.db,
                          "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                          "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                          -1, &s.upsert, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "cannot prepare");
  rc = sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?1", -1, &s.remove, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "cannot prepare");

  // Reached only when every step has succeeded, so a failed open never leaves half-loaded values
  // behind.
  s.values = std::move(loaded);
  s.pending.clear();
  s.clearPending = false;
  return result;
}

// UTC time without colons, usable in a file name. The format gives 16 characters for a four-digit
// year, which fits buf with its terminator.
std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Moves the store and its journal files aside under one unused name. Returns the new store
// name, or empty on failure with *error set.
std::string MoveAside(const fs::path& file, std::string* error) {
  std::string base = file.filename().string() + ".corrupt-" + Timestamp();
  fs::path dir = file.parent_path();
  std::string name = base;
  std::error_code ec;
  // A name counts as free only if the store and both journal names are unused. If the base name is
  // taken, "-2" is tried next, then "-3".
  for (int n = 2; fs::exists(dir / name, ec) || fs::exists(dir / (name + "-wal"), ec) ||
                  fs::exists(dir / (name + "-shm"), ec);
       ++n) {
    name = base + "-" + std::to_string(n);
  }
  // SQLite finds the journal by the store's name plus a suffix, so the three must move together:
  // the old one keeps its unsaved pages, and the new store does not meet a foreign journal. Files
  // that do not exist are skipped.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    fs::path from = file.string() + suffix;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, dir / (name + suffix), ec);
    if (ec) {
      *error = "cannot move the damaged store " + from.string() + " aside: " + ec.message();
      return {};
    }
  }
  return name;
}

// SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer need not outlive the call.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Writes one key inside the transaction that SaveLocked opened. The variant index is the stored
// type code: a float 0.5 has index 1 and is bound as the double 0.5, which reads back as the same
// float. A successful step ends with SQLITE_DONE, returned as SQLITE_OK.
int WriteValue(Store& s, const std::string& key, const Value& v) {
  sqlite3_reset(s.upsert);
  sqlite3_clear_bindings(s.upsert);
  int rc = BindText(s.upsert, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(s.upsert, 2, static_cast<int>(v.index()));
  if (rc == SQLITE_OK) {
    if (const int* i = std::get_if<int>(&v)) {
      rc = sqlite3_bind_int(s.upsert, 3, *i);
    } else if (const float* f = std::get_if<float>(&v)) {
      rc = sqlite3_bind_double(s.upsert, 3, *f);
    } else {
      rc = BindText(s.upsert, 3, std::get<std::string>(v));
    }
  }
  if (rc == SQLITE_OK) rc = sqlite3_step(s.upsert);
  sqlite3_reset(s.upsert);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A key with no row also ends in SQLITE_DONE and counts as success. That happens when a key is set
// and deleted between two saves.
int RemoveValue(Store& s, const std::string& key) {
  sqlite3_reset(s.remove);
  int rc = BindText(s.remove, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(s.remove);
  sqlite3_reset(s.remove);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool SaveLocked(Store& s) {
  if (!s.db) return false;
  if (s.pending.empty() && !s.clearPending) return true;
  // IMMEDIATE takes the write lock at the start, so a competing writer is noticed here and not
  // halfway through the changes.
  int rc = sqlite3_exec(s.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && s.clearPending)
    rc = sqlite3_exec(s.db, "DELETE FROM prefs", nullptr, nullptr, nullptr);
  // Runs after the DELETE above, so values set after DeleteAll survive it. The first error ends
  // the loop.
  for (auto it = s.pending.begin(); rc == SQLITE_OK && it != s.pending.end(); ++it) {
    rc = it->second ? WriteValue(s, it->first, *it->second) : RemoveValue(s, it->first);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    // Copied before the rollback, which would overwrite the connection's message. Autocommit is
    // off only while a transaction is open, so no rollback is sent when BEGIN failed or SQLite has
    // already rolled back.
    std::string message = sqlite3_errmsg(s.db);
    if (!sqlite3_get_autocommit(s.db)) sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
    Log::Warning("preferences: save failed: ", message);
    return false;
  }
  // Forgotten only after the commit. After a failure all changes stay pending and the next Save
  // tries them again.
  s.pending.clear();
  s.clearPending = false;
  return true;
}

// Setting an equal value records nothing, so a later Save has no work for it. The variant
// comparison includes the type: int 1 and float 1 differ, and the key is rewritten with its new
// type.
void SetLocked(Store& s, std::string_view key, Value v) {
  auto it = s.values.find(key);
  if (it != s.values.end() && it->second == v) return;
  std::string k(key);
  s.values.insert_or_assign(k, v);
  s.pending.insert_or_assign(std::move(k), std::move(v));
}

}  // namespace

bool Preferences::Open(const fs::path& dataDir, std::string* error) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  // Opening again first saves and closes the current store. The clears below also drop values that
  // were set while no store was open.
  if (s.db) {
    SaveLocked(s);
    CloseDb(s);
  }
  s.values.clear();
  s.pending.clear();
  s.clearPending = false;

  auto report = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  std::error_code ec;
  // The folder must exist already; it is not created here. A status that cannot be read is
  // reported as a missing folder too.
  auto status = fs::status(dataDir, ec);
  if (!fs::exists(status)) return report("preferences folder does not exist: " + dataDir.string());
  if (!fs::is_directory(status)) return report("preferences folder is not a folder: " + dataDir.string());

  fs::path file = dataDir / kStoreName;
  OpenResult r = OpenDb(s, file);
  if (r.failure == OpenFailure::Unusable) {
    std::string moveError;
    std::string movedTo = MoveAside(file, &moveError);
    if (movedTo.empty()) return report("preferences: " + moveError);
    Log::Warning("preferences: store ", file.string(), " was unreadable (", r.reason, "); kept it as ",
                 movedTo, " and started a fresh one");
    // Tried once more only. If the fresh store fails as well, its reason goes to the caller.
    r = OpenDb(s, file);
  }
  if (r.failure != OpenFailure::None) return report("preferences: " + file.string() + ": " + r.reason);
  return true;
}

void Preferences::Close() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  if (s.db) SaveLocked(s);
  CloseDb(s);
  s.values.clear();
  s.pending.clear();
  s.clearPending = false;
}

bool Preferences::IsOpen() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  return s.db != nullptr;
}

// Types are not converted: a key set with SetFloat gives def here, although HasKey reports it as
// present. The other getters follow the same rule.
int Preferences::GetInt(std::string_view key, int def) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(key);
  if (it == s.values.end()) return def;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : def;
}

float Preferences::GetFloat(std::string_view key, float def) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(key);
  if (it == s.values.end()) return def;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string Preferences::GetString(std::string_view key, std::string_view def) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(key);
  if (it == s.values.end()) return std::string(def);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(def);
}

void Preferences::SetInt(std::string_view key, int value) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  SetLocked(s, key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
  // RowValue would reject an infinite value at the next load, so it is stopped before it gets in.
  // The key keeps its earlier value, and the log shows only the key's length.
  if (!std::isfinite(value)) {
    Log::Warning("preferences: refused a non-finite float for a key of ", key.size(), " bytes");
    return;
  }
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  SetLocked(s, key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  SetLocked(s, key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  return s.values.find(key) != s.values.end();
}

void Preferences::DeleteKey(std::string_view key) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(key);
  if (it == s.values.end()) return;
  s.values.erase(it);
  // Replaces any unsaved value for the key, so Save deletes the row instead of writing it first. A
  // key that is not in values leaves nothing to record.
  s.pending.insert_or_assign(std::string(key), std::nullopt);
}

// Earlier pending changes can go, since Save empties the table first. DeleteAll, then SetInt("a",
// 5), then Save leaves one row, a = 5.
void Preferences::DeleteAll() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  s.values.clear();
  s.pending.clear();
  s.clearPending = true;
}

bool Preferences::Save() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  return SaveLocked(s);
}

// Returns a copy in the map's byte order, including keys that have not been saved yet.
std::vector<std::string> Preferences::Keys() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  std::vector<std::string> keys;
  keys.reserve(s.values.size());
  for (const auto& [k, v] : s.values) keys.push_back(k);
  return keys;
}

nlohmann::ordered_json Preferences::Dump() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  // An ordered object keeps insertion order, so the output follows the map's sorted keys.
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [k, v] : s.values) {
    if (const int* i = std::get_if<int>(&v)) {
      out[k] = *i;
    } else if (const float* f = std::get_if<float>(&v)) {
      out[k] = json_detail::FloatForJson(*f);
    } else {
      out[k] = std::get<std::string>(v);
    }
  }
  return out;
}

// Picks a path without creating it, so the caller must make the folder before Open. An empty or
// relative XDG_DATA_HOME is ignored; then HOME is used, then the user's passwd entry, and last a
// path relative to the working directory.
fs::path Preferences::DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "gunner-worlds";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
  }
  if (!home || !*home) return fs::path("gunner-worlds");
  return fs::path(home) / ".local" / "share" / "gunner-worlds";
}

}  // namespace engine::io
