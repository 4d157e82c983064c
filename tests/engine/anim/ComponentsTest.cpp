// The animation components on real objects, driven through the runtime's frame phases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HurtFlashEffect.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGauge.h"
#include "engine/anim/SkeletonGhost.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/anim/SkeletonJson.h"
#include "engine/anim/StateMachineBehaviourRegistry.h"
#include "engine/io/Prefab.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenDrawContext.h"

namespace engine::anim {
namespace {

using runtime::GameObject;

// Plays the state's clip on track 0 of the skeleton below the animator, the way the game's
// state behaviours do.
class PlayClipFMS : public StateMachineBehaviour {
 public:
  std::string animationClip;
  bool loop = true;
  template <class V>
  void Visit(V& v) {
    v("animationClip", animationClip);
    v("loop", loop);
  }
  // The search covers the animator's own object too: in Figure the skeleton sits beside the
  // Animator. A figure without a skeleton is left alone.
  void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
    auto* sa = animator.GetComponentInChildren<SkeletonAnimation>();
    if (sa) sa->animationState().SetAnimation(0, animationClip, loop);
  }
};

// Runs components inside the real runtime, whose objects, scenes and clock are global. Tests build
// objects with Figure, advance whole frames with Step and count what gets drawn with Drawn.
class ComponentsTest : public ::testing::Test {
 protected:
  // Resets before registering as well as in TearDown, so leftovers from another suite in the same
  // process can't disturb the first test here.
  void SetUp() override {
    Reset();
    AnimComponents::RegisterComponents();
    StateMachineBehaviourRegistry::Register<PlayClipFMS>("PlayClipFMS");
  }
  void TearDown() override {
    StateMachineBehaviourRegistry::Unregister("PlayClipFMS");
    Reset();
  }
  static void Reset() {
    runtime::Runtime::Instance().Reset();
    runtime::SceneManager::Reset();
    runtime::Time::Reset();
  }
  // Plays one frame in a fixed order. The clock moves first so that every phase sees the same dt,
  // starts run before the first update of a new object, LateUpdate follows Update so the Animator
  // acts after the skeleton has advanced, and destroyed objects are flushed when no phase needs
  // them any more.
  static void Step(float dt = 1.0f / 60.0f) {
    runtime::Time::BeginFrame(dt);
    runtime::SceneManager::Update();
    auto& rt = runtime::Runtime::Instance();
    rt.RunStarts();
    rt.RunFixedUpdate();
    rt.RunUpdate();
    rt.RunCoroutines();
    rt.RunLateUpdate();
    rt.RunEndOfFrame();
    rt.FlushDestroyed();
  }
  // A hero-like object from prefab JSON: skeleton, state machine, flash, ghost.
  GameObject* Figure(const std::string& extraComponents = "") {
    std::string error;
    // The extra text is spliced in straight after the last component, so a caller has to begin it
    // with a comma.
    nlohmann::json prefab = nlohmann::json::parse(R"({"name": "Figure", "components": [
        {"type": "SkeletonAnimation", "fields": {"skeletonDataAsset": "test_figure", "initialSkinName": "Gun/AK",
                                                 "animationName": "AK/Idle", "sortingOrder": 5}},
        {"type": "Animator", "fields": {"controller": "Animator/Test_Animator"}},
        {"type": "HurtFlashEffect", "fields": {"flashCount": 2, "interval": 0.1}},
        {"type": "SkeletonGhost", "fields": {"maximumGhosts": 3, "spawnInterval": 0.05}})" +
                                                  extraComponents + "]}");
    GameObject* obj = io::Prefab::Instantiate(prefab, nullptr, &error);
    EXPECT_TRUE(obj) << error;
    return obj;
  }
  // A new batch for each call makes the count that of one render, so two calls can be compared.
  int Drawn(render::CameraView view = {}) {
    render::SpriteBatch batch;
    render::RenderSystem::Instance().Render(view, batch);
    return batch.pieceCount();
  }
};

// The track runs on the frame time multiplied by timeScale: 0.25 s at scale 1, then 0.25 s at
// scale 2 adds 0.5 and gives 0.75.
TEST_F(ComponentsTest, PrefabFieldsLoadTheRigSkinAndFirstAnimation) {
  GameObject* obj = Figure();
  ASSERT_TRUE(obj);
  auto* sa = obj->GetComponent<SkeletonAnimation>();
  ASSERT_TRUE(sa->valid());
  EXPECT_EQ(sa->skeleton().skin()->name(), "Gun/AK");
  ASSERT_TRUE(sa->animationState().GetCurrent(0));
  EXPECT_EQ(sa->animationState().GetCurrent(0)->animation().name(), "AK/Idle");
  Step(0.25f);
  EXPECT_NEAR(sa->animationState().GetCurrent(0)->trackTime, 0.25f, 1e-5f);
  sa->timeScale = 2;
  Step(0.25f);
  EXPECT_NEAR(sa->animationState().GetCurrent(0)->trackTime, 0.75f, 1e-5f);
}

