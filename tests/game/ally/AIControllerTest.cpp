// The rescued ally: freeing it from its cage, following the hero, choosing what to face and
// shoot, its reactions to the hero's death, revive and win, and the protect levels' walk to the
// gate.

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "AllyTestSupport.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/LevelBody.h"
#include "game/level/LevelMapData.h"

namespace game::testing {
namespace {

// Puts a standing hero into the world before every test. Freeing an ally adds it to
// hero->listObjectAI, and membership there is how these tests tell that it follows the hero.
class AllyTest : public AllyWorld {
 protected:
  void SetUp() override {
    AllyWorld::SetUp();
    MakeHero({0, -1});
  }
  // The list holds game objects rather than controllers, so the ally is looked up by the address
  // of its object. A null ally counts as absent.
  bool InHeroList(const AIController* ai) const {
    const auto& list = hero->listObjectAI;
    return ai && std::find(list.begin(), list.end(), &ai->gameObject()) != list.end();
  }
};

// ---------------------------------------------------------------------------------------------
// The cage

TEST_F(AllyTest, TheShotThatTakesTheCageToZeroBreaksItAndFreesTheAlly) {
  struct Case {
    float health, dmg;
    bool breaks;
  };
  // 10 against 10 lands exactly on zero and 25 overshoots; 10 less 9.9 and 0.5 less 0.4 each leave
  // about 0.1, so even a fraction of a point keeps the cage whole.
  for (Case c : {Case{10, 10, true}, Case{10, 9.9f, false}, Case{10, 25, true}, Case{0.5f, 0.4f, false}}) {
    SCOPED_TRACE(::testing::Message() << "health " << c.health << " dmg " << c.dmg);
    CageRescueController* cage = MakeCage({4, -1});
    ASSERT_NE(cage, nullptr);
    Step();
    AIController* ai = cage->aiController;
    ASSERT_NE(ai, nullptr);
    // Set after the frame that runs the starts, so nothing done at start-up can replace the case's
    // value.
    cage->health = c.health;
    cage->TakeDmg(c.dmg, {1, 0, 0});
    Step();
    EXPECT_EQ(cage->isDead, c.breaks);
    EXPECT_EQ(ai->isRecue, c.breaks);
    EXPECT_EQ(InHeroList(ai), c.breaks);
    ASSERT_NE(cage->collider1, nullptr);
    ASSERT_NE(cage->collider2, nullptr);
    EXPECT_EQ(cage->collider1->enabled(), !c.breaks);
    EXPECT_EQ(cage->collider2->enabled(), !c.breaks);
    EXPECT_EQ(cage->objChatBox->activeSelf(), !c.breaks);
    EXPECT_EQ(cage->transform().Find("Back")->gameObject().activeSelf(), !c.breaks);
    ASSERT_NE(cage->m_animatior, nullptr);
    // A shot the cage survives still plays a reaction, so the state name tells the two outcomes
    // apart.
    EXPECT_TRUE(cage->m_animatior->GetCurrentAnimatorStateInfo().IsName(c.breaks ? "Broken" : "Hit"));
    // Freed, the ally leaves the cage for the scene root; caged, it stays inside.
    EXPECT_EQ(ai->transform().parent() == nullptr, c.breaks);
    // A caged ally goes with its parent, but a freed one has left the hierarchy and must be
    // destroyed on its own. Otherwise it would stay in the hero's list for the next case.
    GameObject::Destroy(&cage->gameObject());
    if (c.breaks) GameObject::Destroy(&ai->gameObject());
    Step();
  }
}

TEST_F(AllyTest, ABrokenCageTakesNoMoreDamage) {
  CageRescueController* cage = MakeCage({4, -1});
  Step();
  cage->health = 5;
  cage->TakeDmg(5, {1, 0, 0});
  Step();
  const float after = cage->health;
  // The first hit took health from 5 to 0. This one must neither lower it further nor free the
  // ally again, which would show as a second entry in the hero's list.
  cage->TakeDmg(50, {1, 0, 0});
  EXPECT_FLOAT_EQ(cage->health, after);
  EXPECT_EQ(hero->listObjectAI.size(), 1u);
}

TEST_F(AllyTest, TheHerosShotsBreakTheCage) {
  FillShotPool(0);
  CageRescueController* cage = MakeCage({3, -1});
  Step();
  // With 10 damage a bullet, 15 goes to 5 and then to -5, so one hit is not enough and two are.
  cage->health = 15;
  hero->damage = 10;
  // Two AK bullets into the cage's body, the second one breaks it.
  for (int i = 0; i < 2; ++i) {
    GameObject* b = GameObject::Create("BulletAK47");
    // Kept inactive until its lifetime and position are set, so that activation already sees both.
    b->SetActive(false);
    auto* bullet = b->AddComponent<BulletAKController>();
    bullet->timeDisable = 2;
    b->transform().SetPosition({1.5f, -0.2f});
    b->SetActive(true);
    bullet->Shoot({20, 0, 0}, true);
    // Eighteen frames give this bullet time to reach the cage before the next one is made.
    StepSeconds(0.3f);
  }
  EXPECT_TRUE(cage->isDead);
  EXPECT_TRUE(cage->aiController->isRecue);
}

TEST_F(AllyTest, ACagedAllyWaitsInItsCageChangingItsIdleEveryTwoToFiveSeconds) {
  CageRescueController* cage = MakeCage({4, -1});
  Step();
  AIController* ai = cage->aiController;
  const Vec2 start = ai->transform().position();
  std::set<std::string> seen;
  // lastChange stays 0 until a first change is seen, and shortest starts above any interval that a
  // 30 second run can hold.
  float lastChange = 0, shortest = 100;
  std::string last = TrackZero(*ai);
  for (int frame = 1; frame <= 60 * 30; ++frame) {
    Step();
    const float t = static_cast<float>(frame) * kDt;
    const std::string now = TrackZero(*ai);
    seen.insert(now);
    if (now != last) {
      // The first change only starts the clock. Intervals are measured between two observed
      // changes, because the first idle may have begun before the watching did.
      if (lastChange > 0) {
        shortest = std::min(shortest, t - lastChange);
      }
      lastChange = t;
      last = now;
    }
  }
  EXPECT_TRUE(seen.count("Idle_In_Cage1"));
  EXPECT_TRUE(seen.count("Idle_In_Cage2"));
  EXPECT_EQ(seen.size(), 2u);
  // Changes are noticed only at the end of a frame, so a measured interval can differ from the
  // real one by a frame at either end. The limit is therefore 2 - 2/60, about 1.97 seconds.
  EXPECT_GE(shortest, 2.0f - 2 * kDt);
  EXPECT_FALSE(ai->isRecue);
  EXPECT_FALSE(InHeroList(ai));
  EXPECT_EQ(ai->transform().position(), start);
}

TEST_F(AllyTest, TheKnockRattlesTheCageOnlyWhileTheAllyIsInside) {
  CageRescueController* cage = MakeCage({4, -1});
  Step();
  AIController* ai = cage->aiController;
  ASSERT_NE(ai->cageSkeleton, nullptr);
  // Played by hand so that the clip, and with it the time of its knock, starts from a known
  // moment.
  ai->m_animator->Play("Idle_In_Cage1");
  StepSeconds(0.6f);  // past the knock at 0.45 s
  const auto* entry = ai->cageSkeleton->animationState().GetCurrent(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->animation().name(), "Hit");
  // In this fight mode the knock is only for show. In protect levels the same knock frees the
  // ally.
  EXPECT_FALSE(ai->isRecue);
}

// ---------------------------------------------------------------------------------------------
// Following

TEST_F(AllyTest, WithNoEnemyLeftTheAllyMillsAroundTheHeroInsideTheBandAndSometimesIdles) {
  // With a count of zero the ally roams around the hero; the shooting tests set it to one or more.
  manager->numberEnemySpawn = 0;
  AIController* ai = MakeFreedAlly({2, -1});
  ASSERT_NE(ai, nullptr);
  int idleFrames = 0, runFrames = 0;
  float farthest = 0;
  float minY = 100, maxY = -100;
  for (int i = 0; i < 60 * 20; ++i) {
    Step();
    const Vec2 p = ai->transform().position();
    farthest = std::max(farthest, (p - hero->transform().position()).Length());
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
    idleFrames += ai->currentState == static_cast<int>(AIState::Idle) ? 1 : 0;
    runFrames += ai->currentState == static_cast<int>(AIState::Run) ? 1 : 0;
    // With no enemy to turn to, the ally keeps facing right even while a run takes it to the left.
    EXPECT_TRUE(ai->IsFacingRight());
  }
  // The hero stands still, so the circle does not move. The 0.3 is slack on top of the radius that
  // ChooseRunPoint keeps to.
  EXPECT_LE(farthest, AIController::kRunRadius + 0.3f);
  EXPECT_GE(minY, ObstacleBase::kMinWalkY - 0.05f);
  EXPECT_LE(maxY, ObstacleBase::kMaxWalkY + 0.05f);
  // It runs from point to point and now and then stops for a breath.
  EXPECT_GT(idleFrames, 60);
  // Sixty frames are one second in all out of the twenty that are simulated.
  EXPECT_GT(runFrames, 60);
  EXPECT_EQ(ShotsInFlight(), 0);
}

TEST_F(AllyTest, RunPointsStayWithinReachOfTheHeroAndInsideTheBand) {
  AIController* ai = MakeFreedAlly({2, -1});
  // The heights differ so that the circle around the hero meets the walk band in different places.
  for (Vec2 heroAt : {Vec2{0, -1}, Vec2{10, 1.0f}, Vec2{-3, -3.9f}}) {
    hero->transform().SetPosition(heroAt);
    for (int i = 0; i < 300; ++i) {
      // The points are random, so each hero position is sampled 300 times. No frame runs in
      // between, so the choice must use the hero's position as it is at the call.
      const Vec3 p = ai->ChooseRunPoint();
      EXPECT_LE((p.xy() - heroAt).Length(), AIController::kRunRadius + 1e-4f);
      EXPECT_GE(p.y, ObstacleBase::kMinWalkY);
      EXPECT_LE(p.y, ObstacleBase::kMaxWalkY);
    }
  }
}

TEST_F(AllyTest, AFreedAllyDoesNotSpendTheHerosShots) {
  AIController* ai = MakeFreedAlly({2, -1});
  Step();
  // Its mover's box is off: the hero's bullets fly through it.
  auto* box = ai->gameObject().GetComponent<engine::physics::BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->enabled());
}

// ---------------------------------------------------------------------------------------------
// Facing and shooting

TEST_F(AllyTest, TheBoxInFrontFindsEnemiesAheadOnly) {
  AIController* ai = MakeFreedAlly({0, -1});
  // Hold still: only the box is under test.
  ai->isScare = true;
  ai->m_animator->SetEnabled(false);
  ai->SetFacingRight(true);
  struct Case {
    Vec2 offset;
    bool found;
  };
  // The default body is 0.8 wide and 1.5 tall and stands on its offset. At -1 it spans -1.4 to
  // -0.6 and lies behind; at 9 it starts at 8.6, past the far edge. Raised by 1.6 it spans 1.6 to
  // 3.1, lowered by 1.6 it spans -1.6 to -0.1, and both miss the box. At 0.3 it overlaps the
  // ally's own position and still counts.
  for (Case c : {Case{{5, 0}, true}, Case{{-1, 0}, false}, Case{{0.3f, 0}, true}, Case{{9, 0}, false},
                 Case{{5, 1.6f}, false}, Case{{5, -1.6f}, false}}) {
    SCOPED_TRACE(::testing::Message() << "enemy at " << c.offset.x << ", " << c.offset.y);
    GameObject* enemy = MakeEnemyBody(ai->transform().position() + c.offset);
    Step();
    EXPECT_EQ(ai->EnemyInFront(), c.found);
    GameObject::Destroy(enemy);
    Step();
  }
  // Facing left the box turns with it.
  ai->SetFacingRight(false);
  // The mirror image of the first case, which was found at +5 while the ally faced right.
  GameObject* behind = MakeEnemyBody(ai->transform().position() + Vec2{-5, 0});
  Step();
  EXPECT_TRUE(ai->EnemyInFront());
  GameObject::Destroy(behind);
}

TEST_F(AllyTest, TheAllyFacesTheNearestEnemyWithinItsRadius) {
  AIController* ai = MakeFreedAlly({0, -1});
  manager->numberEnemySpawn = 2;
  ai->SetFacingRight(true);
  const Vec2 me = ai->transform().position();
  GameObject* far = MakeEnemyBody(me + Vec2{1.8f, 0});
  GameObject* near = MakeEnemyBody(me + Vec2{-1.2f, 0});
  // Called directly instead of through Step, so that no movement or physics comes between placing
  // the enemies and reading the answer. The left enemy at 1.2 beats the right one at 1.8.
  ai->Update();
  EXPECT_FALSE(ai->IsFacingRight());
  EXPECT_EQ(ai->GetNearestEnemy(), near);
  GameObject::Destroy(near);
  Step();
  // The frame that removed the near enemy may also have moved the ally. Putting it back keeps the
  // remaining enemy at 1.8 on its right.
  ai->transform().SetPosition(me);
  engine::physics::Physics2D::SyncTransforms();
  ai->Update();
  EXPECT_TRUE(ai->IsFacingRight());
  GameObject::Destroy(far);
  Step();
  // Out of reach (beyond 2 units) an enemy turns no one.
  ai->SetFacingRight(true);
  // The body spans -3.4 to -2.6, so even its nearest edge is outside the radius. The ally then
  // keeps the facing it had.
  GameObject* distant = MakeEnemyBody(ai->transform().position() + Vec2{-3, 0});
  ai->Update();
  EXPECT_TRUE(ai->IsFacingRight());
  EXPECT_EQ(ai->GetNearestEnemy(), nullptr);
  GameObject::Destroy(distant);
}

using engine::runtime::GameObject;
using engine::runtime::Vec2;

// What Physics2D's overlap query answers: of the colliders it lists (at most kMaxNearbyEnemies),
// the object nearest the point, the first listed among equals.
GameObject* NearestByQuery(Vec2 at, float radius, int layers) {
  // The array's size is the query's cap. Colliders beyond it are dropped, so the result can miss
  // the true nearest.
  std::array<engine::physics::Collider2D*, AIController::kMaxNearbyEnemies> found{};
  const int n = engine::physics::Physics2D::OverlapCircleNonAlloc(at, radius, found, layers);
  GameObject* best = nullptr;
  float bestDistance = 0;
  for (int i = 0; i < n; ++i) {
    GameObject& obj = found[static_cast<std::size_t>(i)]->gameObject();
    // Measured to the object's position and not to its collider, so an object whose box reaches
    // into the circle can be farther away than the radius.
    const float d = (obj.transform().position() - at).Length();
    // The strict comparison keeps the earlier object on a tie, which makes the query's listing
    // order part of the answer.
    if (!best || d < bestDistance) {
      best = &obj;
      bestDistance = d;
    }
  }
  return best;
}

// A crowd around the ally's circle: boxes off their object's point, circles, three-part capsules,
// triggers and solid shapes, kinematic bodies moved after their last sync, switched-off
// colliders and other layers.
constexpr int kCrowdEnemyLayer = 6;

// All choices come from the caller's seeded generator in a fixed order, so adding or removing one
// draw changes every later scene. The caller has to destroy the returned objects.
std::vector<GameObject*> MakeCrowd(std::mt19937& rng, Vec2 centre, int count, float spread) {
  std::uniform_real_distribution<float> u(-1, 1);
  std::vector<GameObject*> crowd;
  for (int i = 0; i < count; ++i) {
    GameObject* obj = GameObject::Create("Crowd");
    // About one in four goes to layer 0, which the plain enemy mask skips and the wider mask of
    // the test includes.
    obj->SetLayer(rng() % 4 == 0 ? 0 : kCrowdEnemyLayer);
    obj->transform().SetPosition(centre + Vec2{u(rng), u(rng)} * spread);
    const unsigned kind = rng() % 3;
    engine::physics::Collider2D* c = nullptr;
    if (kind == 0) {
      auto* box = obj->AddComponent<engine::physics::BoxCollider2D>();
      box->SetSize({0.3f + std::fabs(u(rng)), 0.3f + std::fabs(u(rng))});
      // The offset reaches 1.5 on each axis while half the box is at most 0.65, so a box often
      // does not cover its own object's point.
      box->SetOffset(Vec2{u(rng), u(rng)} * 1.5f);
      c = box;
    } else if (kind == 1) {
      auto* circle = obj->AddComponent<engine::physics::CircleCollider2D>();
      circle->SetRadius(0.1f + std::fabs(u(rng)) * 0.5f);
      c = circle;
    } else {
      auto* capsule = obj->AddComponent<engine::physics::CapsuleCollider2D>();
      capsule->SetSize({0.4f, 1.5f + std::fabs(u(rng))});
      capsule->SetOffset(Vec2{u(rng), u(rng)});
      c = capsule;
    }
    // About two in three are triggers, so switching off queriesHitTriggers changes the answer
    // without emptying it.
    c->SetIsTrigger(rng() % 3 != 0);
    if (rng() % 8 == 0) c->SetEnabled(false);
    // Only about a third get a body of their own; the others are colliders without one.
    if (rng() % 3 == 0) {
      auto* body = obj->AddComponent<engine::physics::Rigidbody2D>();
      body->SetBodyType(engine::physics::RigidbodyType2D::Kinematic);
    }
    crowd.push_back(obj);
  }
  // The last sync in this function. The moves below are left unsynced on purpose, so that shape
  // and object position disagree.
  engine::physics::Physics2D::SyncTransforms();
  // Objects that moved since: the query measures shapes where the physics world has them and
  // distances from where the objects are now.
  for (GameObject* obj : crowd) {
    if (rng() % 5 == 0)
      obj->transform().SetPosition(obj->transform().position() + Vec2{u(rng), u(rng)} * 0.5f);
  }
  return crowd;
}

TEST_F(AllyTest, TheNearestEnemyIsTheOneThePhysicsOverlapQueryGives) {
  AIController* ai = MakeFreedAlly({0, -1});
  ai->isScare = true;
  ASSERT_NE(ai, nullptr);
  std::mt19937 rng(11);
  int found = 0, none = 0;
  for (int scene = 0; scene < 150; ++scene) {
    SCOPED_TRACE(::testing::Message() << "scene " << scene);
    // Cycles x through -3 to 3 and y through -1.5, -2 and -2.5, so the answer cannot depend on one
    // spot.
    const Vec2 me{static_cast<float>(scene % 7) - 3, -1.5f - static_cast<float>(scene % 3) * 0.5f};
    ai->transform().SetPosition(me);
    // Every fourth scene asks with triggers ignored.
    const bool hitTriggers = scene % 4 != 3;
    engine::physics::Physics2D::queriesHitTriggers = hitTriggers;
    // Four to fifteen objects are spread up to 3 units on each axis, wider than the circle, so
    // some scenes have none in reach.
    std::vector<GameObject*> crowd = MakeCrowd(rng, me, 4 + scene % 12, 3);
    // First the enemy layer alone, then together with layer 0. Both are asked of the same crowd.
    for (int mask : {1 << kEnemyLayer, (1 << kEnemyLayer) | 1}) {
      ai->layerEnemy = mask;
      GameObject* want = NearestByQuery(me, ai->radius, mask);
      EXPECT_EQ(ai->GetNearestEnemy(), want);
      (want ? found : none) += 1;
    }
    // The flag is static, so it is put back before a frame runs and before other code queries.
    engine::physics::Physics2D::queriesHitTriggers = true;
    for (GameObject* obj : crowd) GameObject::Destroy(obj);
    Step();
  }
  // Both answers were asked about often.
  EXPECT_GT(found, 60);
  // 150 scenes with two masks give 300 answers. The thresholds keep the test from passing on
  // mostly empty or mostly full circles.
  EXPECT_GT(none, 20);
}

TEST_F(AllyTest, EqualDistancesAndOvercrowdedCirclesGiveTheQuerysChoice) {
  AIController* ai = MakeFreedAlly({0, -1});
  ai->isScare = true;
  ASSERT_NE(ai, nullptr);
  // Standing still where it is put.
  ai->speed = 0;
  const Vec2 me{0, -2};
  ai->transform().SetPosition(me);
  // Two enemies exactly as far on either side: the query's first listed one, whichever it is.
  for (Vec2 offset : {Vec2{1, 0}, Vec2{0, 1}, Vec2{0.6f, 0.8f}}) {
    // The box sits 0.2 above its point, but distance is taken from the point, so the tie holds.
    // The slanted offset also has length 1, as 0.36 + 0.64 = 1.
    GameObject* a = MakeEnemyBody(me + offset, {0.4f, 0.4f});
    GameObject* b = MakeEnemyBody(me - offset, {0.4f, 0.4f});
    GameObject* want = NearestByQuery(me, ai->radius, ai->layerEnemy);
    ASSERT_NE(want, nullptr);
    EXPECT_EQ(ai->GetNearestEnemy(), want);
    GameObject::Destroy(a);
    GameObject::Destroy(b);
    Step();
  }
  // More enemies in the circle than the query lists: the nearest of those it lists, which is not
  // always the nearest of all.
  std::mt19937 rng(5);
  // The farthest corner of this square is about 1.70 away, inside the radius of 2. All
  // kMaxNearbyEnemies + 8 bodies are therefore in reach and the query's list is full in every
  // scene.
  std::uniform_real_distribution<float> u(-1.2f, 1.2f);
  int cappedDiffers = 0;
  for (int scene = 0; scene < 40; ++scene) {
    SCOPED_TRACE(::testing::Message() << "crowded scene " << scene);
    std::vector<GameObject*> crowd;
    for (std::size_t i = 0; i < AIController::kMaxNearbyEnemies + 8; ++i)
      crowd.push_back(MakeEnemyBody(me + Vec2{u(rng), u(rng)}, {0.2f, 0.2f}));
    GameObject* want = NearestByQuery(me, ai->radius, ai->layerEnemy);
    EXPECT_EQ(ai->GetNearestEnemy(), want);
    GameObject* nearestOfAll = nullptr;
    float nearest = 0;
    // This query has no cap, so it finds the true nearest to compare with.
    for (auto* c : engine::physics::Physics2D::OverlapCircleAll(me, ai->radius, ai->layerEnemy)) {
      const float d = (c->transform().position() - me).Length();
      if (!nearestOfAll || d < nearest) {
        nearestOfAll = &c->gameObject();
        nearest = d;
      }
    }
    cappedDiffers += nearestOfAll != want ? 1 : 0;
    for (GameObject* obj : crowd) GameObject::Destroy(obj);
    Step();
  }
  // Without at least one such scene the test could not tell the capped choice from a plain search
  // for the nearest.
  EXPECT_GT(cappedDiffers, 0);
}

TEST_F(AllyTest, AnEnemyNearerByItsPointButOutOfReachGivesWayToOneInReach) {
  AIController* ai = MakeFreedAlly({0, -1});
  ai->isScare = true;
  ASSERT_NE(ai, nullptr);
  ai->speed = 0;
  const Vec2 me{0, -2};
  ai->transform().SetPosition(me);
  // Each enemy stands at `point` from the ally with its box centred at `box`. A box in a corner
  // of the circle's bounds is met by the broad phase but lies out of reach; the nearest points
  // often have such boxes, and boxes reach in from points beyond the radius.
  constexpr float kCorner = 1.75f;
  // Both are offsets from the ally. A 0.4 box centred at (1.75, 1.75) has its nearest corner at
  // (1.55, 1.55), about 2.19 away: outside the circle of 2, yet inside the square around it.
  struct Enemy {
    Vec2 point, box;
  };
  struct Case {
    const char* name;
    std::vector<Enemy> enemies;
    int want;  // index of the answer, -1 for none
  };
  // Reach is decided by the box and rank by the point. In the second case the points at 0.3 and
  // 0.6 drop out because their boxes miss, and 1.0 then beats 1.6. A point at 2.5 whose box
  // reaches in loses to one at 1.9, but wins when it is the only one in reach.
  const std::vector<Case> cases = {
      {"nearest out of reach", {{{0.5f, 0}, {kCorner, kCorner}}, {{-1.5f, 0}, {-1.5f, 0}}}, 1},
      {"two out of reach before two in",
       {{{0, 0.3f}, {-kCorner, kCorner}},
        {{0.6f, 0}, {kCorner, -kCorner}},
        {{1.6f, 0}, {1.6f, 0}},
        {{-1.0f, 0}, {-1.0f, 0}}},
       3},
      {"none in reach", {{{0.4f, 0}, {kCorner, kCorner}}, {{-0.7f, 0}, {-kCorner, -kCorner}}}, -1},
      {"equals out of reach, a farther one in",
       {{{1, 0}, {kCorner, kCorner}}, {{-1, 0}, {-kCorner, kCorner}}, {{0, 1.8f}, {0, 1.8f}}},
       2},
      {"a point beyond the radius, its box in", {{{-2.5f, 0}, {-0.9f, 0}}, {{1.9f, 0}, {1.9f, 0}}}, 1},
      {"only a point beyond the radius reaches in",
       {{{-2.5f, 0}, {-0.9f, 0}}, {{1.2f, 0}, {kCorner, -kCorner}}},
       0},
  };
  for (const Case& c : cases) {
    // Every creation order, so the broad phase meets them in different orders.
    std::vector<int> order(c.enemies.size());
    // next_permutation visits every order only when it starts from the sorted one. Three enemies
    // give 6 orders, four give 24.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    do {
      SCOPED_TRACE(::testing::Message() << c.name << ", first made " << order[0]);
      std::vector<GameObject*> made(c.enemies.size());
      for (int i : order) {
        const Enemy& e = c.enemies[static_cast<std::size_t>(i)];
        GameObject* obj = MakeEnemyBody(me + e.point, {0.4f, 0.4f});
        // Replaces the offset that MakeEnemyBody chose. For a point at (0.5, 0) and a box at
        // (1.75, 1.75) it is (1.25, 1.75).
        obj->GetComponent<engine::physics::BoxCollider2D>()->SetOffset(e.box - e.point);
        // Stored under its index in the case and not in creation order, so that want names the
        // same enemy in every permutation.
        made[static_cast<std::size_t>(i)] = obj;
      }
      // MakeEnemyBody synced with the old offset, so the physics world has to be told about the
      // new one.
      engine::physics::Physics2D::SyncTransforms();
      GameObject* want = c.want < 0 ? nullptr : made[static_cast<std::size_t>(c.want)];
      // The expected index is checked against the query as well, so a wrongly laid out case shows
      // up here and not as an error of the ally.
      EXPECT_EQ(NearestByQuery(me, ai->radius, ai->layerEnemy), want);
      EXPECT_EQ(ai->GetNearestEnemy(), want);
      for (GameObject* obj : made) GameObject::Destroy(obj);
      Step();
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

TEST_F(AllyTest, InNormalLevelsTheAllyShootsEnemiesAheadWithItsOwnWeakShots) {
  FillShotPool(12);
  AIController* ai = MakeFreedAlly({0, -1});
  manager->numberEnemySpawn = 1;
  hero->damage = 99;
  ai->SetFacingRight(true);
  MakeEnemyBody(ai->transform().position() + Vec2{5, 0}, {0.8f, 3.0f});
  // Keep the ally where the enemy is ahead of it.
  ai->speed = 0;
  int attacks = 0;
  bool sawRightwardShot = false;
  // Ninety frames are 1.5 seconds, shorter than the 3 second lifetime of the pooled shots, so none
  // runs out of time before the final count.
  for (int i = 0; i < 90; ++i) {
    Step();
    attacks += ai->currentState == static_cast<int>(AIState::Attack) ? 1 : 0;
    for (auto* b : GameObject::FindObjectsOfType<BulletGun1Controller>()) {
      // Marks the shot as not the hero's own.
      EXPECT_FALSE(b->isBulletPlayer);
      if (b->m_direction.x > 0) sawRightwardShot = true;
      EXPECT_FLOAT_EQ(std::fabs(b->m_direction.x), AIController::kBulletSpeed);
    }
  }
  EXPECT_GT(attacks, 0);
  EXPECT_TRUE(sawRightwardShot);
  EXPECT_GT(ShotsInFlight(), 0);
}

TEST_F(AllyTest, OutsideNormalLevelsTheAllyNeverShootsAndRunsWithoutItsGun) {
  for (FightMode mode : {FightMode::Defense, FightMode::Protect}) {
    SCOPED_TRACE(static_cast<int>(mode));
    SetMode(mode);
    // Shots are available in these modes too, so a count of zero cannot come from an empty pool.
    FillShotPool(4);
    AIController* ai = MakeFreedAlly({0, -1});
    StepSeconds(0.6f);  // in protect levels the first knock frees it
    ASSERT_TRUE(ai->isRecue);
    manager->numberEnemySpawn = 1;
    ai->SetFacingRight(true);
    GameObject* enemy = MakeEnemyBody(ai->transform().position() + Vec2{3, 0}, {0.8f, 3.0f});
    std::set<std::string> states;
    // Six seconds with an enemy ahead. Names from the normal mode must not turn up even once,
    // while Idle_NoGun is collected without being required.
    for (int i = 0; i < 60 * 6; ++i) {
      Step();
      for (const char* s : {"Run", "Run_Scare2", "Idle", "Idle_NoGun", "Attack_Stand"})
        if (StateIs(*ai, s)) states.insert(s);
    }
    EXPECT_EQ(ShotsInFlight(), 0);
    EXPECT_TRUE(states.count("Run_Scare2"));
    EXPECT_FALSE(states.count("Run"));
    EXPECT_FALSE(states.count("Idle"));
    EXPECT_FALSE(states.count("Attack_Stand"));
    GameObject::Destroy(enemy);
    GameObject::Destroy(&ai->gameObject());
    Step();
  }
}

TEST_F(AllyTest, EachStateShowsTheStateMachineStateOfTheFightMode) {
  struct Case {
    AIState state;
    bool normal;
    const char* name;
  };
  for (Case c : {Case{AIState::Attack, true, "Attack_Stand"}, Case{AIState::Attack, false, "Attack_Stand"},
                 Case{AIState::Run, true, "Run"}, Case{AIState::Run, false, "Run_Scare2"},
                 Case{AIState::Idle, true, "Idle"}, Case{AIState::Idle, false, "Idle_NoGun"}}) {
    EXPECT_STREQ(AIController::StateName(static_cast<int>(c.state), c.normal), c.name);
  }
  // A state without a name of its own and a number that is no state both give null, so a caller
  // must be ready for it.
  EXPECT_EQ(AIController::StateName(static_cast<int>(AIState::Hit), true), nullptr);
  EXPECT_EQ(AIController::StateName(42, true), nullptr);
}

TEST_F(AllyTest, TheAttackStateGoesBackToRunningOrIdlingWithinAFewFrames) {
  FillShotPool(12);
  AIController* ai = MakeFreedAlly({0, -1});
  manager->numberEnemySpawn = 1;
  // Only a request: the next frame takes it up and starts the animator state.
  ai->nextState = static_cast<int>(AIState::Attack);
  Step();
  ASSERT_TRUE(StateIs(*ai, "Attack_Stand"));
  int frames = 0;
  // The cap ends the loop when the ally never leaves the state, and the check below then fails
  // instead of the test hanging.
  while (ai->currentState == static_cast<int>(AIState::Attack) && frames < 60) {
    Step();
    ++frames;
  }
  EXPECT_LT(frames, 60);
  EXPECT_NE(ai->currentState, static_cast<int>(AIState::Attack));
}

// ---------------------------------------------------------------------------------------------
// Reactions to the hero

TEST_F(AllyTest, TheHerosFirstDeathScaresTheAllyAndTheReviveSetsItRunningAgain) {
  AIController* ai = MakeFreedAlly({2, -1});
  // Cleared first, as the blow would otherwise have no effect. One point above full health kills
  // at once.
  hero->isCannotTakeDmg = false;
  hero->TakeDmg(hero->maxHealth + 1);
  Step();
  EXPECT_TRUE(ai->isScare);
  // With the state machine off, nothing replaces the scare animation on track zero.
  EXPECT_FALSE(ai->m_animator->enabled());
  EXPECT_EQ(TrackZero(*ai), "Scare");
  const Vec2 frozen = ai->transform().position();
  StepSeconds(1);
  EXPECT_EQ(ai->transform().position(), frozen);

  hero->ReviveCharacter();
  Step();
  EXPECT_FALSE(ai->isScare);
  EXPECT_TRUE(ai->m_animator->enabled());
  // The request is there one frame after the revive. The animator gets a little longer to show it.
  EXPECT_EQ(ai->nextState, static_cast<int>(AIState::Run));
  StepSeconds(0.2f);
  EXPECT_TRUE(StateIs(*ai, "Run"));
}

TEST_F(AllyTest, FleeingTakesTheAllyTwentyUnitsLeftWhereItStaysFrozen) {
  AIController* ai = MakeFreedAlly({2, -1});
  const Vec2 start = ai->transform().position();
  ai->PlayerDead();
  Step();
  EXPECT_TRUE(ai->isScare);
  EXPECT_FALSE(ai->m_animator->enabled());
  EXPECT_FALSE(ai->IsFacingRight());
  EXPECT_EQ(TrackZero(*ai), "Run_NoGun");
  // Distance divided by speed is the time of the run; the extra 0.1 seconds carries it past the
  // end.
  StepSeconds(AIController::kFleeDistance / ai->speed + 0.1f);
  const Vec2 end = ai->transform().position();
  EXPECT_NEAR(end.x, start.x - AIController::kFleeDistance, 0.05f);
  EXPECT_NEAR(end.y, start.y, 1e-4f);
  StepSeconds(2);
  // Exact equality, since an ally that has finished fleeing must not drift at all.
  EXPECT_EQ(ai->transform().position(), end);
  EXPECT_EQ(TrackZero(*ai), "Run_NoGun");
}

TEST_F(AllyTest, TheHerosFinalDeathSendsTheAllyFleeing) {
  struct Case {
    bool declined;  // the revive offer was declined; otherwise the second death
  };
  for (Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.declined ? "declined" : "second death");
    AIController* ai = MakeFreedAlly({2, -1});
    const Vec2 start = ai->transform().position();
    if (c.declined) {
      hero->NotReviveCharacter();
    } else {
      // Describes a hero who was revived once already, so the next blow counts as the final death.
      hero->isDead = false;
      hero->isFirstDead = true;
      hero->isCannotTakeDmg = false;
      hero->TakeDmg(hero->maxHealth + 1);
    }
    Step();
    EXPECT_TRUE(ai->isScare);
    EXPECT_FALSE(ai->IsFacingRight());
    EXPECT_EQ(TrackZero(*ai), "Run_NoGun");
    // Running left at its own speed (the lose panel, 2 s on, stops the level's tweens).
    StepSeconds(1);
    // One second at its own speed covers that many units. The tolerance takes in the frame stepped
    // before.
    EXPECT_NEAR(ai->transform().position().x, start.x - ai->speed, 0.2f);
    EXPECT_NEAR(ai->transform().position().y, start.y, 1e-4f);
    // The death sequence and its tweens would otherwise run on into the next case.
    hero->StopAllCoroutines();
    engine::tween::TweenManager::Instance().KillAll();
    GameObject::Destroy(&ai->gameObject());
    Step();
  }
}

TEST_F(AllyTest, TheWinsSlowMotionMakesAlliesCheerExceptInProtectLevels) {
  for (FightMode mode : {FightMode::Normal, FightMode::Defense, FightMode::Protect}) {
    SCOPED_TRACE(static_cast<int>(mode));
    SetMode(mode);
    AIController* ai = MakeFreedAlly({2, -1});
    // In protect levels the ally is freed by a knock some frames later, so the flag is set by hand
    // and all three modes start alike.
    ai->isRecue = true;
    hero->DoSlowMotion();
    Step();
    const bool cheers = mode != FightMode::Protect;
    EXPECT_EQ(ai->isScare, cheers);
    EXPECT_EQ(TrackZero(*ai) == "Win", cheers);
    // The time scale is global, so slow motion would carry over into the next mode.
    engine::runtime::Time::SetTimeScale(1);
    hero->StopAllCoroutines();
    GameObject::Destroy(&ai->gameObject());
    Step();
  }
}

TEST_F(AllyTest, AnAllyGoneWithItsMapLeavesTheHerosList) {
  AIController* ai = MakeFreedAlly({2, -1});
  ASSERT_TRUE(InHeroList(ai));
  GameObject::Destroy(&ai->gameObject());
  // Destruction takes effect at the end of a frame, so the list is looked at only after one.
  Step();
  EXPECT_TRUE(hero->listObjectAI.empty());
  // A reaction sent afterwards reaches no one and breaks nothing.
  AIController::React(hero->listObjectAI, AIController::Reaction::Scare);
}

// ---------------------------------------------------------------------------------------------
// Protect levels

class ProtectTest : public AllyTest {
 protected:
  // The order matters: SetMode writes through manager and pooling, which the base set-up creates.
  void SetUp() override {
    AllyTest::SetUp();
    SetMode(FightMode::Protect);
  }
};

TEST_F(ProtectTest, TheAllyWaitsInTheOpenIsFreedByItsFirstKnockAndJoinsTheHeroAfterThreeSeconds) {
  CageRescueController* cage = MakeCage({4, -1});
  Step();
  AIController* ai = cage->aiController;
  EXPECT_FALSE(cage->transform().Find("Visual")->gameObject().activeSelf());
  EXPECT_FALSE(cage->objChatBox->activeSelf());
  EXPECT_FALSE(cage->collider1->enabled());
  EXPECT_FALSE(cage->collider2->enabled());
  EXPECT_FALSE(ai->isRecue);
  StepSeconds(0.6f);  // the knock of the first caged idle
  EXPECT_TRUE(ai->isRecue);
  EXPECT_FALSE(InHeroList(ai));
  // The three seconds count from the start and not from the knock: 0.6 + 2.3 is 2.9 seconds, just
  // too early, and the next 0.2 passes the mark.
  StepSeconds(2.3f);
  EXPECT_FALSE(InHeroList(ai));
  StepSeconds(0.2f);
  EXPECT_TRUE(InHeroList(ai));
  // Freed here, it faces the hero wherever the hero goes.
  hero->transform().SetPosition({ai->transform().position().x - 3, -1});
  Step();
  EXPECT_FALSE(ai->IsFacingRight());
  hero->transform().SetPosition({ai->transform().position().x + 3, -1});
  Step();
  EXPECT_TRUE(ai->IsFacingRight());
}

TEST_F(ProtectTest, AtTheWinEveryAllyWalksToTheGateAndTheFirstArrivalFinishesTheLevel) {
  std::vector<AIController*> allies;
  for (float x : {2.0f, 3.0f}) allies.push_back(MakeCage({x, -1})->aiController);
  // Just past the three second wait, so both allies are in the hero's list and can be sent.
  StepSeconds(3.2f);
  ASSERT_EQ(hero->listObjectAI.size(), 2u);
  GameObject* gate = GameObject::Create("Gate");
  gate->transform().SetPosition({10, -1});
  // The return value is the number of allies sent on their way.
  EXPECT_EQ(AIController::SendToGate(hero->listObjectAI, &gate->transform()), 2);
  // Each walks in a straight line at a quarter second a unit of distance.
  std::vector<float> arrival;
  for (AIController* ai : allies) {
    EXPECT_TRUE(ai->isWin);
    EXPECT_TRUE(ai->IsFacingRight());
    // Worked out from where each ally stands when sent. At a quarter second a unit, 8 units take 2
    // seconds.
    arrival.push_back((gate->transform().position() - ai->transform().position()).Length() *
                      AIController::kGateSecondsPerUnit);
  }
  // The allies may have moved while waiting, so the nearer one is determined and not assumed.
  const std::size_t first = arrival[0] <= arrival[1] ? 0 : 1;
  StepSeconds(arrival[first] - 0.1f);
  EXPECT_FALSE(manager->isWinProtect);
  EXPECT_TRUE(allies[first]->gameObject().activeSelf());
  // Together with the step before, this ends 0.05 seconds after the first arrival.
  StepSeconds(0.15f);
  // An arriving ally is switched off and not destroyed, so its final position can still be read
  // below.
  EXPECT_FALSE(allies[first]->gameObject().activeSelf());
  EXPECT_TRUE(manager->isWinProtect);
  EXPECT_NEAR(allies[first]->transform().position().x, 10, 1e-3f);
  StepSeconds(std::fabs(arrival[1] - arrival[0]) + 0.1f);
  EXPECT_FALSE(allies[1 - first]->gameObject().activeSelf());
  EXPECT_NEAR(allies[1 - first]->transform().position().x, 10, 1e-3f);
}

TEST_F(ProtectTest, AProtectWinWithNoAllyToWalkFinishesAtOnce) {
  manager->levelMapData = nullptr;
  ASSERT_TRUE(hero->listObjectAI.empty());
  // With nobody walking there is no arrival to finish the level, so the win has to do it within
  // this call.
  manager->ShowWin();
  EXPECT_TRUE(manager->isWinProtect);
}

TEST_F(ProtectTest, AProtectWinSendsTheAlliesToTheMapsGateRatherThanFinishing) {
  CageRescueController* cage = MakeCage({2, -1});
  StepSeconds(3.2f);
  ASSERT_EQ(hero->listObjectAI.size(), 1u);
  GameObject* map = GameObject::Create("Map");
  GameObject* gate = GameObject::Create("Gate", map);
  gate->transform().SetPosition({6, -1});
  manager->levelMapData = map->AddComponent<LevelMapData>();
  manager->levelMapData->trnGate = &gate->transform();
  // Taken before ShowWin, while the ally still stands at its starting point.
  const float seconds = (gate->transform().position() - cage->aiController->transform().position()).Length() *
                        AIController::kGateSecondsPerUnit;
  manager->ShowWin();
  EXPECT_FALSE(manager->isWinProtect);
  EXPECT_TRUE(cage->aiController->isWin);
  StepSeconds(seconds - 0.1f);
  EXPECT_FALSE(manager->isWinProtect);
  StepSeconds(0.15f);
  EXPECT_TRUE(manager->isWinProtect);
}

TEST_F(ProtectTest, AnAllyWithNoGateToWalkToLeavesAndFinishesTheLevel) {
  CageRescueController* cage = MakeCage({2, -1});
  StepSeconds(3.2f);
  // No frame runs afterwards: without a gate the ally is switched off and the level finished
  // inside the call.
  cage->aiController->GoToGate(nullptr);
  EXPECT_FALSE(cage->aiController->gameObject().activeSelf());
  EXPECT_TRUE(manager->isWinProtect);
}

}  // namespace
}  // namespace game::testing
