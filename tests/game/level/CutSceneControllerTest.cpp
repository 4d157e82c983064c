// The opening cut scene on its own: it zooms in, hands over at its film's "Idle" moment (the
// camera back at play size, the tutorial shown and kept once the scene is gone), ends with the
// film, and a scene whose film is missing hands over at once instead of hanging the first run.

#include <gtest/gtest.h>

#include "LevelObjectsFixture.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Camera.h"
#include "game/level/CutSceneController.h"
#include "game/ui/Tutorial.h"

namespace game::testing {
namespace {

class CutSceneControllerTest : public LevelObjectsTest {
 protected:
  // The prefab's shape: the controller on the root, the rig on a child, the guide inactive.
  CutSceneController* Make(const char* rig) {
    GameObject* cam = GameObject::Create("Main Camera");
    camera = cam->AddComponent<engine::render::Camera>();
    camera->orthographicSize = 5;
    root = GameObject::Create("CutScene");
    root->SetActive(false);
    GameObject* skeleton = GameObject::Create("Skeleton");
    skeleton->transform().SetParent(&root->transform(), false);
    auto* anim = skeleton->AddComponent<engine::anim::SkeletonAnimation>();
    anim->skeletonDataAsset = rig;
    anim->animationName = "";
    guide = GameObject::Create("Tutorial");
    guide->transform().SetParent(&root->transform(), false);
    guide->SetActive(false);
    guide->AddComponent<Tutorial>();
    auto* scene = root->AddComponent<CutSceneController>();
    scene->skeletonAnim = anim;
    scene->tutorial = guide;
    scene->cameraZoomInSize = 3.2f;
    root->SetActive(true);
    return scene;
  }

  engine::render::Camera* camera = nullptr;
  GameObject* root = nullptr;
  GameObject* guide = nullptr;
};

TEST_F(CutSceneControllerTest, HandsOverAtTheFilmsIdleMomentAndEndsWithTheFilm) {
  CutSceneController* scene = Make("CutScene");
  Step(2);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 3.2f);
  ASSERT_NE(scene->skipButton(), nullptr);
  Seconds(4.8f);
  EXPECT_FALSE(scene->handedOver());
  EXPECT_FALSE(guide->activeSelf());
  Seconds(0.2f);  // the rig's "Idle" at 4.9 s
  EXPECT_TRUE(scene->handedOver());
  EXPECT_EQ(scene->skipButton(), nullptr);
  EXPECT_GT(camera->orthographicSize, 3.2f);
  EXPECT_LT(camera->orthographicSize, 5.0f);
  Seconds(1.05f);  // the zoom's second, and the film's end at 6 s
  EXPECT_FLOAT_EQ(camera->orthographicSize, 5.0f);
  // The scene's objects may already be freed: look the controller up rather than through `root`.
  const CutSceneController* left = GameObject::FindObjectOfType<CutSceneController>();
  EXPECT_TRUE(left == nullptr || left->gameObject().IsDestroyed());
  Step(1);
  // The guide outlives the film, at the scene's root.
  ASSERT_NE(GameObject::FindObjectOfType<Tutorial>(), nullptr);
  EXPECT_TRUE(guide->activeInHierarchy());
  EXPECT_EQ(guide->transform().parent(), nullptr);
}

TEST_F(CutSceneControllerTest, AFilmThatCannotPlayHandsOverAtOnce) {
  Make("ChatBox");  // a rig without the film
  Step(2);
  EXPECT_EQ(GameObject::FindObjectOfType<CutSceneController>(), nullptr);
  EXPECT_TRUE(guide->activeInHierarchy());
  EXPECT_FLOAT_EQ(camera->orthographicSize, 5.0f);
}

}  // namespace
}  // namespace game::testing