TEST_F(ComponentsTest, AnimatorBehavioursDriveTheSkeletonAndShowInTheSameFrame) {
  GameObject* obj = Figure();
  auto* sa = obj->GetComponent<SkeletonAnimation>();
  auto* animator = obj->GetComponent<Animator>();
  Step();
  // The Appear state's length comes from the rig's AK/Appear (0.8 s) once the skeleton is found.
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().length, 0.8f);
  // Switch the controller to one whose states play clips, as the hero does when it gets its gun.
  std::string error;
  auto c = AnimatorController::ReadString(R"({"parameters": [{"name": "Run", "type": "Bool"}],
    "states": [{"name": "Idle", "behaviours": [{"type": "PlayClipFMS", "animationClip": "AK/Idle"}],
                "transitions": [{"to": "Run", "conditions": [{"parameter": "Run", "mode": "If"}]}]},
               {"name": "Run", "behaviours": [{"type": "PlayClipFMS", "animationClip": "AK/Run"}]}]})",
                                          "animators/Inline.json", &error);
  ASSERT_TRUE(c) << error;
  animator->SetRuntimeAnimatorController(c);
  // Updating by hand enters Idle before Run is set, so the step below has a real transition to
  // make. Without it, entering Idle and leaving for Run could fall into the same update.
  animator->Update(0);
  animator->SetBool("Run", true);
  Step();  // the transition happens in LateUpdate, after the skeleton's Update
  EXPECT_EQ(sa->animationState().GetCurrent(0)->animation().name(), "AK/Run");
  Drawn();  // drawing poses the new animation before it draws
  const float runLeg = sa->skeleton().FindBone("leg_upper_front")->local().rotation;
  EXPECT_NEAR(runLeg, 35, 1e-3f);  // AK/Run's first key
}

// The listener runs after the animation has set the bone and before world transforms are computed,
// which is why its 120 degrees appear in the world rotation of the same frame. Once it is removed,
// the animation's own key overwrites the value.
TEST_F(ComponentsTest, UpdateLocalListenersAimABoneAfterTheAnimation) {
  GameObject* obj = Figure();
  auto* sa = obj->GetComponent<SkeletonAnimation>();
  sa->animationState().SetAnimation(0, "AK/Attack_Run", true);  // keys arm_upper_front
  int calls = 0;
  int id = sa->AddUpdateLocalListener([&](Skeleton& sk) {
    ++calls;
    sk.FindBone("arm_upper_front")->local().rotation = 120;
  });
  Step();
  EXPECT_FLOAT_EQ(sa->skeleton().FindBone("arm_upper_front")->local().rotation, 120);
  EXPECT_NEAR(sa->skeleton().FindBone("arm_upper_front")->worldRotation(), 120, 1e-3f);  // torso unrotated
  sa->RemoveUpdateLocalListener(id);
  Step();
  EXPECT_EQ(calls, 1);
  EXPECT_NE(sa->skeleton().FindBone("arm_upper_front")->local().rotation, 120);
}

// Enabling the animator again puts parameters back at once, as the check before the next Step
// shows, and Appear starts over. With keepAnimatorStateOnDisable set, the same toggle leaves it in
// Idle.
TEST_F(ComponentsTest, ReenablingTheAnimatorRestartsFromDefaults) {
  GameObject* obj = Figure();
  auto* animator = obj->GetComponent<Animator>();
  Step();
  Step(0.9f);  // Appear (0.8 s) has ended
  ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
  animator->SetFloat("Horizontal", 0.5f);
  animator->SetEnabled(false);
  animator->SetEnabled(true);
  EXPECT_FLOAT_EQ(animator->GetFloat("Horizontal"), 0);
  Step();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Appear"));
  // Unless the state is kept on purpose.
  animator->keepAnimatorStateOnDisable = true;
  Step(0.9f);
  animator->SetEnabled(false);
  animator->SetEnabled(true);
  Step();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
}

// With two flashes and an interval of 0.1 s, the skeleton is lit from 0 to 0.1 and from 0.2 to
// 0.3. The steps land at 0.15 (dark), 0.25 (lit) and 0.45 (finished).
TEST_F(ComponentsTest, HurtFlashBlinksTheSkeletonThenClears) {
  GameObject* obj = Figure();
  auto* sa = obj->GetComponent<SkeletonAnimation>();
  auto* flash = obj->GetComponent<HurtFlashEffect>();
  flash->Flash();
  EXPECT_GT(sa->flash().a, 0);
  Step(0.15f);  // off phase
  EXPECT_EQ(sa->flash().a, 0);
  Step(0.1f);  // second blink
  EXPECT_GT(sa->flash().a, 0);
  Step(0.2f);
  EXPECT_FALSE(flash->flashing());
  EXPECT_EQ(sa->flash().a, 0);
}

