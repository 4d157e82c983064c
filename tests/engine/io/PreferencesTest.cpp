/*
 * Checks a typed key-value store kept in an SQLite file named prefs.db, through its static
 * interface. The fixture gives a test its own folder and captures warnings; a test sets values,
 * saves, then closes and reopens so that later reads come from disk. Other tests stop a forked
 * child at chosen or arbitrary moments, damage the file's bytes, or write rows through SQLite
 * directly, then check what the next Open accepts. The store's state is global, so it has to be
 * closed between tests and before its file is edited from outside.
 */
#include "engine/io/Preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "engine/runtime/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::io::Preferences;
using engine::runtime::Log;

// Global because the log sink is a plain function pointer and cannot carry state of its own.
std::vector<std::string> gWarnings;

void CaptureSink(std::string_view level, std::string_view line) {
  // Both views are valid just for the call, so the line is copied into an owned string; other
  // levels are ignored.
  if (level == "warning") gWarnings.emplace_back(line);
}

// Binary mode keeps the bytes exact for comparing damaged files. A file that cannot be opened
// gives an empty string.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole file, so nothing of a longer earlier content remains after the new bytes.
void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Holds the temporary folder and the logging state. The corruption tests derive from it.
class PreferencesTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    gWarnings.clear();
    // Remembers the setting so TearDown can restore it; logging must be on for warnings to reach
    // the sink.
    wasLogging_ = Log::enabled();
    Log::SetEnabled(true);
    Log::SetSink(&CaptureSink);
  }
  void TearDown() override {
    // Closing comes first: it flushes into the folder that is deleted below, and it clears the
    // in-memory values that would otherwise carry over to the next test.
    Preferences::Close();
    Log::SetSink(nullptr);
    Log::SetEnabled(wasLogging_);
    std::error_code ec;
    // Write permission is needed on a folder to delete its entries, so the owner's rights are
    // added back before removal.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  // ASSERT returns from this helper alone, so after a failed open the calling test is marked
  // failed but keeps running.
  void OpenOrFail() {
    std::string error;
    ASSERT_TRUE(Preferences::Open(dir_, &error)) << error;
  }
  // Close clears the values in memory, so what is read after this call must have come from disk.
  void Reopen() {
    Preferences::Close();
    OpenOrFail();
  }
  // Folder iteration has no defined order, so the result is sorted. A store's name is a prefix of
  // its companions' names, which puts it first, followed by "-shm" and then "-wal".
  std::vector<fs::path> CorruptCopies() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir_)) {
      if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir_;
  bool wasLogging_ = false;
};

TEST_F(PreferencesTest, SavedValuesSurviveReopenWithTheirTypes) {
  OpenOrFail();
  EXPECT_TRUE(Preferences::IsOpen());
  EXPECT_TRUE(fs::exists(dir_ / "prefs.db"));
  Preferences::SetInt("IndexMap", 7);
  Preferences::SetInt("Min", std::numeric_limits<int>::min());
  Preferences::SetFloat("Volume", 0.35f);
  Preferences::SetFloat("Tiny", 1e-30f);
  Preferences::SetString("PlayerData", R"({"totalCoin":120,"name":"x"})");
  Preferences::SetString("Empty", "");
  ASSERT_TRUE(Preferences::Save());
  Reopen();
  EXPECT_EQ(Preferences::GetInt("IndexMap"), 7);
  EXPECT_EQ(Preferences::GetInt("Min"), std::numeric_limits<int>::min());
  // Exact comparison on purpose: a float must come back unchanged, even one as small as 1e-30.
  EXPECT_EQ(Preferences::GetFloat("Volume"), 0.35f);
  EXPECT_EQ(Preferences::GetFloat("Tiny"), 1e-30f);
  EXPECT_EQ(Preferences::GetString("PlayerData"), R"({"totalCoin":120,"name":"x"})");
  EXPECT_TRUE(Preferences::HasKey("Empty"));
  // The default differs from the stored value, which tells a key holding an empty string apart
  // from a missing key.
  EXPECT_EQ(Preferences::GetString("Empty", "d"), "");
  EXPECT_EQ(Preferences::Keys(),
            (std::vector<std::string>{"Empty", "IndexMap", "Min", "PlayerData", "Tiny", "Volume"}));
}

