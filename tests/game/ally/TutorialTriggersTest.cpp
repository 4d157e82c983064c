// The first levels' tutorial triggers: the one that shows the caged ally calling for help, and
// the one that shows the death box and makes it shootable.

#include <memory>
#include <string>
#include <vector>

#include "AllyTestSupport.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/CameraFollower.h"
#include "game/ally/TutorialDeadBox.h"
#include "game/ally/TutorialShowAI.h"
#include "game/level/LevelBody.h"
#include "game/services/AnalyticsService.h"
#include "game/services/FirebaseLogEvent.h"

namespace game::testing {
namespace {

// Both LogEvent overloads append only the event name, so parameters are dropped and a test can
// count names. The list belongs to the caller and is held by plain pointer, so it must outlive
// this object.
class RecordingAnalytics : public AnalyticsService {
 public:
  explicit RecordingAnalytics(std::vector<std::string>* out) : out_(out) {}
  void SetCollectionEnabled(bool) override {}
  void SetUserId(const std::string&) override {}
  void SetSessionTimeoutSeconds(int) override {}
  void LogEvent(const std::string& name) override { out_->push_back(name); }
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>&) override {
    out_->push_back(name);
  }

 private:
  std::vector<std::string>* out_;
};

class TutorialTriggersTest : public AllyWorld {
 protected:
  // The camera starts with one target, the hero's child at index 3. The tests compare that pointer
  // to tell whether a trigger has swapped the target or put it back, so the hero must exist before
  // AddTarget runs.
  void SetUp() override {
    AllyWorld::SetUp();
    follower = GameObject::Create("Camera")->AddComponent<engine::render::CameraFollower>();
    MakeHero({0, -1});
    follower->AddTarget(hero->transform().GetChild(kCameraAnchor));
  }
  // A trigger box of component T at `at`, 1 x 3 units, waiting for the hero.
  template <class T>
  T* MakeTrigger(Vec2 at) {
    GameObject* obj = GameObject::Create("Trigger");
    // The object stays inactive until its box and T are both in place, so T does not go live
    // beside a half-configured collider. Callers fill in T's own fields after this returns and
    // before the next Step.
    obj->SetActive(false);
    obj->transform().SetPosition(at);
    auto* box = obj->AddComponent<engine::physics::BoxCollider2D>();
    box->SetSize({1, 3});
    box->SetIsTrigger(true);
    T* t = obj->AddComponent<T>();
    obj->SetActive(true);
    engine::physics::Physics2D::SyncTransforms();
    return t;
  }
  // The hero jumps to the spot instead of crossing the ground between. The sync hands the new
  // position to physics, and the two steps give the trigger time to notice the overlap.
  void WalkHeroTo(Vec2 at) {
    hero->transform().SetPosition(at);
    engine::physics::Physics2D::SyncTransforms();
    Step(2);
  }
  // Gives null for no target and for several, so a trigger that added the cage without removing
  // the hero would fail the comparison too.
  engine::runtime::Transform* OnlyTarget() const {
    return follower->targets().size() == 1 ? follower->targets()[0].transform : nullptr;
  }

