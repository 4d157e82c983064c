#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"

namespace engine::runtime::testing {

// Drives the runtime's frame phases the way the application loop does.
// Records every lifecycle call into a shared journal as "<name>.<Call>".
struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& who, const char* what) { lines.push_back(who + "." + what); }
  void Clear() { lines.clear(); }
};

class RuntimeFixture : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }

  static void ResetAll() {
    Runtime::Instance().Reset();
    SceneManager::Reset();
    Time::Reset();
  }

  static void Step(float dt = 1.0f / 60.0f) {
    Time::BeginFrame(dt);
    SceneManager::Update();
    Runtime& rt = Runtime::Instance();
    rt.RunStarts();
    rt.RunFixedUpdate();
    rt.RunUpdate();
    rt.RunCoroutines();
    rt.RunLateUpdate();
    rt.RunEndOfFrame();
    rt.FlushDestroyed();
  }

  Journal j;  // outlives every object, which may still write to it when torn down
};

class Recorder : public Component {
 public:
  Recorder(Journal* j, std::string id) : journal(j), id(std::move(id)) {}
  Journal* journal;
  std::string id;
  void Awake() override { journal->Add(id, "Awake"); }
  void OnEnable() override { journal->Add(id, "OnEnable"); }
  void Start() override { journal->Add(id, "Start"); }
  void Update() override { journal->Add(id, "Update"); }
  void LateUpdate() override { journal->Add(id, "LateUpdate"); }
  void OnDisable() override { journal->Add(id, "OnDisable"); }
  void OnDestroy() override { journal->Add(id, "OnDestroy"); }
};

}  // namespace engine::runtime::testing
