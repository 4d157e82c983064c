/*
 * Loads real JSON files through Resources from a temporary directory built for each test. The
 * fixture points the process-wide roots at a data and an assets folder, tests put files below them
 * with Write, and the loads then name them by resource path without the .json ending. Because the
 * roots are static state, TearDown sets the source tree's roots again before it deletes the
 * directory. The checks cover filling records through Visit, the wording of errors, path rules,
 * the document cache and loading from several threads.
 */
#include "engine/io/Resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using engine::io::Resources;

struct GunRow {
  int id = 0;
  std::vector<float> damage;
  // The visitor receives each key with a reference to its field, so one function both names the
  // JSON keys and lets the loader write in place. The keys also appear in error paths such as
  // listGunData[3].damage[2].
  template <class V>
  void Visit(V& v) {
    v("id", id);
    v("damage", damage);
  }
};

struct GunTable {
  // A value that no test's JSON contains, so a title written by a failed load would show.
  std::string title = "untouched";
  std::vector<GunRow> listGunData;
  template <class V>
  void Visit(V& v) {
    v("title", title);
    v("listGunData", listGunData);
  }
};

class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the XXXXXX in the buffer it is given, hence a mutable string rather than
    // a path.
    std::string tmpl = (fs::temp_directory_path() / "resources-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    fs::create_directories(root_ / "data" / "PlayerData");
    fs::create_directories(root_ / "assets" / "prefabs");
    // Two tests load PlayerData/GunData with different contents, so a document cached under one
    // test's root must not be served under the next.
    Resources::SetRoots(root_ / "data", root_ / "assets");
  }
  void TearDown() override {
    Resources::SetRoots(fs::path(GUNNER_SOURCE_DIR) / "data", fs::path(GUNNER_SOURCE_DIR) / "assets");
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // The path counts from root_, above both resource roots, so it normally begins with data/ or
  // assets/. A second Write to the same path replaces the text.
  void Write(const fs::path& rel, const std::string& text) {
    std::ofstream out(root_ / rel, std::ios::binary | std::ios::trunc);
    out << text;
  }
  fs::path root_;
};

TEST_F(ResourcesTest, LoadsTablesByResourcePathIntoRecords) {
  // The second row lacks damage and carries an unknown key; neither may fail the load.
  Write("data/PlayerData/GunData.json",
        R"({"title": "guns", "listGunData": [{"id": 1, "damage": [5, 6.5]}, {"id": 2, "extra": true}]})");
  GunTable table;
  std::string error;
  ASSERT_TRUE(Resources::Load("PlayerData/GunData", table, &error)) << error;
  EXPECT_EQ(table.title, "guns");
  ASSERT_EQ(table.listGunData.size(), 2u);
  EXPECT_EQ(table.listGunData[0].damage, (std::vector<float>{5, 6.5f}));
  EXPECT_EQ(table.listGunData[1].id, 2);

  auto raw = Resources::LoadJson("PlayerData/GunData", &error);
  ASSERT_TRUE(raw.has_value()) << error;
  // The raw document still has the key that the record has no field for.
  EXPECT_EQ((*raw)["listGunData"][1]["extra"], true);
}

TEST_F(ResourcesTest, AFailedLoadNamesTheFileAndLeavesTheRecordAlone) {
  // The bad value sits in the last row, after a good title and three good rows, so a loader that
  // filled the table while reading would leave traces. Indices in the message count from zero:
  // fourth row, third damage value gives [3] and [2].
  Write(
      "data/PlayerData/GunData.json",
      R"({"title": "new", "listGunData": [{"id": 1}, {"id": 2}, {"id": 3}, {"id": 4, "damage": [1, 2, "x"]}]})");
  GunTable table;
  std::string error;
  EXPECT_FALSE(Resources::Load("PlayerData/GunData", table, &error));
  EXPECT_EQ(error, "PlayerData/GunData.json: listGunData[3].damage[2]: expected number");
  EXPECT_EQ(table.title, "untouched");
  EXPECT_TRUE(table.listGunData.empty());
}

TEST_F(ResourcesTest, ReportsMissingAndMalformedFilesOnOneLine) {
  std::string error;
  EXPECT_FALSE(Resources::LoadJson("PlayerData/Nope", &error).has_value());
  // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
  // rest of the message free.
  EXPECT_EQ(error.rfind("PlayerData/Nope.json: not found", 0), 0u) << error;

  Write("data/PlayerData/Bad.json", "{\"a\": [1,\n 2,,]}");
  EXPECT_FALSE(Resources::LoadJson("PlayerData/Bad", &error).has_value());
  EXPECT_EQ(error.rfind("PlayerData/Bad.json: parse error at line 2", 0), 0u) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);

  // A directory with the expected name exists but cannot be read as a document, so it has its own
  // reason.
  fs::create_directories(root_ / "data" / "Dir.json");
  EXPECT_FALSE(Resources::LoadJson("Dir", &error).has_value());
  EXPECT_NE(error.find("not a file"), std::string::npos) << error;
}

