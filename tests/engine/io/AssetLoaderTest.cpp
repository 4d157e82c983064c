/*
 * Runs the asset loader against prefab files in a throwaway directory and checks the contract
 * between its loading work and the main thread. A request returns a handle at once; reading may
 * finish at any time, but the result is delivered when the main-thread dispatcher is drained.
 * Tests therefore call WaitIdle to let the work end and PumpUntil to drain, in that order when
 * they need to see the pending state. Copies of a handle share one reference count, and the load
 * ends when it reaches zero.
 */
#include "engine/io/AssetLoader.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/io/Resources.h"
#include "engine/runtime/MainThreadDispatcher.h"

namespace {

namespace fs = std::filesystem;
using engine::io::AssetHandle;
using engine::io::AssetLoader;
using engine::io::AssetStatus;
using engine::io::Resources;
using engine::runtime::MainThreadDispatcher;

class AssetLoaderTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "assets-test-XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself, so root_ is taken from it
    // afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    fs::create_directories(root_ / "assets" / "prefabs" / "Pool");
    Resources::SetRoots(root_ / "data", root_ / "assets");
    MainThreadDispatcher::Instance().Clear();
  }
  // Order matters: the loader must be idle before the queue is cleared, or a late completion could
  // be queued for the next test, and these callbacks hold references to locals of the test that
  // has ended. The roots are process-wide, so they go back to the source tree, and the directory
  // is deleted last.
  void TearDown() override {
    AssetLoader::WaitIdle();
    MainThreadDispatcher::Instance().Clear();
    Resources::SetRoots(fs::path(GUNNER_SOURCE_DIR) / "data", fs::path(GUNNER_SOURCE_DIR) / "assets");
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // The address may contain a folder, such as "Pool/Item3", but that folder must exist already.
  // The stream closes on return, so a load started afterwards sees the whole text.
  void WritePrefab(const std::string& address, const std::string& text) {
    std::ofstream out(root_ / "assets" / "prefabs" / (address + ".json"), std::ios::binary | std::ios::trunc);
    out << text;
  }
  // Pumps the dispatcher the way the frame loop does until pred holds or a few seconds pass.
  template <class Pred>
  bool PumpUntil(Pred pred) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      MainThreadDispatcher::Instance().Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  fs::path root_;
};

