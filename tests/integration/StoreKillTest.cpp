// The game killed outright at any moment of a played level leaves a store that opens with every
// record readable: the real game, run as its own process, is killed with SIGKILL at points spread
// over a whole autoplay run, on a fresh install and on a store that already holds progress; then
// the real game boots on what is left and its loaders must accept every record.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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

  // Runs to the end; returns the wall time taken, or a negative duration on failure.
  std::chrono::duration<double> RunToEnd(const fs::path& dir) const {
    auto start = Clock::now();
    pid_t pid = Launch(dir);
    if (pid < 0) return std::chrono::duration<double>(-1);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::chrono::duration<double>(-1);
    return Clock::now() - start;
  }

  // Kills the run after `after`; true when it was still running then.
  bool RunAndKill(const fs::path& dir, std::chrono::duration<double> after) const {
    pid_t pid = Launch(dir);
    if (pid < 0) return false;
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(after);
    int status = 0;
    while (Clock::now() < deadline) {
      if (waitpid(pid, &status, WNOHANG) == pid) return false;  // it ended on its own first
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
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
  std::chrono::duration<double> whole = RunToEnd(played);
  ASSERT_GT(whole.count(), 0) << "an uninterrupted run must end cleanly";

  // Fresh installs (the first start writes the whole store) and stores with progress (the
  // level's end credits coins and advances the counter).
  const double fractions[] = {0.01, 0.05, 0.15, 0.3, 0.5, 0.7, 0.9, 0.98};
  int killed = 0;
  for (int withProgress = 0; withProgress < 2; ++withProgress) {
    for (double f : fractions) {
      const std::string context = (withProgress ? "with progress, " : "fresh install, ") +
                                  std::string("killed at ") + std::to_string(f) + " of a run";
      const fs::path dir = dataDir / ("kill-" + std::to_string(withProgress) + "-" + std::to_string(killed));
      fs::create_directories(dir);
      if (withProgress)
        fs::copy(played, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
      if (RunAndKill(dir, whole * f)) ++killed;
      if (!fs::exists(dir / "prefs.db")) continue;  // killed before the store was made
      ExpectReadable(dir, context);
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_GE(killed, 8) << "most runs must really have been cut short";
}

}  // namespace
}  // namespace game::testing