// A getter does not convert between types: the string "12" read as an int gives the default, not
// 12, and an int read as a float does the same.
TEST_F(PreferencesTest, GettersOfAnotherTypeReturnTheirDefault) {
  OpenOrFail();
  Preferences::SetInt("i", 5);
  Preferences::SetFloat("f", 2.5f);
  Preferences::SetString("s", "12");
  EXPECT_EQ(Preferences::GetFloat("i", -1), -1);
  EXPECT_EQ(Preferences::GetString("i", "def"), "def");
  EXPECT_EQ(Preferences::GetInt("f", -1), -1);
  EXPECT_EQ(Preferences::GetString("f", "def"), "def");
  EXPECT_EQ(Preferences::GetInt("s", -1), -1);
  EXPECT_EQ(Preferences::GetFloat("s", -1), -1);
  EXPECT_EQ(Preferences::GetInt("missing", 42), 42);
  // Setting through another type replaces the key's type, also on disk.
  Preferences::SetString("i", "now text");
  ASSERT_TRUE(Preferences::Save());
  Reopen();
  EXPECT_EQ(Preferences::GetInt("i", -1), -1);
  EXPECT_EQ(Preferences::GetString("i"), "now text");
}

TEST_F(PreferencesTest, KeysAndValuesWithQuotesUnicodeAndSqlStayPlainData) {
  OpenOrFail();
  const std::string injection = "x'); DROP TABLE prefs; --";
  const std::string unicode = "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87 \"quoted\" 'single' \xF0\x9F\x94\xAB";
  // The explicit length of 3 matters, since building from the literal alone would stop at the zero
  // byte and give "a".
  const std::string withNul("a\0b", 3);
  Preferences::SetInt(injection, 1);
  Preferences::SetString(unicode, injection);
  Preferences::SetString("nul", withNul);
  // Together with the key "a" on the next line, this checks that a key is not cut at its zero
  // byte; if it were, both would become one key.
  Preferences::SetInt(withNul, 3);
  Preferences::SetInt("a", 4);
  ASSERT_TRUE(Preferences::Save());
  Reopen();
  EXPECT_EQ(Preferences::GetInt(injection), 1);
  EXPECT_EQ(Preferences::GetString(unicode), injection);
  EXPECT_EQ(Preferences::GetString("nul"), withNul);
  EXPECT_EQ(Preferences::GetInt(withNul), 3);
  EXPECT_EQ(Preferences::GetInt("a"), 4);
  // Five distinct keys: the SQL text, the Unicode text, "nul", the one with an embedded zero byte,
  // and "a".
  EXPECT_EQ(Preferences::Keys().size(), 5u);
}

TEST_F(PreferencesTest, DeletesReachTheStoreOnSave) {
  OpenOrFail();
  Preferences::SetInt("keep", 1);
  Preferences::SetInt("drop", 2);
  ASSERT_TRUE(Preferences::Save());
  Preferences::DeleteKey("drop");
  EXPECT_FALSE(Preferences::HasKey("drop"));
  ASSERT_TRUE(Preferences::Save());
  Reopen();
  EXPECT_TRUE(Preferences::HasKey("keep"));
  EXPECT_FALSE(Preferences::HasKey("drop"));

  Preferences::DeleteAll();
  // Set after DeleteAll but before Save, so the save has to apply the wipe without losing the
  // newer key.
  Preferences::SetInt("after", 3);
  EXPECT_EQ(Preferences::Keys(), std::vector<std::string>{"after"});
  ASSERT_TRUE(Preferences::Save());
  Reopen();
  EXPECT_EQ(Preferences::Keys(), std::vector<std::string>{"after"});
}

TEST_F(PreferencesTest, CloseFlushesAndUnsavedChangesAreNotReadBack) {
  OpenOrFail();
  Preferences::SetInt("a", 1);
  // No explicit Save here: Close by itself must write the pending value.
  Preferences::Close();
  EXPECT_FALSE(Preferences::IsOpen());
  EXPECT_FALSE(Preferences::HasKey("a"));  // closed: memory cleared
  OpenOrFail();
  EXPECT_EQ(Preferences::GetInt("a"), 1);
}

TEST_F(PreferencesTest, DumpListsSortedKeysWithJsonTypes) {
  OpenOrFail();
  Preferences::SetString("b", "text");
  Preferences::SetFloat("c", 0.1f);
  Preferences::SetInt("a", -3);
  // A plain widening of 0.1f to double would print as 0.10000000149011612, so the dump has to give
  // the short form of the float.
  EXPECT_EQ(Preferences::Dump().dump(), R"({"a":-3,"b":"text","c":0.1})");
}