  static constexpr int kCameraAnchor = 3;
  engine::render::CameraFollower* follower = nullptr;
};

TEST_F(TutorialTriggersTest, ShowingTheAllyTurnsTheCameraToTheCageForTwoSecondsWhileTheHeroWaits) {
  CageRescueController* cage = MakeCage({12, -1});
  auto* trigger = MakeTrigger<TutorialShowAI>({4, -1});
  trigger->trnAI = &cage->transform();
  Step();
  EXPECT_EQ(OnlyTarget(), hero->transform().GetChild(kCameraAnchor));
  // Cleared by hand so that the lock seen after the walk can only come from the trigger.
  hero->isLockMove = false;

  WalkHeroTo({4, -1});
  EXPECT_EQ(OnlyTarget(), &cage->transform());
  EXPECT_TRUE(hero->isLockMove);
  // The trigger's object is already off while the camera is still on the cage, so the timed return
  // below has to work without that object being active.
  EXPECT_FALSE(trigger->gameObject().activeSelf());
  // The two waits bracket the two seconds: at 1.8 s the cage is still shown, and by 2.1 s the
  // camera and the hero's movement are back.
  StepSeconds(1.8f);
  EXPECT_EQ(OnlyTarget(), &cage->transform());
  EXPECT_TRUE(hero->isLockMove);
  StepSeconds(0.3f);
  EXPECT_EQ(OnlyTarget(), hero->transform().GetChild(kCameraAnchor));
  EXPECT_FALSE(hero->isLockMove);

  // Once only: walking through again changes nothing.
  WalkHeroTo({0, -1});
  // The hero was first taken out to x 0, so this is a fresh entry into the box and not a continued
  // overlap.
  WalkHeroTo({4, -1});
  EXPECT_EQ(OnlyTarget(), hero->transform().GetChild(kCameraAnchor));
  EXPECT_FALSE(hero->isLockMove);
}

TEST_F(TutorialTriggersTest, OnlyTheHeroSetsATriggerOff) {
  CageRescueController* cage = MakeCage({12, -1});
  auto* trigger = MakeTrigger<TutorialShowAI>({4, -1});
  trigger->trnAI = &cage->transform();
  // The trigger box spans x 3.5 to 4.5 and y -2.5 to 0.5, so this body stands inside it and is
  // ignored for what it is, not for where it is.
  MakeEnemyBody({4, -1.5f});
  Step(2);
  EXPECT_TRUE(trigger->gameObject().activeSelf());
  EXPECT_EQ(OnlyTarget(), hero->transform().GetChild(kCameraAnchor));
}

TEST_F(TutorialTriggersTest, TheDeathBoxHintShowsTheBoxMakesItShootableAndLogsTheTutorialStep) {
  std::vector<std::string> events;
  // The service takes ownership of the recorder, which writes into the local list declared before
  // it.
  AnalyticsService::SetCurrent(std::make_unique<RecordingAnalytics>(&events));
  auto* analytics = pooling->gameObject().AddComponent<FirebaseLogEvent>();
  analytics->firebaseInitialized = true;
  ObjectPooling::FirebaseLogEvent = analytics;

  GameObject* box = GameObject::Create("DeathBox");
  box->transform().SetPosition({8, -1});
  auto* boxCollider = box->AddComponent<engine::physics::BoxCollider2D>();
  // The collider starts disabled and the hint below starts inactive, so finding both on after the
  // walk proves that the trigger switched them.
  boxCollider->SetEnabled(false);
  std::string error;
  GameObject* hint = engine::io::Prefab::Instantiate(
      nlohmann::json{
          {"name", "Hint"},
          {"active", false},
          {"components", {{{"type", "SkeletonAnimation"}, {"fields", {{"skeletonDataAsset", "Cage"}}}}}}},
      nullptr, &error);
  ASSERT_NE(hint, nullptr) << error;
  auto* trigger = MakeTrigger<TutorialDeadBox>({4, -1});
  trigger->deadBoxCollider = boxCollider;
  trigger->skeletonAnim = hint->GetComponent<engine::anim::SkeletonAnimation>();
  ASSERT_NE(trigger->skeletonAnim, nullptr);
  Step();

  WalkHeroTo({4, -1});
  EXPECT_TRUE(boxCollider->enabled());
  EXPECT_TRUE(hint->activeSelf());
  EXPECT_FALSE(trigger->gameObject().activeSelf());
  const std::string step = "tutorial_start_" + pooling->versionCode + "_2";
  // Other events may be in the list; what matters is that this name was logged exactly once.
  EXPECT_EQ(std::count(events.begin(), events.end(), step), 1);
  // Both settings are static and would carry over into later tests. The recorder is dropped while
  // the list it points to still exists.
  ObjectPooling::FirebaseLogEvent = nullptr;
  AnalyticsService::SetCurrent(nullptr);
}

TEST_F(TutorialTriggersTest, TheShippedTriggersFindTheNearestClosedCageAndDeathBoxThemselves) {
  CageRescueController* broken = MakeCage({6, -1});
  CageRescueController* closed = MakeCage({14, -1});
  ASSERT_NE(MakeCage({30, -1}), nullptr);  // farther off: not the one shown
  std::string error;
  GameObject* box = engine::io::Prefab::Instantiate("objects/DeathBox", nullptr, &error);
  ASSERT_NE(box, nullptr) << error;
  box->transform().SetPosition({20, -2});
  GameObject* show = engine::io::Prefab::Instantiate("objects/TutorialShowAI", nullptr, &error);
  ASSERT_NE(show, nullptr) << error;
  show->transform().SetPosition({4, -1});
  GameObject* hint = engine::io::Prefab::Instantiate("objects/TutorialDeadBox", nullptr, &error);
  ASSERT_NE(hint, nullptr) << error;
  hint->transform().SetPosition({16, -1});
  Step();
  // Breaks the cage at x 6, only 2 units from the trigger at x 4. The closed one at x 14 is then
  // the nearest that counts, 10 units off against 26 for the last.
  broken->TakeDmg(1000, {1, 0, 0});
  engine::physics::Collider2D* boxCollider = LevelBody::ColliderOf(*box);
  ASSERT_NE(boxCollider, nullptr);
  boxCollider->SetEnabled(false);
  engine::physics::Physics2D::SyncTransforms();
  Step();

  WalkHeroTo({4, -1});
  EXPECT_EQ(OnlyTarget(), &closed->transform());
  // The test never sets trnAI, so this value was found by the trigger itself.
  EXPECT_EQ(show->GetComponent<TutorialShowAI>()->trnAI, &closed->transform());
  // Lets the first trigger's two-second hold run out before the hero enters the second one.
  StepSeconds(2.1f);

  WalkHeroTo({16, -1});
  EXPECT_TRUE(boxCollider->enabled());
  // The argument includes inactive objects in the search: the trigger has just switched its own
  // object off and would otherwise be missed.
  auto* trigger = hint->GetComponentInChildren<TutorialDeadBox>(true);
  ASSERT_NE(trigger, nullptr);
  ASSERT_NE(trigger->skeletonAnim, nullptr);
  EXPECT_FALSE(trigger->gameObject().activeSelf());
  EXPECT_TRUE(trigger->skeletonAnim->gameObject().activeInHierarchy());
  // The hint was placed at (16, -1) with its trigger, so matching the box at (20, -2) shows that
  // it was moved there.
  EXPECT_EQ(trigger->skeletonAnim->transform().position(), box->transform().position());
}

}  // namespace
}  // namespace game::testing