TEST_F(AssetLoaderTest, CompletesOnTheMainThreadDuringADrain) {
  WritePrefab("Level0", R"({"name": "Level0", "children": [{"name": "Gates"}]})");
  int calls = 0;
  std::thread::id calledOn;
  AssetHandle seen;
  AssetHandle h = AssetLoader::LoadAssetAsync("Level0", [&](AssetHandle& done) {
    ++calls;
    calledOn = std::this_thread::get_id();
    seen = done;
  });
  EXPECT_TRUE(h.IsValid());
  EXPECT_EQ(h.address(), "Level0");
  AssetLoader::WaitIdle();
  // Read and parsed, but nothing is reported until the main thread drains.
  EXPECT_EQ(h.status(), AssetStatus::Pending);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(h.json().is_null());
  ASSERT_TRUE(PumpUntil([&] { return calls > 0; }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  EXPECT_EQ(seen, h);
  EXPECT_EQ(h.status(), AssetStatus::Succeeded);
  EXPECT_TRUE(h.error().empty());
  EXPECT_EQ(h.json()["children"][0]["name"], "Gates");
  MainThreadDispatcher::Instance().Drain();
  EXPECT_EQ(calls, 1);
}

TEST_F(AssetLoaderTest, ReportsFailuresThroughTheCompletion) {
  WritePrefab("Broken", "{\"name\": ");
  struct Case {
    const char* address;
    const char* errorStart;
  };
  for (Case c :
       {Case{"Missing", "asset 'Missing': prefabs/Missing.json: not found"},
        Case{"Broken", "asset 'Broken': prefabs/Broken.json: parse error"},
        Case{"../escape", "asset '../escape': invalid address"}, Case{"", "asset '': invalid address"}}) {
    std::string error;
    // None marks a callback that has not run yet, since a completion reports Succeeded or Failed.
    AssetStatus status = AssetStatus::None;
    AssetHandle h = AssetLoader::LoadAssetAsync(c.address, [&](AssetHandle& done) {
      status = done.status();
      error = done.error();
    });
    ASSERT_TRUE(PumpUntil([&] { return status != AssetStatus::None; })) << c.address;
    EXPECT_EQ(status, AssetStatus::Failed);
    // rfind with position 0 tests for a prefix, so the parser's own wording after it does not
    // matter.
    EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << error;
    EXPECT_TRUE(h.json().is_null());
    h.Release();
  }
}

TEST_F(AssetLoaderTest, ReleasingAPendingLoadCancelsItsCompletion) {
  WritePrefab("Player", R"({"name": "Player"})");
  bool ran = false;
  AssetHandle h = AssetLoader::LoadAssetAsync("Player", [&](AssetHandle&) { ran = true; });
  AssetHandle copy = h;
  // copy and h refer to the same load with a count of one, so releasing either ends it for both.
  copy.Release();
  EXPECT_FALSE(h.IsValid());
  EXPECT_EQ(h.status(), AssetStatus::None);
  AssetLoader::WaitIdle();
  MainThreadDispatcher::Instance().Drain();
  EXPECT_FALSE(ran);
  h.Release();  // releasing again is harmless
  EXPECT_EQ(h.refCount(), 0);
}

TEST_F(AssetLoaderTest, RetainedLoadsLiveUntilTheLastRelease) {
  WritePrefab("CutScene", R"({"name": "CutScene"})");
  bool ran = false;
  AssetHandle h = AssetLoader::LoadAssetAsync("CutScene", [&](AssetHandle&) { ran = true; });
  // The count goes 1, 2, 1: the first Release leaves the pending load alive and its callback still
  // runs.
  h.Retain();
  EXPECT_EQ(h.refCount(), 2);
  h.Release();
  ASSERT_TRUE(PumpUntil([&] { return ran; }));
  EXPECT_EQ(h.json()["name"], "CutScene");
  h.Release();
  EXPECT_FALSE(h.IsValid());
  EXPECT_TRUE(h.json().is_null());
  h.Retain();  // a released load cannot be revived
  EXPECT_FALSE(h.IsValid());
}

TEST_F(AssetLoaderTest, CompletionsArriveInRequestOrder) {
  std::vector<int> order;
  std::vector<AssetHandle> handles;
  for (int i = 0; i < 20; ++i) {
    WritePrefab("Pool/Item" + std::to_string(i), "{\"index\": " + std::to_string(i) + "}");
  }
  for (int i = 0; i < 20; ++i) {
    handles.push_back(AssetLoader::LoadAssetAsync("Pool/Item" + std::to_string(i), [&](AssetHandle& done) {
      order.push_back(done.json()["index"].get<int>());
    }));
  }
  // Completions run during a drain on this thread and none has happened yet, so item 5 is still
  // pending here even if its file has been read; the other 19 must arrive in order.
  handles[5].Release();
  ASSERT_TRUE(PumpUntil([&] { return order.size() == 19; }));
  std::vector<int> expected;
  for (int i = 0; i < 20; ++i) {
    if (i != 5) expected.push_back(i);
  }
  EXPECT_EQ(order, expected);
}

TEST_F(AssetLoaderTest, SynchronousLoadFinishesBeforeReturning) {
  WritePrefab("Player", R"({"name": "Player"})");
  AssetHandle ok = AssetLoader::LoadAsset("Player");
  EXPECT_EQ(ok.status(), AssetStatus::Succeeded);
  EXPECT_EQ(ok.json()["name"], "Player");
  AssetHandle bad = AssetLoader::LoadAsset("Nope");
  EXPECT_EQ(bad.status(), AssetStatus::Failed);
  EXPECT_EQ(bad.error().rfind("asset 'Nope': ", 0), 0u) << bad.error();
  // The results were there without a drain, and nothing is left queued for a later one.
  EXPECT_TRUE(MainThreadDispatcher::Instance().Empty());
}

TEST(AssetHandleDefault, IsAnEmptyReference) {
  AssetHandle h;
  EXPECT_FALSE(h.IsValid());
  EXPECT_EQ(h.status(), AssetStatus::None);
  EXPECT_FALSE(h.IsDone());
  EXPECT_TRUE(h.json().is_null());
  // With no load behind the handle, both calls do nothing and the count stays 0.
  h.Release();
  h.Retain();
  EXPECT_EQ(h.refCount(), 0);
}

}  // namespace
