// Every gun but the rocket, equipped in the stored wallet record the way `gunner prefs set`
// does: the autoplay bot wins level index 2 with it for most seeds, and the run really fires it.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/Preferences.h"
#include "engine/platform/Application.h"
#include "engine/render/LineRenderer.h"
#include "engine/runtime/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/GunType.h"
#include "game/core/ObjectPooling.h"
#include "game/hero/BulletAKController.h"
#include "game/hero/BulletAWP.h"
#include "game/hero/BulletBigJoe.h"
#include "game/hero/BulletGatlingGun.h"
#include "game/hero/BulletGun1Controller.h"
#include "game/hero/BulletPulseRifleController.h"
#include "game/hero/BulletShotGunController.h"
#include "game/hero/ControlLineLaserBullet.h"
#include "game/hero/PlayerController.h"
#include "support/GameRun.h"

namespace game::testing {
namespace {

using engine::io::Preferences;
using engine::platform::Application;
using engine::runtime::GameObject;

// Runs each gun in the table through three seeded autoplay runs. For each seed the fixture is
// restarted, the gun is written into the saved wallet while the game is stopped, and a second boot
// plays the level. During play the gun's own predicate is sampled to show that its shots really
// appear. The order matters: the wallet record exists only after a first boot, and the edit has to
// be saved before the run that reads it.
constexpr int kLevel = 2;
constexpr int kFrameBudget = 60 * 240;

template <class T>
bool AnyFlying() {
  // Only bullets active in the hierarchy count, so one that has been switched off is not taken for
  // a shot.
  for (T* b : GameObject::FindObjectsOfType<T>()) {
    if (b->gameObject().activeInHierarchy()) return true;
  }
  return false;
}

struct GunCase {
  GunType gun;
  // True in a frame where the gun's shot, beam or flame is out.
  std::function<bool(PlayerController&)> firing;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the gun's name for a
// failing parameter instead of the struct's raw bytes.
void PrintTo(const GunCase& c, std::ostream* os) {
  *os << EnumName(c.gun);
}

// Bullet guns are detected by their bullet type. The electro, laser and flame guns are read from
// objects the hero holds, each tested for null first.
const GunCase kGuns[] = {
    {GunType::AK, [](PlayerController&) { return AnyFlying<BulletAKController>(); }},
    {GunType::Bizon, [](PlayerController&) { return AnyFlying<BulletGun1Controller>(); }},
    {GunType::GatlingGun, [](PlayerController&) { return AnyFlying<BulletGatlingGun>(); }},
    {GunType::AWP, [](PlayerController&) { return AnyFlying<BulletAWP>(); }},
    {GunType::ElectroGun,
     [](PlayerController& h) { return h.controlLineElectro && h.controlLineElectro->IsShooting(); }},
    {GunType::PulseRifle, [](PlayerController&) { return AnyFlying<BulletPulseRifleController>(); }},
    {GunType::ShortGun, [](PlayerController&) { return AnyFlying<BulletShotGunController>(); }},
    {GunType::BigJoe, [](PlayerController&) { return AnyFlying<BulletBigJoe>(); }},
    {GunType::LaserGun, [](PlayerController& h) { return h.laserBeam && h.laserBeam->enabled(); }},
    {GunType::FlameGun, [](PlayerController& h) { return h.objFlameBox && h.objFlameBox->activeSelf(); }},
};

class GunsTest : public GameRun, public ::testing::WithParamInterface<GunCase> {
 protected:
  // A first boot writes the wallet record; the gun is then equipped in it, as by
  // `gunner prefs set --data-dir DIR UserEmpty '{...}' --string`.
  void EquipInStore(GunType gun) {
    Boot();
    Frames(5);
    Stop();
    ASSERT_TRUE(Preferences::Open(dataDir, nullptr));
    // With exceptions turned off, a bad parse yields a discarded value, which the is_object check
    // below rejects.
    auto wallet = nlohmann::json::parse(Preferences::GetString("UserEmpty"), nullptr, false);
    ASSERT_TRUE(wallet.is_object());
    // Only this key changes; the rest of the wallet is written back as it was parsed.
    wallet["gunTypeEquipped"] = static_cast<int>(gun);
    Preferences::SetString("UserEmpty", wallet.dump());
    Preferences::Save();
    Preferences::Close();
  }

  struct Outcome {
    bool won = false;
    // Counts samples rather than frames, as Play looks at one frame in six.
    int framesFiring = 0;
  };

  Outcome Play(const GunCase& c, uint64_t seed) {
    Outcome out;
    LaunchOptions o = Options();
    o.autoplay = true;
    o.level = kLevel;
    o.app.seed = seed;
    Boot(o);
    Application& app = Application::Instance();
    for (int i = 0; i < kFrameBudget && !app.quitRequested(); ++i) {
      Frames(1);
      PlayerController* hero = PlayerController::THIS;
      // The hero is fetched again each frame and may be null while the level loads. A full budget
      // of 14400 frames gives at most 2400 samples.
      if (i % 6 == 0 && hero && !hero->isDead && c.firing(*hero)) ++out.framesFiring;
    }
    out.won = app.quitRequested() && app.result() == "win";
    // Confirms that the stored gun reached the hero, if one still exists when the run ends.
    if (PlayerController::THIS) {
      EXPECT_EQ(PlayerController::THIS->indexGunUsing, static_cast<int>(c.gun));
    }
    Stop();
    return out;
  }
};

TEST_P(GunsTest, AutoplayWinsLevelTwoWithTheGunForMostSeedsAndFiresIt) {
  const GunCase c = GetParam();
  int wins = 0;
  for (uint64_t seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    // GoogleTest calls these once around the whole body, so they are repeated by hand for each
    // seed. The first pass closes the fixture GoogleTest opened, and GoogleTest closes the last
    // one.
    TearDown();
    SetUp();
    EquipInStore(c.gun);
    const Outcome r = Play(c, seed);
    wins += r.won ? 1 : 0;
    // Checked for lost runs too. Passing takes 11 samples, which span at least 60 frames.
    EXPECT_GT(r.framesFiring, 10) << "the run hardly fired the gun";
  }
  EXPECT_GE(wins, 2) << "won " << wins << " of 3 seeds";
}

INSTANTIATE_TEST_SUITE_P(EveryGunButTheRocket, GunsTest, ::testing::ValuesIn(kGuns),
                         [](const ::testing::TestParamInfo<GunCase>& p) {
                           // Test name suffixes must be unique and made of letters, digits or
                           // underscores.
                           return std::string(EnumName(p.param.gun));
                         });

}  // namespace
}  // namespace game::testing
