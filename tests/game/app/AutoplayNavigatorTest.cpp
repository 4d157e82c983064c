#include "game/app/AutoplayNavigator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {
namespace {

using Nav = AutoplayNavigator;
using Kind = Nav::EnemyKind;
using engine::runtime::Vec2;

// A street from x 0 to 40 with the hero in the middle, facing right.
struct Picture {
  Nav::Situation s;
  std::vector<Nav::Enemy> enemies;
  std::vector<Nav::Shot> shots;
  std::vector<Nav::Hazard> hazards;
  std::vector<Nav::Blocker> blockers;
  std::vector<Vec2> pickups;
  std::vector<Vec2> heroShots;

  Picture() {
    s.hero = {20, -1.5f};
    s.leftLimit = 0;
    s.rightLimit = 40;
    s.shotDamage = 20;
  }
  Nav::Enemy& Add(Kind kind, Vec2 feet, float health = 100) {
    enemies.push_back({feet, kind, 0, 1.6f, health});
    return enemies.back();
  }
  const Nav::Situation& Get() {
    s.enemies = enemies;
    s.shots = shots;
    s.hazards = hazards;
    s.blockers = blockers;
    s.pickups = pickups;
    s.heroShots = heroShots;
    return s;
  }
};

Nav::Command Once(Picture& p) {
  Nav nav;
  return nav.Decide(p.Get());
}

TEST(AutoplayNavigatorTest, WithNothingToFightWalksToTheGoalOrWaitsThere) {
  Picture p;
  p.s.hasGoal = true;
  p.s.goal = {30, -1.5f};
  Nav::Command c = Once(p);
  EXPECT_EQ(c.horizontal, 1.0f);
  EXPECT_FALSE(c.fire);

  p.s.chapterRunning = true;  // enemies are coming: the goal is where to wait
  p.s.goal = {20.1f, -1.5f};
  c = Once(p);
  EXPECT_EQ(c.horizontal, 0.0f);
  EXPECT_EQ(c.vertical, 0.0f);

  // A pickup near by comes first, and one beyond a closed gate is left.
  p.pickups = {{18, -0.5f}};
  c = Once(p);
  EXPECT_LT(c.horizontal, 0.0f);
  EXPECT_GT(c.vertical, 0.0f);
  p.s.leftLimit = 19;
  c = Once(p);
  EXPECT_EQ(c.horizontal, 0.0f);
  // So is one lying below the street's edge, out of the feet's reach: it would hold the hero
  // at the kerb for good.
  p.s.leftLimit = 0;
  p.s.hero = p.s.goal = {20, -3.9f};
  p.pickups = {{20.2f, -4.4f}};
  c = Once(p);
  EXPECT_EQ(c.horizontal, 0.0f);
  EXPECT_EQ(c.vertical, 0.0f);
  p.pickups = {{20.5f, -4.1f}};  // just over the edge, its trigger still reaches the feet
  c = Once(p);
  EXPECT_GT(c.horizontal, 0.0f);
}

TEST(AutoplayNavigatorTest, KeepsItsDistanceFromEachKindAndClosesInFromAfar) {
  struct Case {
    Kind kind;
    float dx;
    float horizontal;  // expected stick, hero facing the enemy
  };
  const Case cases[] = {
      {Kind::Brawler, 1.5f, -1},    // inside a swing's reach: back off
      {Kind::Brawler, -1.5f, 1},    // on the other side: back off the other way
      {Kind::Brawler, 4.5f, 0},     // at a good range: stand and shoot
      {Kind::Brawler, 9.0f, 1},     // too far: walk in
      {Kind::Gunner, 2.0f, -1},     //
      {Kind::Lobber, 2.0f, 0},      // it throws from near and far alike
      {Kind::Runner, 2.0f, 0},      // as fast as the hero: shoot, do not turn away
      {Kind::Runner, -10.0f, -1},   //
      {Kind::Boss, 5.0f, -1},       // within the spider's bite and volleys
      {Kind::MeleeBoss, 3.0f, -1},  // within the box monster's close blows
      {Kind::MeleeBoss, 5.0f, 0},   // just past them: stand and shoot
      {Kind::MeleeBoss, 8.0f, 1},   //
  };
  for (const Case& k : cases) {
    Picture p;
    p.s.facingRight = k.dx > 0;
    p.Add(k.kind, {20 + k.dx, -1.5f});
    Nav::Command c = Once(p);
    EXPECT_EQ(c.horizontal, k.horizontal) << "kind " << static_cast<int>(k.kind) << " at " << k.dx;
    EXPECT_TRUE(c.fire);
  }
}

TEST(AutoplayNavigatorTest, TurnsTowardsATargetBeyondTheAutoAimWithAHardlyMovingNudge) {
  Picture p;
  p.s.facingRight = false;
  p.Add(Kind::Brawler, {25, -1.5f});
  Nav::Command c = Once(p);
  EXPECT_GT(c.horizontal, 0.0f);
  EXPECT_LE(c.horizontal, 0.2f);
  EXPECT_TRUE(c.fire);
}

TEST(AutoplayNavigatorTest, LinesTheMuzzleUpWithTheTargetsBody) {
  struct Case {
    float bodyLow, bodyHigh;
    float feetDy;  // enemy feet above the hero's
    int sign;      // expected sign of the vertical stick
  };
  const Case cases[] = {
      {0, 1.6f, 0, 0},        // the muzzle (0.82 up) is on the body already
      {0, 1.6f, 1.2f, 1},     // above: go up
      {0, 1.6f, -1.2f, -1},   // below: go down
      {0, 0.9f, 0.0f, -1},    // a short body: the muzzle passes over it
      {0.4f, 2.2f, 0.0f, 0},  // a tall one, hit low
  };
  for (const Case& k : cases) {
    Picture p;
    Nav::Enemy& e = p.Add(Kind::Brawler, {25, -1.5f + k.feetDy});
    e.bodyLow = k.bodyLow;
    e.bodyHigh = k.bodyHigh;
    Nav::Command c = Once(p);
    int sign = c.vertical > 0 ? 1 : (c.vertical < 0 ? -1 : 0);
    EXPECT_EQ(sign, k.sign) << "body " << k.bodyLow << ".." << k.bodyHigh << " feet " << k.feetDy;
  }
}

TEST(AutoplayNavigatorTest, PrefersATargetNoPickupOrBodyStandsInFrontOf) {
  Picture p;
  p.Add(Kind::Brawler, {25, -1.5f});         // level with the hero
  p.Add(Kind::Brawler, {26, -1.5f + 1.5f});  // higher up, free
  EXPECT_EQ(Once(p).vertical, 0.0f) << "the level one first";
  p.blockers = {{23, -1.5f + 0.3f, -1.5f + 1.3f, false}};  // a falling body in the way
  EXPECT_GT(Once(p).vertical, 0.0f) << "the free one, up the street";
}

TEST(AutoplayNavigatorTest, WalksOverAPickupThatSpendsEveryShot) {
  Picture p;
  p.Add(Kind::Gunner, {26, -1.5f});
  p.blockers = {{22, -1.5f - 0.15f, -1.5f + 1.6f, true}};
  Nav::Command c = Once(p);
  EXPECT_GT(c.horizontal, 0.5f);
  EXPECT_TRUE(c.fire);
  // Not when it lies at the target's feet: a brawler there would swing at the hero.
  p.enemies.clear();
  p.Add(Kind::Brawler, {24, -1.5f});
  p.blockers = {{23, -1.5f - 0.15f, -1.5f + 1.6f, true}};
  EXPECT_EQ(Once(p).horizontal, 0.0f);
}

TEST(AutoplayNavigatorTest, LinesUpTheNextEnemyWhenTheShotsInFlightFinishTheFirst) {
  Picture p;
  p.Add(Kind::Brawler, {25, -1.5f}, 30);
  p.Add(Kind::Brawler, {26, 0.5f}, 100);
  EXPECT_EQ(Once(p).vertical, 0.0f);
  p.heroShots = {{22, -0.7f}, {23.5f, -0.6f}};  // 40 damage on its way to 30 health
  EXPECT_GT(Once(p).vertical, 0.0f);
}

TEST(AutoplayNavigatorTest, CorneredItStepsOffTheRowThenRunsPastToTheOpenSide) {
  Picture p;
  p.s.hero = {1.5f, -1.5f};
  p.s.leftLimit = 1;
  p.Add(Kind::Brawler, {3, -1.8f});
  Nav::Command c = Once(p);
  EXPECT_GT(c.vertical, 0.0f) << "away from the brawler's row";
  EXPECT_EQ(c.horizontal, 0.0f);
  p.enemies[0].feet.y = -3.0f;  // rows apart: pass it
  c = Once(p);
  EXPECT_EQ(c.horizontal, 1.0f);
}

TEST(AutoplayNavigatorTest, CorneredItKeepsRunningPastUntilTheEnemyIsBehindIt) {
  // Pressed against a closed gate by a boss standing still: the hero walked by the commands must
  // get past the boss's side, not dither at the edge of the room it needs to back off.
  struct Case {
    const char* what;
    Vec2 hero;
    Vec2 boss;
  } cases[] = {
      {"the boss on the hero's row", {1.9f, -2}, {4.5f, -2}},
      {"the boss below, the hero at the kerb", {1.9f, 0.9f}, {4.5f, -1}},
      {"just out of the corner", {2.05f, -2.5f}, {4.2f, -2.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture p;
    p.s.hero = c.hero;
    p.s.leftLimit = 1;
    p.s.heroSpeed = 4.5f;
    p.Add(Kind::Boss, c.boss, 5000);
    Nav nav;
    for (int frame = 0; frame < 240; ++frame) {
      const Nav::Command cmd = nav.Decide(p.Get());
      Vec2 next = p.s.hero + Vec2{cmd.horizontal, cmd.vertical} * (p.s.heroSpeed / 60.0f);
      next.x = std::clamp(next.x, p.s.leftLimit, p.s.rightLimit);
      next.y = std::clamp(next.y, p.s.bandBottom, p.s.bandTop);
      p.s.hero = next;
    }
    EXPECT_GT(p.s.hero.x, c.boss.x) << "ended at " << p.s.hero.x << ", " << p.s.hero.y;
  }
}

TEST(AutoplayNavigatorTest, AnEdgeTheHeroRunsIntoCountsAsTheEdgeOfTheStreet) {
  Picture p;
  p.s.hero = {1.5f, 0.2f};
  p.s.leftLimit = 1;
  p.Add(Kind::Brawler, {3, -0.2f});
  Nav nav;
  Nav::Command c = nav.Decide(p.Get());
  ASSERT_GT(c.vertical, 0.0f);
  // Pushing up moves the hero nowhere: there is a wall the picture does not show.
  for (int i = 0; i < Nav::kStuckFrames; ++i) c = nav.Decide(p.Get());
  c = nav.Decide(p.Get());
  EXPECT_EQ(c.horizontal, 1.0f) << "it runs past instead";
}

TEST(AutoplayNavigatorTest, DodgesAStraightShotInItsLaneAndIgnoresOneFlyingAway) {
  Picture p;
  p.Add(Kind::Gunner, {28, -1.5f});
  p.shots = {{{23, -1.5f + 0.8f}, {-7, 0}, false}};
  Nav::Command c = Once(p);
  EXPECT_NE(c.vertical, 0.0f);
  EXPECT_TRUE(c.fire);
  p.shots = {{{17, -1.5f + 0.8f}, {-7, 0}, false}};  // already past
  EXPECT_EQ(Once(p).vertical, 0.0f);
  p.shots = {{{23, -1.5f + 2.5f}, {-7, 0}, false}};  // another row
  EXPECT_EQ(Once(p).vertical, 0.0f);
}

TEST(AutoplayNavigatorTest, StepsOutOfAWarnedBlast) {
  Picture p;
  p.hazards = {{{19.5f, -1.5f}, 1.5f}};
  Nav::Command c = Once(p);
  EXPECT_GT(c.horizontal, 0.5f);
}

TEST(AutoplayNavigatorTest, AtAnEdgeOfTheStreetStepsOutOfABombsLandingAlongIt) {
  // A bomb coming down at the hero's feet: its danger reaches further in front (lower) than
  // behind, so the way out would be up or down, unless an edge is in the way.
  struct Case {
    const char* what;
    Vec2 hero;
    Vec2 centre;
    float wantHorizontal;  // sign of the stick along the street (0: any)
    float wantVertical;    // sign across it (0: none)
  } cases[] = {
      {"at the kerb, landing a little right", {20, 1.05f}, {20.3f, 0.55f}, -1, 0},
      {"at the bottom, landing a little left", {20, -3.95f}, {19.7f, -3.5f}, 1, 0},
      {"at the kerb, right under it: towards the roomier side", {30, 1.05f}, {30, 0.55f}, -1, 0},
      {"open street", {20, -1.5f}, {20, -2.0f}, 0, 1},
      {"against the left limit, landing on its left", {0.1f, -1.5f}, {-0.4f, -1.4f}, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture p;
    p.s.hero = c.hero;
    p.hazards = {{c.centre, 1.9f}};
    Nav::Command cmd = Once(p);
    if (c.wantHorizontal != 0) {
      EXPECT_EQ(cmd.horizontal > 0 ? 1 : -1, c.wantHorizontal);
      EXPECT_GT(std::fabs(cmd.horizontal), 0.9f);
    }
    if (c.wantVertical == 0) {
      EXPECT_EQ(cmd.vertical, 0.0f) << "not pushing into the edge";
    } else {
      EXPECT_EQ(cmd.vertical > 0 ? 1 : -1, c.wantVertical);
    }
  }
}

// A boss's volley: four marks, each put where the hero stands a quarter second after the last
// (a little off it) and struck 0.8 s after it shows, its time left read from its filling disc.
// The hero, walked by the commands, must be clear of each mark when it strikes, wherever it
// starts: in the open, at the kerb (the marks cannot follow it above their highest row, so
// going up is no way out), at the bottom, against a closed gate, in a corner.
TEST(AutoplayNavigatorTest, OutrunsAVolleyOfTimedMarksFromAnywhereInTheStreet) {
  constexpr float kDt = 1.0f / 60.0f;
  constexpr float kFall = 0.8f;
  constexpr float kMarkTop = 0.45f;  // the highest row the marks reach
  constexpr float kReach = 1.8f;     // of a mark's danger, around its centre
  const Vec2 kOff[] = {{0.3f, 0.2f}, {-0.4f, -0.3f}, {0.6f, -0.5f}, {-0.2f, 0.4f}};
  struct Case {
    const char* what;
    Vec2 start;
  } cases[] = {
      {"in the open", {20, -1.5f}},         {"at the kerb", {20, 1.05f}},
      {"at the bottom", {20, -3.95f}},      {"against the gate behind", {0.2f, -1.5f}},
      {"in the top corner", {0.2f, 1.05f}}, {"against the gate ahead", {39.8f, -2.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture p;
    p.s.hero = c.start;
    p.s.heroSpeed = 4.5f;
    p.Add(Kind::Boss, {c.start.x < 30 ? c.start.x + 7 : c.start.x - 7, -2}, 5000);
    struct Mark {
      Vec2 centre;
      float strikesAt;
    };
    std::vector<Mark> marks;
    Nav nav;
    int hits = 0;
    for (int frame = 0; frame < 150; ++frame) {
      const float now = static_cast<float>(frame) * kDt;
      const int shown = static_cast<int>(marks.size());
      if (shown < 4 && now >= 0.25f * static_cast<float>(shown)) {
        const Vec2 at{p.s.hero.x + kOff[shown].x, std::min(p.s.hero.y + kOff[shown].y, kMarkTop)};
        marks.push_back({{at.x, at.y - 0.7f}, now + kFall});
      }
      p.hazards.clear();
      for (const Mark& m : marks) {
        if (m.strikesAt > now) p.hazards.push_back({m.centre, kReach, m.strikesAt - now});
      }
      const Nav::Command cmd = nav.Decide(p.Get());
      Vec2 next = p.s.hero + Vec2{cmd.horizontal, cmd.vertical} * (p.s.heroSpeed * kDt);
      next.x = std::clamp(next.x, p.s.leftLimit, p.s.rightLimit);
      next.y = std::clamp(next.y, p.s.bandBottom, p.s.bandTop);
      p.s.hero = next;
      for (const Mark& m : marks) {
        if (m.strikesAt > now && m.strikesAt <= now + kDt && Vec2::Distance(p.s.hero, m.centre) < kReach)
          ++hits;
      }
    }
    EXPECT_EQ(marks.size(), 4u);
    EXPECT_EQ(hits, 0) << "ended at " << p.s.hero.x << ", " << p.s.hero.y;
  }
}

TEST(AutoplayNavigatorTest, ATimedMarkTheWalkAlreadyLeavesChangesNothing) {
  Picture p;
  p.s.hasGoal = true;
  p.s.goal = {35, -1.5f};
  const Nav::Command plain = Once(p);
  ASSERT_GT(plain.horizontal, 0.9f);
  p.hazards = {{{19.2f, -2.2f}, 1.8f, 0.7f}};  // behind the hero: the walk leaves it in time
  Nav::Command c = Once(p);
  EXPECT_EQ(c.horizontal, plain.horizontal);
  EXPECT_EQ(c.vertical, plain.vertical);
  p.hazards = {{{21.5f, -2.2f}, 1.8f, 0.7f}};  // ahead: the walk would stand in it as it strikes
  c = Once(p);
  EXPECT_LT(c.horizontal, 0.5f);
}

TEST(AutoplayNavigatorTest, DefendingItHoldsTheWallAndShootsTheNearestToIt) {
  Picture p;
  p.s.defense = true;
  p.s.hero = {1, -1.5f};
  p.Add(Kind::Brawler, {12, -1.5f});  // level with the hero, far off
  p.Add(Kind::Brawler, {4, 0.5f});    // higher, at the wall
  p.shots = {{{6, -1.5f + 0.8f}, {-7, 0}, false}};
  Nav::Command c = Once(p);
  EXPECT_EQ(c.horizontal, 0.0f);
  EXPECT_GT(c.vertical, 0.0f) << "lines up on the one at the wall, shot or not";
  EXPECT_TRUE(c.fire);
  p.enemies.clear();
  c = Once(p);
  EXPECT_FALSE(c.fire);
}

TEST(AutoplayNavigatorTest, WhenNothingGetsHurtForAWhileItWalksOffToOpenGround) {
  Picture p;
  p.s.hero = {20, -1.5f};
  p.Add(Kind::Runner, {20.4f, -1.5f});  // too near the muzzle to be hit
  p.Add(Kind::Runner, {23, -1.5f});
  Nav nav;
  Nav::Command c = nav.Decide(p.Get());
  EXPECT_EQ(c.horizontal, 0.0f);
  EXPECT_EQ(c.vertical, 0.0f);
  for (int i = 0; i < Nav::kStallFrames; ++i) c = nav.Decide(p.Get());
  EXPECT_GT(c.horizontal * c.horizontal + c.vertical * c.vertical, 0.5f);
  EXPECT_LT(c.horizontal, 0.0f) << "away from both";
}

}  // namespace
}  // namespace game
