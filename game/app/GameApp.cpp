/*
 * Turns parsed launch options into one command and an exit status: the short commands open the
 * preference store or check the data and return, while a play run goes through Start, RunToEnd and
 * Shutdown in that order. Start opens the store first, because the analytics path and the saved
 * level depend on it, then installs the engine's systems, registers what the scenes need and asks
 * for the first scene. RunToEnd steps the loop and completes the report, still reading the open
 * store. Shutdown then takes the pieces down and closes the store.
 */
#include "game/app/GameApp.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>

#include "engine/io/Preferences.h"
#include "engine/platform/Application.h"
#include "engine/platform/DemoScene.h"
#include "engine/platform/EngineSystems.h"
#include "engine/runtime/Device.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "game/app/AutoplayBot.h"
#include "game/app/GameComponents.h"
#include "game/app/GameScenes.h"
#include "game/core/DataValidator.h"
#include "game/core/GameSounds.h"
#include "game/core/LoadingScene.h"
#include "game/core/ObjectPooling.h"
#include "game/services/LocalAnalyticsService.h"

namespace game {

namespace fs = std::filesystem;
using engine::io::Preferences;
using engine::platform::Application;

namespace {

// The handler does nothing but store the signal number here, since little else is allowed inside a
// signal handler. RunToEnd reads it between steps, so an interrupted run still finishes its step
// and writes its report.
volatile std::sig_atomic_t gStopSignal = 0;
void OnSignal(int sig) {
  gStopSignal = sig;
}

// A folder named on the command line must already exist, so a mistyped path is reported instead of
// silently starting an empty store. The default folder is created when absent.
bool ResolveDataDir(const LaunchOptions& o, fs::path& dir, std::string* error) {
  std::error_code ec;
  if (o.dataDirGiven) {
    dir = o.app.dataDir;
    if (!fs::is_directory(dir, ec)) {
      *error = "data folder does not exist: " + dir.string();
      return false;
    }
    return true;
  }
  dir = Preferences::DefaultDataDir();
  // An existing folder is no error here: `ec` is set only when the folder cannot be made or
  // checked.
  fs::create_directories(dir, ec);
  if (ec) {
    *error = "cannot create data folder " + dir.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// Filled by OpenStore and read later by Start, which puts the default analytics log in the same
// folder. It holds a usable path only after OpenStore has succeeded.
fs::path dataDir;

bool OpenStore(const LaunchOptions& o, std::string* error) {
  fs::path& dir = dataDir;
  if (!ResolveDataDir(o, dir, error)) return false;
  if (!Preferences::Open(dir, error)) return false;
  // The device learns the folder only once the store has opened, so a failed open leaves its
  // setting as it was.
  engine::runtime::Device::SetDataDir(dir);
  return true;
}

int PrefsDump(const LaunchOptions& o) {
  std::string error;
  if (!OpenStore(o, &error)) {
    std::cerr << "gunner: " << error << "\n";
    return 1;
  }
  // Stored text may hold invalid UTF-8; print it replaced rather than fail.
  std::cout << Preferences::Dump().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
            << "\n";
  Preferences::Close();
  return 0;
}

// Exit status 2 means the value was not a number; 1 means the store could not be opened or saved.
int PrefsSet(const LaunchOptions& o) {
  std::string error;
  if (!OpenStore(o, &error)) {
    std::cerr << "gunner: " << error << "\n";
    return 1;
  }
  if (o.prefIsString) {
    Preferences::SetString(o.prefKey, o.prefValue);
  } else {
    const std::string& v = o.prefValue;
    // stoll and stod stop at the first character they cannot use, so `used` must equal the whole
    // length. "12" is stored as an int; "1.5" stops stoll after one character and goes on to the
    // float branch; "12abc" fails both tests and is refused.
    std::size_t used = 0;
    bool isInt = false;
    long long n = 0;
    try {
      n = std::stoll(v, &used);
      // The range test makes the later cast to int lossless. "3000000000" parses as a long long
      // but exceeds INT32_MAX, so it is stored as a float instead.
      isInt = used == v.size() && n >= INT32_MIN && n <= INT32_MAX;
    } catch (...) {
    }
    if (isInt) {
      Preferences::SetInt(o.prefKey, static_cast<int>(n));
    } else {
      double d = 0;
      bool isFloat = false;
      try {
        d = std::stod(v, &used);
        // stod also accepts "nan" and "inf", which isfinite turns away.
        isFloat = used == v.size() && std::isfinite(d);
      } catch (...) {
      }
      if (!isFloat) {
        std::cerr << "gunner: VALUE must be a number (add --string to store text): " << v << "\n";
        Preferences::Close();
        return 2;
      }
      Preferences::SetFloat(o.prefKey, static_cast<float>(d));
    }
  }
  // The result is kept so the store is closed whether or not the save worked.
  bool saved = Preferences::Save();
  Preferences::Close();
  if (!saved) {
    std::cerr << "gunner: could not save the preferences\n";
    return 1;
  }
  return 0;
}

int ValidateData() {
  // With logging off, the output is the fault list and its count, or the single success line.
  engine::runtime::Log::SetEnabled(false);
  DataValidator::Faults faults = DataValidator::ValidateAll();
  for (const std::string& f : faults) std::cerr << "gunner: " << f << "\n";
  if (!faults.empty()) {
    std::cerr << "gunner: validate-data found " << faults.size() << " fault(s)\n";
    return 1;
  }
  std::cout << "validate-data: all tables and assets are valid\n";
  return 0;
}

}  // namespace

bool GameApp::Start(const LaunchOptions& options, std::string* error) {
  // Diagnostics are on until the game's global manager switches them off.
  engine::runtime::Log::SetEnabled(true);
  if (!OpenStore(options, error)) return false;
  Application& app = Application::Instance();
  app.Reset();
  engine::runtime::Time::Reset();  // a run's clocks start at zero, also for runs in one process
  app.Configure(options.app);
  // A given seed makes the random sequence repeatable from run to run; without one, each start
  // draws a new seed.
  engine::runtime::Random::InitState(
      options.app.seed.value_or(static_cast<uint64_t>(std::random_device{}())));

  fs::path analytics =
      options.analyticsOut.empty() ? dataDir / "analytics.log" : fs::path(options.analyticsOut);
  AnalyticsService::SetCurrent(std::make_unique<LocalAnalyticsService>(analytics));
  if (!engine::platform::EngineSystems::Install(app, error)) return false;

  // The boot scene reports how long the player waited: process start to the first frame of the
  // first scene after it.
  engine::runtime::SceneManager::sceneLoaded().Subscribe([](engine::runtime::Scene& scene) {
    // The handler hears of every scene load, so it skips Boot itself and then writes only once:
    // the presence of `bootMs` marks the measurement as taken, and later scenes leave it alone.
    auto& report = Application::Instance().report();
    if (scene.name() == "Boot" || report.contains("bootMs")) return;
    report["bootMs"] = Application::MillisecondsSinceStart();
    report["poolsReadyAtBoot"] = ObjectPooling::THIS && ObjectPooling::THIS->poolsReady();
  });
  // When the always-needed pools finished, for the boot benchmark.
  app.AddSystem(engine::platform::Phase::EndOfFrame, [] {
    auto& report = Application::Instance().report();
    // This runs at the end of each frame until the value is recorded, so the time is that of the
    // first frame end at which the pools were ready. THIS is tested first because no pooling
    // object exists until the Boot scene builds one.
    if (!report.contains("poolsReadyMs") && ObjectPooling::THIS && ObjectPooling::THIS->poolsReady())
      report["poolsReadyMs"] = Application::MillisecondsSinceStart();
  });
  // The demo leaves here, before any game sounds, components or scenes are registered.
  if (options.demo) {
    engine::platform::DemoScene::Register();
    engine::runtime::SceneManager::LoadScene(engine::platform::DemoScene::kName);
    return true;
  }
  GameSounds::RegisterAll();
  RegisterGameComponents();
  // The hook runs when the Boot scene is built, so it holds its own copy of the level and does not
  // depend on `options` still being alive.
  RegisterGameScenes([level = options.level] {
    // Launch options act on the saved state after the manager has loaded (or created) it.
    LoadingScene::startSceneOverride.clear();
    if (level) {
      Preferences::SetInt("IndexMap", *level);
      Preferences::SetInt("CutScene", 1);
      Preferences::Save();
      LoadingScene::startSceneOverride = "GamePlay";
    }
  });
  // The bot plays through the same input as a person, from the first scene on.
  if (options.autoplay) AutoplayBot::Install();
  engine::runtime::SceneManager::LoadScene("Boot");
  return true;
}

int GameApp::RunToEnd() {
  Application& app = Application::Instance();
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  while (app.Step()) {
    if (gStopSignal) app.Quit("quit");
  }
  int status = 0;
  std::string error;
  // A level already in the report is kept; otherwise the saved one is used, or 0 if none was
  // saved. This needs the preferences open, so it must come before Shutdown.
  if (!app.report().contains("level")) app.report()["level"] = Preferences::GetInt("IndexMap", 0);
  // A run that ended on its time limit still says where the bot stood.
  if (!app.report().contains("autoplay")) {
    if (auto* bot = engine::runtime::GameObject::FindObjectOfType<AutoplayBot>()) bot->Report(app.report());
  }
  if (!app.WriteReport(&error)) {
    std::cerr << "gunner: " << error << "\n";
    status = 1;
  }
  return status;
}

void GameApp::Shutdown() {
  // Objects go first and the store is closed near the end, so preferences written while the
  // runtime and scenes are torn down still reach the Save below.
  engine::runtime::Runtime::Instance().Reset();
  engine::platform::EngineSystems::Shutdown();
  AnalyticsService::SetCurrent(nullptr);
  engine::runtime::SceneManager::Reset();
  Preferences::Save();
  Preferences::Close();
  Application::Instance().Reset();
}

int RunCommand(const LaunchOptions& options) {
  switch (options.command) {
    case LaunchCommand::Help:
      std::cout << UsageText();
      return 0;
    case LaunchCommand::PrefsDump:
      return PrefsDump(options);
    case LaunchCommand::PrefsSet:
      return PrefsSet(options);
    case LaunchCommand::ValidateData:
      return ValidateData();
    // Play alone leaves the switch and goes on to the full run; the other commands have returned
    // by then.
    case LaunchCommand::Play:
      break;
  }
  std::string error;
  if (!GameApp::Start(options, &error)) {
    std::cerr << "gunner: " << error << "\n";
    return 1;
  }
  int status = GameApp::RunToEnd();
  GameApp::Shutdown();
  return status;
}

}  // namespace game
