#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/Preferences.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "support/GameRun.h"

namespace game::testing {
namespace {

// Everything a run leaves behind that a player could notice: the events it sent, what it stored,
// and where every object stood at its end.
std::string Fingerprint(const std::filesystem::path& events) {
  std::ostringstream out;
  std::ifstream in(events);
  out << in.rdbuf() << "\n" << engine::io::Preferences::Dump().dump() << "\n";
  for (engine::runtime::GameObject* obj : engine::runtime::Runtime::Instance().objects()) {
    if (!obj->activeInHierarchy()) continue;
    auto p = obj->transform().position();
    out << obj->name() << " " << p.x << " " << p.y << "\n";
  }
  out << engine::runtime::Random::NextUInt();
  return out.str();
}

TEST_F(GameRun, TheSameSeedPlaysTheSameLevelTheSameWay) {
  std::vector<std::string> prints;
  for (int run = 0; run < 2; ++run) {
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    LaunchOptions o = Options();
    o.level = 2;
    o.app.seed = 7;
    o.analyticsOut = (dataDir / "events.jsonl").string();
    Boot(o);
    Frames(600);
    prints.push_back(Fingerprint(o.analyticsOut));
    Stop();
  }
  EXPECT_EQ(prints[0], prints[1]);
}

}  // namespace
}  // namespace game::testing
