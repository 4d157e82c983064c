// The game killed outright at any moment of a played level leaves a store that opens with every
// record readable: the real game, run as its own process, is killed with SIGKILL at points spread
// over a whole autoplay run, on a fresh install and on a store that already holds progress; then
// the real game boots on what is left and its loaders must accept every record.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/Preferences.h"
#include "game/core/StaticValue.h"
#include "support/GameRun.h"

extern char** environ;

namespace game::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

class StoreKillTest : public GameRun {
 protected:
  fs::path Binary() const {
    const char* build = std::getenv("GUNNER_BUILD_DIR");
    return build ? fs::path(build) / "gunner" : fs::path();
  }

  // Starts a headless autoplay run of level index 2 on `dir`; returns the child's pid or -1.
  pid_t Launch(const fs::path& dir) const {
    std::vector<std::string> args = {Binary().string(), "--headless", "--autoplay", "--level",   "2",
                                     "--seed",          "1",          "--data-dir", dir.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return rc == 0 ? pid : -1;
  }

  static int Lines(const fs::path& file) {
    std::ifstream in(file);
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }

  // Runs to the end; false when the run failed.
  bool RunToEnd(const fs::path& dir) const {
    pid_t pid = Launch(dir);
    if (pid < 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  // A moment of a run: a time after the start (the boot, the first writes of the store) or the
  // point where the run has logged this many more analytics events (its progress through the
  // level, whatever the machine's speed).
  struct Moment {
    std::chrono::milliseconds after{0};
    int events = 0;
  };

  // Kills the run at `m`; true when it was still running then.
  bool RunAndKill(const fs::path& dir, Moment m) const {
    const fs::path log = dir / "analytics.log";
    const int before = Lines(log);
    const auto start = Clock::now();
    pid_t pid = Launch(dir);
    if (pid < 0) return false;
    int status = 0;
    for (;;) {
      if (waitpid(pid, &status, WNOHANG) == pid) return false;  // it ended on its own first
      bool due = m.events > 0 ? Lines(log) - before >= m.events : Clock::now() - start >= m.after;
      if (due) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return true;
  }

  // Boots the real game on `dir` and checks what its loaders made of the store.
  void ExpectReadable(const fs::path& dir, const std::string& context) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos)
          << context << ": the store was set aside as damaged: " << entry.path();
    }
    LaunchOptions o = Options();
    o.app.dataDir = dir;
    Boot(o);
    Frames(30);
    ASSERT_TRUE(engine::io::Preferences::IsOpen()) << context;
    for (const std::string& key : engine::io::Preferences::Keys()) {
      EXPECT_EQ(key.find(".corrupt"), std::string::npos)
          << context << ": a record could not be read: " << key;
    }
    EXPECT_TRUE(engine::io::Preferences::HasKey(StaticValue::UserEmpty)) << context;
    Stop();
    for (const auto& entry : fs::directory_iterator(dir)) {
      EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos)
          << context << ": opening the store set it aside: " << entry.path();
    }
  }
};

TEST_F(StoreKillTest, KilledAtAnyMomentOfALevelTheStoreStillOpens) {
  if (Binary().empty() || !fs::exists(Binary())) GTEST_SKIP() << "no game binary (GUNNER_BUILD_DIR)";
  const fs::path played = dataDir / "played";
  fs::create_directories(played);
  ASSERT_TRUE(RunToEnd(played)) << "an uninterrupted run must end cleanly";
  const int events = Lines(played / "analytics.log");
  ASSERT_GE(events, 4) << "the run logs its progress";

  std::vector<Moment> moments;
  // Under the sanitizer every run is several times slower: fewer moments keep the test in time.
  const std::vector<int> early = kSanitized ? std::vector<int>{10, 150} : std::vector<int>{1, 10, 40, 150};
  const std::vector<double> progress =
      kSanitized ? std::vector<double>{0.3, 0.7, 0.95} : std::vector<double>{0.1, 0.3, 0.5, 0.7, 0.85, 0.95};
  for (int ms : early) moments.push_back({std::chrono::milliseconds(ms), 0});
  for (double f : progress) {
    moments.push_back({{}, std::max(1, static_cast<int>(f * events))});
  }
  // Fresh installs (the first start writes the whole store) and stores with progress (the
  // level's end credits coins and advances the counter).
  int killed = 0, runs = 0;
  for (int withProgress = 0; withProgress < 2; ++withProgress) {
    for (const Moment& m : moments) {
      const std::string context = std::string(withProgress ? "with progress, " : "fresh install, ") +
                                  "killed " +
                                  (m.events > 0 ? "after " + std::to_string(m.events) + " events"
                                                : "at " + std::to_string(m.after.count()) + " ms");
      const fs::path dir = dataDir / ("kill-" + std::to_string(runs++));
      fs::create_directories(dir);
      if (withProgress)
        fs::copy(played, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
      if (RunAndKill(dir, m)) ++killed;
      if (!fs::exists(dir / "prefs.db")) continue;  // killed before the store was made
      ExpectReadable(dir, context);
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_GE(killed, runs - 2) << "the runs must really have been cut short";
}

}  // namespace
}  // namespace game::testing