TEST_F(ComponentsTest, GhostTrailFollowsAMovingFigureWhileEnabled) {
  GameObject* obj = Figure();
  auto* ghost = obj->GetComponent<SkeletonGhost>();
  Step();
  EXPECT_EQ(ghost->trail().count(), 0);
  ghost->ghostingEnabled = true;
  // Each step is as long as the spawn interval, so six steps offer more ghosts than maximumGhosts
  // allows and the trail has to hold at 3.
  for (int i = 0; i < 6; ++i) {
    obj->transform().SetPosition({static_cast<float>(i), 0});
    Step(0.05f);
  }
  EXPECT_EQ(ghost->trail().count(), 3);
  int withGhosts = Drawn();
  ghost->ghostingEnabled = false;
  // Switching ghosting off stops new ghosts; this long step gives those already in the trail time
  // to run out.
  Step(1);
  EXPECT_EQ(ghost->trail().count(), 0);
  EXPECT_GT(withGhosts, Drawn());
}

// The component passes its fillPercent on to the slot "gauge" of the skeleton beside it. With the
// skeleton's alpha at 0 nothing goes into the batch, not even transparent pieces.
TEST_F(ComponentsTest, GaugeComponentFillsTheBarAndAlphaHidesIt) {
  GameObject* obj = Figure(R"(, {"type": "SkeletonGauge", "fields": {"fillPercent": 0.3}})");
  auto* sa = obj->GetComponent<SkeletonAnimation>();
  Step();
  EXPECT_FLOAT_EQ(sa->skeleton().FindSlot("gauge")->gaugeFill(), 0.3f);
  int shown = Drawn();
  sa->skeleton().SetAlpha(0);
  EXPECT_EQ(Drawn(), 0);
  EXPECT_GT(shown, 0);
}

// Two equal figures differ in position alone, so the one moved to 500 accounts for the single
// culled object. Hiding the near one then leaves nothing to draw.
TEST_F(ComponentsTest, WorldPassDrawsVisibleFiguresAndCullsFarOnes) {
  GameObject* near = Figure();
  GameObject* far = Figure();
  far->transform().SetPosition({500, 0});
  Step();
  render::SpriteBatch batch;
  render::RenderSystem::Instance().Render(render::CameraView{}, batch);
  EXPECT_GT(batch.pieceCount(), 10);
  EXPECT_EQ(render::RenderSystem::Instance().lastCulled(), 1);
  near->GetComponent<SkeletonAnimation>()->visible = false;
  EXPECT_EQ(Drawn(), 0);
}

// A rig that can't be found doesn't fail the prefab. The component stays, valid() is false,
// SetAnimation returns null instead of an entry, and stepping and drawing go on with nothing to
// show.
TEST_F(ComponentsTest, MissingRigLeavesAnEmptySkeletonThatIsSafeToUse) {
  std::string error;
  GameObject* obj = io::Prefab::Instantiate(
      nlohmann::json::parse(
          R"({"components": [{"type": "SkeletonAnimation", "fields": {"skeletonDataAsset": "no_such_rig"}}]})"),
      nullptr, &error);
  ASSERT_TRUE(obj) << error;
  auto* sa = obj->GetComponent<SkeletonAnimation>();
  EXPECT_FALSE(sa->valid());
  EXPECT_EQ(sa->animationState().SetAnimation(0, "AK/Idle", true), nullptr);
  sa->skeleton().scaleX = -1;
  Step();
  EXPECT_EQ(Drawn(), 0);
}

// SkeletonGraphic is set up by code here: it gets its rig through Initialize and draws when Draw
// is called with a context. The opaque pass gives the reference count, and the same context at
// opacity 0 must still show that count after a second Draw.
TEST_F(ComponentsTest, SkeletonGraphicDrawsInCanvasSpaceWithTheTreeOpacity) {
  GameObject* obj = GameObject::Create("Banner");
  auto* rect = obj->AddComponent<ui::RectTransform>();
  auto* graphic = obj->AddComponent<SkeletonGraphic>();
  ASSERT_TRUE(graphic->Initialize(SkeletonJson::Load("test_figure")));
  graphic->animationState().SetAnimation(0, "AK/Idle", true);
  Step();
  render::SpriteBatch batch;
  ui::ScreenDrawContext ctx(batch, nullptr, nullptr);
  ctx.Begin(*rect, runtime::Affine2{1, 0, 0, -1, 960, 540}, 1, 1, nullptr);
  graphic->Draw(ctx);
  const int full = ctx.triangleCount();
  EXPECT_GT(full, 20);
  ctx.Begin(*rect, runtime::Affine2{1, 0, 0, -1, 960, 540}, 1, 0, nullptr);  // faded out
  graphic->Draw(ctx);
  EXPECT_EQ(ctx.triangleCount(), full);
}

}  // namespace
}  // namespace engine::anim