TEST_F(PreferencesTest, RefusesNonFiniteFloats) {
  OpenOrFail();
  Preferences::SetFloat("f", 1);
  // NaN and infinity are each refused with one warning, and the earlier value of 1 stays in place.
  Preferences::SetFloat("f", std::nanf(""));
  Preferences::SetFloat("f", std::numeric_limits<float>::infinity());
  EXPECT_EQ(Preferences::GetFloat("f"), 1);
  EXPECT_EQ(gWarnings.size(), 2u);
}

TEST_F(PreferencesTest, WorksInMemoryWhileClosedButCannotSave) {
  // No Open has been called, so this value lives in memory alone; the later Open replaces memory
  // with the store's content and the key is gone.
  Preferences::SetInt("mem", 9);
  EXPECT_EQ(Preferences::GetInt("mem"), 9);
  EXPECT_FALSE(Preferences::Save());
  OpenOrFail();
  EXPECT_FALSE(Preferences::HasKey("mem"));
}

TEST_F(PreferencesTest, OpenFailsWithOneLineForMissingOrNonFolderPaths) {
  std::string error;
  // The folder must already exist: Open reports a missing one, naming its path, and does not
  // create it.
  EXPECT_FALSE(Preferences::Open(dir_ / "missing", &error));
  EXPECT_NE(error.find((dir_ / "missing").string()), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_FALSE(Preferences::IsOpen());

  WriteFile(dir_ / "file", "x");
  error.clear();
  EXPECT_FALSE(Preferences::Open(dir_ / "file", &error));
  EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
  EXPECT_FALSE(Preferences::IsOpen());
}

TEST_F(PreferencesTest, OpenFailsOnAnUnwritableFolder) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  fs::create_directory(dir_ / "ro");
  // Read and execute rights allow entering the folder but not creating a file in it.
  fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  std::string error;
  EXPECT_FALSE(Preferences::Open(dir_ / "ro", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(Preferences::IsOpen());
  // TearDown adds rights to the top folder alone, so this one is restored here to let its contents
  // be deleted.
  fs::permissions(dir_ / "ro", fs::perms::owner_all);
}

// A store that stops midway: the parent must see exactly the state of the last Save.
TEST_F(PreferencesTest, ExitWithoutSaveKeepsExactlyTheFlushedState) {
  // Opened and written in a child process, so that ending it abruptly leaves the parent's own
  // Preferences untouched.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::string error;
    // The child reports through exit codes, 2 for Open and 3 for Save, because an assertion
    // failing there would not be seen by the parent.
    if (!Preferences::Open(dir_, &error)) _exit(2);
    Preferences::SetInt("coins", 100);
    Preferences::SetString("wallet", "{\"gem\":1}");
    Preferences::SetInt("removed", 5);
    if (!Preferences::Save()) _exit(3);
    Preferences::DeleteKey("removed");
    Preferences::SetInt("removed2", 1);
    if (!Preferences::Save()) _exit(3);
    // The three changes from here on follow the last Save and must be lost: coins stays 100,
    // "unsaved" does not appear and wallet is still present.
    Preferences::SetInt("coins", 999);
    Preferences::SetInt("unsaved", 1);
    Preferences::DeleteKey("wallet");
    // _exit skips static destructors and exit handlers, so nothing gets a chance to flush the
    // pending changes.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  OpenOrFail();
  EXPECT_EQ(Preferences::Dump().dump(), R"({"coins":100,"removed2":1,"wallet":"{\"gem\":1}"})");
  EXPECT_TRUE(gWarnings.empty());
}

// Killed at an arbitrary instant while saving in a loop: the two keys written in each Save must
// always agree, and the last acknowledged Save must be there.
TEST_F(PreferencesTest, KillDuringSavesLeavesAConsistentLastFlushedState) {
  // Carries the number of each finished Save from the child to the parent.
  int pipeFd[2];
  ASSERT_EQ(pipe(pipeFd), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(pipeFd[0]);
    std::string error;
    if (!Preferences::Open(dir_, &error)) _exit(2);
    for (int i = 1;; ++i) {
      Preferences::SetInt("counter", i);
      // Derived from the counter so a mix of two saves is detectable: for i = 53 the text is three
      // x's followed by "53". The changing length also varies the size of the row.
      Preferences::SetString("mirror", std::string(static_cast<size_t>(i % 50), 'x') + std::to_string(i));
      if (!Preferences::Save()) _exit(3);
      // Sent after Save has returned, so a number in the pipe means that save was reported
      // complete. A write this small to a pipe is atomic, so the parent does not see half a
      // number.
      if (write(pipeFd[1], &i, sizeof i) != sizeof i) _exit(4);
    }
  }
  // The parent must drop its own write end, or the draining loop further down would wait forever
  // for end of file.
  close(pipeFd[1]);
  int acknowledged = 0;
  // Waits for twenty finished saves, so the kill lands in the middle of steady saving and not
  // during start-up.
  for (int n = 0; n < 20; ++n) ASSERT_EQ(read(pipeFd[0], &acknowledged, sizeof acknowledged), 4);
  usleep(20000);
  kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  // Numbers written before the kill are still in the pipe; reading until end of file leaves the
  // newest one in acknowledged.
  int got = 0;
  while (read(pipeFd[0], &got, sizeof got) == sizeof got) acknowledged = got;
  close(pipeFd[0]);

  OpenOrFail();
  int counter = Preferences::GetInt("counter", -1);
  EXPECT_GE(counter, acknowledged);
  // The child may die after a save is stored but before its number is sent, so one more is
  // allowed: with 37 acknowledged, 37 or 38 is correct.
  EXPECT_LE(counter, acknowledged + 1);
  EXPECT_EQ(Preferences::GetString("mirror"),
            std::string(static_cast<size_t>(counter % 50), 'x') + std::to_string(counter));
  EXPECT_TRUE(gWarnings.empty());
}

// Damage done to a good store: zero the page holding the table.
std::string DamagedTablePage(const std::string& good) {
  std::string bad = good;
  // Overwrites offsets 4096 to 8191 and leaves the first 4096 bytes intact, so the file still
  // starts like a valid database. The min keeps the loop inside a shorter file.
  for (size_t i = 4096; i < std::min<size_t>(bad.size(), 8192); ++i) bad[i] = '\x5a';
  return bad;
}

// One way to spoil a store: given the bytes of a good file, make returns the bytes to put in its
// place.
struct CorruptCase {
  // Used as the test name suffix, so it must consist of letters, digits or underscores.
  const char* name;
  std::string (*make)(const std::string& goodStore);
};

class PreferencesCorruptTest : public PreferencesTest, public testing::WithParamInterface<CorruptCase> {};

TEST_P(PreferencesCorruptTest, MovesTheStoreAsideAndStartsFresh) {
  OpenOrFail();
  // Fifty values of 100 bytes are 5000 bytes, more than the 4096 that DamagedTablePage overwrites,
  // so that case has real data to hit.
  for (int i = 0; i < 50; ++i) Preferences::SetString("k" + std::to_string(i), std::string(100, 'v'));
  ASSERT_TRUE(Preferences::Save());
  // The file is read and replaced by hand next, so the store must be flushed and let go of first.
  Preferences::Close();
  const std::string bad = GetParam().make(ReadFile(dir_ / "prefs.db"));
  WriteFile(dir_ / "prefs.db", bad);
  // A leftover journal belongs to the damaged store and has to move with it, so that the fresh
  // store does not start beside it.
  WriteFile(dir_ / "prefs.db-wal", "stale journal");
  gWarnings.clear();

  OpenOrFail();
  EXPECT_TRUE(Preferences::Keys().empty());
  // One warning covers the whole move, although several files are renamed.
  ASSERT_EQ(gWarnings.size(), 1u);
  EXPECT_NE(gWarnings[0].find("prefs.db.corrupt-"), std::string::npos) << gWarnings[0];
  auto copies = CorruptCopies();
  ASSERT_EQ(copies.size(), 3u);  // the store, its shared-memory index and its journal
  // The damaged bytes must be preserved exactly, so that data could still be recovered from the
  // copy.
  EXPECT_EQ(ReadFile(copies[0]), bad);
  EXPECT_EQ(copies[1].string(), copies[0].string() + "-shm");
  EXPECT_EQ(copies[2].string(), copies[0].string() + "-wal");
  EXPECT_EQ(ReadFile(copies[2]), "stale journal");

  // The fresh store works, and a second damaged store is kept beside the first.
  Preferences::SetInt("fresh", 1);
  ASSERT_TRUE(Preferences::Save());
  Reopen();
  EXPECT_EQ(Preferences::GetInt("fresh"), 1);
  Preferences::Close();
  WriteFile(dir_ / "prefs.db", bad);
  OpenOrFail();
  int stores = 0;
  for (const auto& p : CorruptCopies()) {
    std::string name = p.filename().string();
    // Companion files are left out of the count, so the result is the number of stores set aside:
    // the first and the second.
    if (!name.ends_with("-wal") && !name.ends_with("-shm")) ++stores;
  }
  EXPECT_EQ(stores, 2);
  EXPECT_EQ(gWarnings.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreferencesCorruptTest,
                         testing::Values(CorruptCase{"NotADatabase",
                                                     [](const std::string&) {
                                                       // Content without the SQLite header, as opposed to
                                                       // the other two cases, which start from a real
                                                       // store. The truncated one keeps 60 bytes, less than
                                                       // the 100-byte SQLite header.
                                                       return std::string(5000, 'G') + "not sqlite at all";
                                                     }},
                                         CorruptCase{"DamagedTablePage", &DamagedTablePage},
                                         CorruptCase{
                                             "TruncatedHeader",
                                             [](const std::string& good) { return good.substr(0, 60); }}),
                         [](const auto& param) { return std::string(param.param.name); });

// Changes the file through SQLite itself, going round the checks in Preferences. A missing file is
// created by the open call.
void ExecSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  // The message is copied before it is freed, and the handle is closed before the assertion, which
  // would otherwise return early and leak it.
  std::string text = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << text;
}

TEST_F(PreferencesTest, ADatabaseWithAnotherLayoutIsMovedAside) {
  // A sound database, but its prefs table has two columns with other names, so it must be treated
  // like a damaged one and kept aside.
  ExecSql(dir_ / "prefs.db",
          "CREATE TABLE prefs (name TEXT, data BLOB); INSERT INTO prefs VALUES ('a', x'00');");
  OpenOrFail();
  EXPECT_TRUE(Preferences::Keys().empty());
  EXPECT_EQ(CorruptCopies().size(), 1u);
  EXPECT_EQ(gWarnings.size(), 1u);
}

TEST_F(PreferencesTest, StoredRowsThatContradictTheirTypeAreSkipped) {
  OpenOrFail();
  Preferences::SetInt("good", 1);
  ASSERT_TRUE(Preferences::Save());
  Preferences::Close();
  // The second column is the type code: 0 for int, 1 for float, 2 for string. 5000000000 does not
  // fit an int, 1e999 becomes infinity, 1e300 is beyond the float range, a blob is not text, and
  // code 9 is unknown. An integer in a float row is accepted, so 3 loads as a float.
  ExecSql(dir_ / "prefs.db",
          "INSERT INTO prefs VALUES ('intAsText', 0, 'abc');"
          "INSERT INTO prefs VALUES ('intTooBig', 0, 5000000000);"
          "INSERT INTO prefs VALUES ('floatInf', 1, 1e999);"
          "INSERT INTO prefs VALUES ('floatHuge', 1, 1e300);"
          "INSERT INTO prefs VALUES ('stringAsBlob', 2, x'41');"
          "INSERT INTO prefs VALUES ('unknownType', 9, 1);"
          "INSERT INTO prefs VALUES ('floatFromInt', 1, 3);");
  gWarnings.clear();
  OpenOrFail();
  EXPECT_EQ(Preferences::Keys(), (std::vector<std::string>{"floatFromInt", "good"}));
  EXPECT_EQ(Preferences::GetFloat("floatFromInt"), 3);
  // Six rows are skipped, yet they share a single warning.
  EXPECT_EQ(gWarnings.size(), 1u);
}

TEST(PreferencesDataDir, FollowsXdgDataHomeThenHome) {
  // Copied into strings because the pointer from getenv may become invalid once setenv changes the
  // variable.
  std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  // Keeps an unset variable distinct from an empty one, so it is left unset at the end if it was
  // unset before.
  bool hadXdg = std::getenv("XDG_DATA_HOME") != nullptr;
  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", "/home/tester", 1);
  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(Preferences::DefaultDataDir(), fs::path("/data/xdg/gunner-worlds"));
  // A relative path does not count, as the XDG convention requires, so the result falls back to
  // the folder under HOME.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(Preferences::DefaultDataDir(), fs::path("/home/tester/.local/share/gunner-worlds"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(Preferences::DefaultDataDir(), fs::path("/home/tester/.local/share/gunner-worlds"));
  setenv("HOME", oldHome.c_str(), 1);
  if (hadXdg) setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
}

}  // namespace
