/*
 * Drives laser gates and defence walls through the real frame loop and checks both what blocks the
 * way and what is drawn. A gate test builds a gate, steps, then compares the gate's state, its
 * wall collider and a ray cast along the street, so a collider that is enabled but out of place is
 * caught too. A wall test either lays a trigger over a piece to get the red flash, or calls the
 * controller's explosion and looks for blasts in the effect pool. Contacts come from the fixed
 * physics step, so objects must be placed before stepping.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LevelObjectsFixture.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ShapeRenderer.h"
#include "game/level/LaserGate.h"
#include "game/level/WallColision.h"
#include "game/level/WallDefenseController.h"

namespace game::testing {
namespace {

class LaserGateTest : public LevelObjectsTest {
 protected:
  // A gate at x = 5 whose wall spans the walkable band, with two beams.
  LaserGate* MakeGate(bool startOn) {
    GameObject* root = GameObject::Create("LaserGate");
    // The root stays inactive until `colliderWall` and `startOn` are set, so the gate wakes with
    // its values in place instead of the defaults.
    root->SetActive(false);
    root->transform().SetPosition({5, -1.5f});
    GameObject* beams = GameObject::Create("Beams", root);
    for (int i = 0; i < 2; ++i)
      GameObject::Create("Beam", beams)->AddComponent<engine::render::ShapeRenderer>();
    GameObject* wall = GameObject::Create("Wall", root);
    wall->SetLayer(9);
    auto* box = wall->AddComponent<engine::physics::BoxCollider2D>();
    box->SetSize({0.4f, 6});
    auto* gate = root->AddComponent<LaserGate>();
    gate->colliderWall = box;
    gate->startOn = startOn;
    root->SetActive(true);
    return gate;
  }
  static bool WayBlocked() {
    engine::physics::Physics2D::SyncTransforms();
    // The ray runs from x 0 to x 10 on the gate's own row, so it has to cross the wall at 5; the
    // mask lets only layer 9 answer.
    return engine::physics::Physics2D::Raycast({0, -1.5f}, {1, 0}, 10, 1 << 9).collider != nullptr;
  }
};

TEST_F(LaserGateTest, StartsInTheStateSavedInTheMap) {
  LaserGate* closed = MakeGate(true);
  Step();
  EXPECT_TRUE(closed->isOn());
  EXPECT_TRUE(closed->colliderWall->enabled());
  EXPECT_FLOAT_EQ(closed->beamStrength(), 1);
  EXPECT_TRUE(WayBlocked());
  // Both gates stand at x 5. Left active, this one's wall would still stop the ray and the open
  // gate would look blocked.
  closed->gameObject().SetActive(false);
  Step();
  LaserGate* open = MakeGate(false);
  Step();
  EXPECT_FALSE(open->isOn());
  EXPECT_FALSE(open->colliderWall->enabled());
  EXPECT_FALSE(WayBlocked());
}

TEST_F(LaserGateTest, ClosingBlocksTheWayAtOnceAndOpeningFreesIt) {
  LaserGate* gate = MakeGate(false);
  Step();
  gate->SetStateGate(LaserGateState::OffToOn);
  // No frame has run since the call, so the collider must switch inside SetStateGate itself; the
  // beams take kSwitchTime to follow.
  EXPECT_TRUE(gate->colliderWall->enabled());
  Step();
  EXPECT_TRUE(WayBlocked());
  EXPECT_GT(gate->beamStrength(), 0);
  EXPECT_LT(gate->beamStrength(), 1);  // the beams grow in
  Seconds(LaserGate::kSwitchTime);
  EXPECT_FLOAT_EQ(gate->beamStrength(), 1);

  gate->SetStateGate(LaserGateState::OnToOff);
  EXPECT_FALSE(gate->colliderWall->enabled());
  Step();
  EXPECT_FALSE(WayBlocked());
  Seconds(LaserGate::kSwitchTime);
  EXPECT_FLOAT_EQ(gate->beamStrength(), 0);
}

TEST_F(LaserGateTest, EachGateFlickersByItsOwnClockAndKeepsItsBeamsWidth) {
  // Two gates on from the start, the second made 7 frames after the first: frame by frame after
  // its start each must look as the other did at the same age, whatever the other shows then.
  LaserGate* first = MakeGate(true);
  std::vector<float> firstAlpha, secondAlpha;
  LaserGate* second = nullptr;
  auto beam = [](LaserGate* gate) {
    return gate->transform()
        .Find("Beams")
        ->GetChild(0)
        ->gameObject()
        .GetComponent<engine::render::ShapeRenderer>();
  };
  for (int frame = 0; frame < 40; ++frame) {
    // Made before this frame's Step, so the second gate's first sample falls in frame 7 at the age
    // the first gate had in frame 0. Forty frames less 7 leave 33 samples.
    if (frame == 7) second = MakeGate(true);
    Step();
    firstAlpha.push_back(beam(first)->color.a);
    if (second) secondAlpha.push_back(beam(second)->color.a);
  }
  ASSERT_EQ(secondAlpha.size(), 33u);
  int differs = 0;
  for (std::size_t i = 0; i < secondAlpha.size(); ++i) {
    EXPECT_EQ(secondAlpha[i], firstAlpha[i]) << "frame " << i << " of the second gate";
    // Seen at once, the two gates mostly differ: the check above compares different clocks.
    differs += secondAlpha[i] != firstAlpha[i + 7] ? 1 : 0;
  }
  // At least 26 of the 33 same-frame pairs must differ. A beam with a steady alpha would pass the
  // equality check, and this rules it out.
  EXPECT_GT(differs, 25);
  // A beam whose width was changed from outside is set back to the gate's, its height kept.
  engine::runtime::Transform& t = beam(first)->transform();
  t.SetLocalScale({3, 2});
  Step();
  EXPECT_EQ(t.localScale(), Vec2(1, 2));
  // Switching off narrows it to a sliver.
  first->SetStateGate(LaserGateState::OnToOff);
  Seconds(LaserGate::kSwitchTime);
  Step();
  EXPECT_EQ(t.localScale(), Vec2(0.05f, 2));
}

class WallTest : public LevelObjectsTest {
 protected:
  WallColision* MakePiece(GameObject* wall, Vec2 at) {
    GameObject* piece = GameObject::Create("Piece", wall);
    piece->SetLayer(WallColision::kWallLayer);
    piece->transform().SetPosition(at);
    auto* shape = piece->AddComponent<engine::render::ShapeRenderer>();
    auto* box = piece->AddComponent<engine::physics::BoxCollider2D>();
    box->SetSize({1, 1});
    box->SetIsTrigger(true);
    auto* c = piece->AddComponent<WallColision>();
    c->sprRender = shape;
    return c;
  }
  // A moving body on `layer` placed over the piece.
  static void Touch(Vec2 at, int layer) {
    GameObject* obj = GameObject::Create("Hitter");
    obj->SetLayer(layer);
    obj->transform().SetPosition(at);
    // The pieces have no Rigidbody2D, so the hitter brings one; being kinematic, it is not pulled
    // off the piece by gravity.
    auto* body = obj->AddComponent<engine::physics::Rigidbody2D>();
    body->SetBodyType(engine::physics::RigidbodyType2D::Kinematic);
    auto* box = obj->AddComponent<engine::physics::BoxCollider2D>();
    box->SetSize({0.5f, 0.5f});
    box->SetIsTrigger(true);
  }
};

TEST_F(WallTest, PieceFlashesRedForATenthOfASecondWhenTheWallLayerTouchesIt) {
  GameObject* wall = GameObject::Create("Wall");
  WallColision* piece = MakePiece(wall, {0, 0});
  WallColision* other = MakePiece(wall, {4, 0});
  Step();
  Touch({0, 0}, WallColision::kWallLayer);
  Touch({4, 0}, 6);  // an enemy's body: not the wall's layer
  Step(2);
  EXPECT_EQ(piece->sprRender->color, engine::runtime::Color::Red());
  EXPECT_EQ(other->sprRender->color, engine::runtime::Color::White());
  // 0.12 s is 7.2 frames at 60 per second, rounded up to 8, which is past the flash's tenth of a
  // second.
  Seconds(0.12f);
  EXPECT_EQ(piece->sprRender->color, engine::runtime::Color::White());
}

TEST_F(WallTest, ExplosionSetsOffABlastAtEveryPieceAndRemovesTheWall) {
  // Four bombs for three pieces leave one unused, so the count of 3 below shows one blast per
  // piece and not merely an emptied pool.
  MakePools({{EffectEnum::EffectBulletBomb, {{"name", "Bomb"}}}}, 4);
  GameObject* wall = GameObject::Create("WallDefense");
  auto* controller = wall->AddComponent<WallDefenseController>();
  WallColision* pieces[] = {MakePiece(wall, {-6, -3}), MakePiece(wall, {-6, -1}), MakePiece(wall, {-6, 1})};
  Step();
  controller->Explosion();
  for (WallColision* p : pieces) EXPECT_FALSE(p->gameObject().activeSelf());
  EXPECT_FALSE(wall->activeSelf());
  std::vector<GameObject*> blasts = InUse("EffectBulletBomb");
  ASSERT_EQ(blasts.size(), 3u);
  std::vector<float> ys;
  for (GameObject* b : blasts) {
    EXPECT_FLOAT_EQ(b->transform().position().x, -6);
    ys.push_back(b->transform().position().y);
  }
  // The pool's order need not follow the pieces' order. Sorted, the three different rows show that
  // no piece was missed or hit twice.
  std::sort(ys.begin(), ys.end());
  EXPECT_EQ(ys, (std::vector<float>{-3, -1, 1}));
}

}  // namespace
}  // namespace game::testing