TEST_F(ResourcesTest, RejectsPathsThatLeaveTheRoot) {
  // This file lies just above the data root, so "../secret" names something that exists and a
  // refusal cannot be confused with a missing file. The same goes for ok.json and "./ok".
  Write("secret.json", R"({"leak": 1})");
  Write("data/ok.json", "{}");
  // The explicit length keeps the NUL and the x; without it the string would end at "ok".
  const std::string withNul("ok\0x", 4);
  for (std::string_view bad :
       {std::string_view(""), std::string_view("../secret"), std::string_view("a/../../secret"),
        std::string_view("/etc/passwd"), std::string_view("a//b"), std::string_view("./ok"),
        std::string_view("a/./b"), std::string_view("ok/"), std::string_view("..\\secret"),
        std::string_view("C:ok"), std::string_view(withNul)}) {
    std::string error;
    EXPECT_FALSE(Resources::IsValidPath(bad)) << bad;
    EXPECT_FALSE(Resources::LoadJson(bad, &error).has_value()) << bad;
    EXPECT_EQ(error.rfind("invalid resource path", 0), 0u) << error;
    EXPECT_FALSE(Resources::LoadAssetJson(bad, &error).has_value()) << bad;
  }
  EXPECT_TRUE(Resources::IsValidPath("AvatarCharacter/Avatar/3"));
  EXPECT_TRUE(Resources::IsValidPath("LevelsData/Level 12"));
  // Dots are refused only when "." or ".." is a whole segment, not inside a longer name.
  EXPECT_TRUE(Resources::IsValidPath("..hidden/x..y"));
}

TEST_F(ResourcesTest, CachesParsedDocumentsUntilCleared) {
  Write("data/Config.json", R"({"v": 1})");
  std::string error;
  auto first = Resources::LoadJsonShared("Config", &error);
  ASSERT_TRUE(first) << error;
  Write("data/Config.json", R"({"v": 2})");
  // The file now says 2, yet the same document comes back: the cache does not look at the disk
  // again. LoadJson reads through the same cache, so it sees 1 until ClearCache.
  EXPECT_EQ(Resources::LoadJsonShared("Config", &error), first);
  EXPECT_EQ((*Resources::LoadJson("Config", &error))["v"], 1);
  Resources::ClearCache();
  EXPECT_EQ((*Resources::LoadJson("Config", &error))["v"], 2);
  // A failure is not cached: the file appearing later is found.
  EXPECT_FALSE(Resources::LoadJson("Later", &error));
  Write("data/Later.json", "[]");
  EXPECT_TRUE(Resources::LoadJson("Later", &error)) << error;
}

TEST_F(ResourcesTest, AssetsAndDataAreSeparateRoots) {
  Write("assets/prefabs/Player.json", R"({"name": "Player"})");
  Write("data/prefabs/Player.json", R"({"name": "wrong root"})");
  std::string error;
  auto asset = Resources::LoadAssetJson("prefabs/Player", &error);
  ASSERT_TRUE(asset) << error;
  EXPECT_EQ((*asset)["name"], "Player");
  EXPECT_FALSE(Resources::LoadJson("prefabs/Player", &error));
}

TEST_F(ResourcesTest, ConcurrentLoadsAgree) {
  Write("data/Shared.json", R"({"values": [1, 2, 3]})");
  std::vector<std::thread> threads;
  // One slot per thread, so the additions need no lock; the sums are read only after the joins.
  std::vector<int> sums(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &sums] {
      for (int i = 0; i < 50; ++i) {
        auto doc = Resources::LoadJsonShared("Shared", nullptr);
        if (doc) sums[t] += (*doc)["values"][2].get<int>();
        // Clearing at i = 0, 10, 20, 30 and 40 forces reloads while other threads may still be
        // reading a document they hold.
        if (i % 10 == 0) Resources::ClearCache();
      }
    });
  }
  for (auto& th : threads) th.join();
  // 50 loads each add values[2], which is 3, so 150 means that no load failed in that thread.
  for (int s : sums) EXPECT_EQ(s, 150);
}

}  // namespace
