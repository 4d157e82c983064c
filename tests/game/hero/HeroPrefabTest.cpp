// The shipped hero prefab and its pooled shots and effects, built from data as the game does,
// posed by the AK controller and drawn.

#include <filesystem>

#include "HeroTestSupport.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/io/Prefab.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "game/app/GameComponents.h"

namespace game::testing {
namespace {

// Loads the real prefabs and checks that they are wired, animated and drawn as the game needs.
// SetUp registers the game's components, Build instantiates a prefab by its address, and the tests
// then reach the hero through PlayerController::THIS. Track reports which animation the controller
// has put on a skeleton track, so input can be followed through to the pose. The drawing test goes
// one step further and samples the rendered pixels.
class HeroPrefabTest : public HeroWorld {
 protected:
  void SetUp() override {
    HeroWorld::SetUp();
    // Must come before the first Build, since prefab data can only create component types that are
    // registered.
    RegisterGameComponents();
  }
  // Reports a failed load with the loader's message but still returns null, because a fatal
  // assertion is not possible in a function that returns a value. Callers that use the object
  // check it themselves.
  GameObject* Build(const char* address) {
    std::string error;
    GameObject* obj = engine::io::Prefab::Instantiate(address, nullptr, &error);
    EXPECT_NE(obj, nullptr) << error;
    return obj;
  }
  std::string Track(int track) {
    auto* e = PlayerController::THIS->skeletonAnim->animationState().GetCurrent(track);
    // An empty string stands both for a track with no entry and for one that holds only the empty
    // animation, so callers need not tell them apart.
    return e && !e->IsEmptyAnimation() ? e->animation().name() : std::string();
  }
};

TEST_F(HeroPrefabTest, TheHeroIsDressedAndKeepsItsCameraAnchorAtChildThree) {
  GameObject* player = Build("Player");
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(PlayerController::THIS, player->GetComponent<PlayerController>());
  // At least four children are needed before index 3 may be read. The anchor is looked up by
  // position, so reordering the prefab's children breaks it.
  ASSERT_GE(player->transform().childCount(), 4);
  EXPECT_EQ(player->transform().GetChild(3)->gameObject().name(), "CameraAnchor");
  EXPECT_TRUE(player->CompareTag("Player"));
  PlayerController* hero = PlayerController::THIS;
  ASSERT_NE(hero->skeletonAnim, nullptr);
  ASSERT_TRUE(hero->skeletonAnim->valid());
  ASSERT_NE(hero->skeletonAnim->skeleton().skin(), nullptr);
  EXPECT_EQ(hero->skeletonAnim->skeleton().skin()->name(), "custom");
  EXPECT_NE(hero->controller, nullptr);
  EXPECT_NE(hero->parMuzzle, nullptr);
  EXPECT_NE(hero->hurtFlashEffect, nullptr);
  EXPECT_NE(hero->skeletonGhostPlayer, nullptr);
  // The booster effects have to be assigned, yet start switched off.
  for (GameObject* par : hero->objParBooster) {
    ASSERT_NE(par, nullptr);
    EXPECT_FALSE(par->activeSelf());
  }
}

TEST_F(HeroPrefabTest, TheAkControllerDrivesIdleRunAndBothAttacks) {
  // Filled before the hero fires, so that the held button has bullets to draw on throughout.
  FillBulletPool(30);
  Build("Player");
  PlayerController* hero = PlayerController::THIS;
  ASSERT_NE(hero, nullptr);
  Step(3);
  ASSERT_NE(hero->m_animator->runtimeAnimatorController(), nullptr);
  EXPECT_EQ(Track(0), "AK/Idle");
  // Standing and firing: the standing attack on the body.
  HoldFire(true);
  StepSeconds(0.5f);
  EXPECT_EQ(Track(0), "AK/Attack_Stand");
  EXPECT_EQ(Track(1), "");
  // Running and firing: the run on the body, the attack overlay on the upper body.
  Stick(1, 0);
  StepSeconds(0.5f);
  EXPECT_EQ(Track(0), "AK/Run");
  EXPECT_EQ(Track(1), "AK/Attack_Run");
  HoldFire(false);
  Stick(0, 0);
  // Gives the attack overlay and the run time to blend out before the idle pose is checked.
  StepSeconds(1);
  EXPECT_EQ(Track(0), "AK/Idle");
}

TEST_F(HeroPrefabTest, TheMuzzleFollowsTheGunWhenTheHeroTurns) {
  Build("Player");
  PlayerController* hero = PlayerController::THIS;
  Step(3);
  const float x = hero->transform().position().x;
  EXPECT_GT(hero->trnShootPoint->position().x, x + 0.3f);
  hero->SetFacingRight(false);
  // The shoot point is read again only after the skeleton has had steps in which to take up the
  // turned pose.
  Step(2);
  EXPECT_LT(hero->trnShootPoint->position().x, x - 0.3f);
}

TEST_F(HeroPrefabTest, PooledShotsAndEffectsBuildFromTheirPrefabs) {
  for (const char* address : {"BulletAK47", "EffectHitAk", "FxHitGunShort", "BoosterHp"}) {
    SCOPED_TRACE(address);
    GameObject* obj = Build(address);
    ASSERT_NE(obj, nullptr);
  }
  // Found by type, which shows that the bullet prefab brought its controller along.
  auto* bullet = GameObject::FindObjectOfType<BulletAKController>();
  ASSERT_NE(bullet, nullptr);
  EXPECT_NE(bullet->rig, nullptr);
  EXPECT_NE(bullet->sprBullet, nullptr);
}

TEST_F(HeroPrefabTest, TheHeroDrawsAtItsStartPoint) {
  engine::render::Renderer renderer;
  std::string error;
  ASSERT_TRUE(renderer.Init({.headless = true}, &error)) << error;
  engine::render::RenderSystem::Instance().SetRenderer(&renderer);
  auto* camera = GameObject::Create("Main Camera")->AddComponent<engine::render::Camera>();
  Build("Player");
  PlayerController* hero = PlayerController::THIS;
  const Vec2 at = hero->transform().position();
  // Aims one unit above the feet, so that the body and not the ground point is centred in the
  // frame.
  camera->transform().SetPosition(at + Vec2{0, 1});
  camera->orthographicSize = 2;
  Step(10);
  engine::render::RenderSystem::Instance().RenderFrame(camera);
  engine::render::PixelBuffer frame;
  ASSERT_TRUE(renderer.ReadFrame(frame));
  const auto dir = std::filesystem::temp_directory_path() / "gunner-hero-tests";
  std::filesystem::create_directories(dir);
  // Saved for a person to look at; the checks below use the frame in memory.
  renderer.SaveScreenshot((dir / "hero.png").string());
  // The figure covers the middle of the frame (hero's chest, 1 unit above its feet) and not the
  // far corners.
  const auto background = frame.Get(10, 10);
  // The grid has 30 rows and 20 columns, 600 samples in all. A sample counts as covered when its
  // colour differs from the corner pixel in at least one channel; alpha is not compared.
  int covered = 0;
  for (int y = 400; y < 700; y += 10)
    for (int x = 860; x < 1060; x += 10) {
      auto p = frame.Get(x, y);
      covered += (p.r != background.r || p.g != background.g || p.b != background.b) ? 1 : 0;
    }
  EXPECT_GT(covered, 150);  // of 600 samples
  GameObject::Destroy(&camera->gameObject());
  engine::runtime::Runtime::Instance().Reset();
  // The render system was given a pointer to the local renderer, so it is reset before that
  // renderer goes out of scope.
  engine::render::RenderSystem::Instance().Reset();
}

}  // namespace
}  // namespace game::testing
