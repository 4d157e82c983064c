#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/runtime/RuntimeFixture.h"

namespace engine::render {
namespace {

using runtime::GameObject;

class ParticleSystemTest : public runtime::testing::RuntimeFixture {
 protected:
  ParticleSystem* Make() {
    GameObject* obj = GameObject::Create("Sparks");
    ParticleSystem* ps = obj->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->Stop(true);
    return ps;
  }
  static void Run(ParticleSystem* ps, float seconds, float dt = 0.01f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) ps->Simulate(dt);
  }
};

TEST_F(ParticleSystemTest, RateAndLifetimeSetTheLiveCount) {
  ParticleSystem* ps = Make();
  ps->rateOverTime = 20;
  ps->startLifetime = {0.5f, 0.5f};
  ps->maxParticles = 1000;
  ps->Play();
  Run(ps, 0.25f);
  EXPECT_NEAR(ps->particleCount(), 5, 1);
  Run(ps, 1.75f);
  // Steady state: rate x lifetime.
  EXPECT_NEAR(ps->particleCount(), 10, 1);
  EXPECT_TRUE(ps->isPlaying());

  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());  // its particles are still alive
  Run(ps, 0.45f);
  EXPECT_GT(ps->particleCount(), 0);
  Run(ps, 0.1f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycleAndThePoolCaps) {
  ParticleSystem* ps = Make();
  ps->rateOverTime = 0;
  ps->duration = 1;
  ps->looping = true;
  ps->startLifetime = {5, 5};
  ps->bursts = {{0.0f, 10, 1, 0}, {0.5f, 4, 3, 0.1f}};
  ps->maxParticles = 100;
  ps->Play();
  Run(ps, 0.05f);
  EXPECT_EQ(ps->particleCount(), 10);
  Run(ps, 0.5f);  // t = 0.55: first of three 4-particle bursts
  EXPECT_EQ(ps->particleCount(), 14);
  Run(ps, 0.3f);  // t = 0.85: all three
  EXPECT_EQ(ps->particleCount(), 22);
  Run(ps, 0.2f);  // next cycle starts: the t = 0 burst again
  EXPECT_EQ(ps->particleCount(), 32);

  ps->maxParticles = 20;
  Run(ps, 0.01f);
  EXPECT_EQ(ps->particleCount(), 20);
  ps->Emit(50);
  EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(ParticleSystemTest, OneShotEndsAndCanBeReplayed) {
  ParticleSystem* ps = Make();
  ps->looping = false;
  ps->duration = 0.2f;
  ps->rateOverTime = 0;
  ps->startLifetime = {0.3f, 0.3f};
  ps->bursts = {{0, 6, 1, 0}};
  ps->Play();
  Run(ps, 0.25f);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_EQ(ps->particleCount(), 6);
  // Replaying while the last particles still fly starts a new cycle.
  ps->Play();
  Run(ps, 0.02f);
  EXPECT_EQ(ps->particleCount(), 12);
  Run(ps, 0.5f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, GravitySpeedAndDisableBehaveAsConfigured) {
  ParticleSystem* ps = Make();
  ps->rateOverTime = 0;
  ps->startLifetime = {10, 10};
  ps->startSpeed = {0, 0};
  ps->gravityModifier = 1;
  ps->Emit(1);
  Run(ps, 1.0f);
  runtime::Rect b;
  ASSERT_TRUE(ps->GetBounds(b));
  // Fell about g/2 in one second.
  EXPECT_NEAR(b.y + b.h / 2, -9.81f / 2, 0.2f);

  // A pooled effect that is switched off comes back with no particles; playOnAwake replays it.
  ps->playOnAwake = true;
  ps->gameObject().SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  ps->gameObject().SetActive(true);
  EXPECT_TRUE(ps->isPlaying());

  // Bad numbers do not poison the simulation.
  ps->rateOverTime = NAN;
  ps->startSpeed = {INFINITY, INFINITY};
  ps->duration = -1;
  Run(ps, 0.1f);
  ps->Simulate(NAN);
  ps->Simulate(-1);
}

TEST_F(ParticleSystemTest, EachEmissionStartsFromWhereTheEmitterIsThen) {
  ParticleSystem* ps = Make();
  ps->rateOverTime = 0;
  ps->startLifetime = {10, 10};
  ps->startSpeed = {0, 0};
  ps->startSize = {0, 0};
  ps->shapeAngle = 0;
  ps->Emit(1);
  ps->transform().SetPosition({10, 5});
  ps->Emit(1);
  ps->Simulate(0.01f);
  runtime::Rect b;
  ASSERT_TRUE(ps->GetBounds(b));
  EXPECT_EQ(b, (runtime::Rect{0, 0, 10, 5}));

  // Turned a quarter counter-clockwise, the cone's up axis points left.
  ps->Clear();
  ps->startSpeed = {5, 5};
  ps->transform().SetRotation(90);
  ps->Emit(1);
  ps->Simulate(0.1f);
  ASSERT_TRUE(ps->GetBounds(b));
  EXPECT_NEAR(b.x, 9.5f, 1e-4f);
  EXPECT_NEAR(b.y, 5, 1e-4f);
}

TEST_F(ParticleSystemTest, SettingsChangedWhileIdleApplyOnTheNextPlay) {
  ParticleSystem* ps = Make();
  ps->rateOverTime = 0;
  ps->looping = false;
  ps->duration = 0.1f;
  ps->startLifetime = {0.05f, 0.05f};
  ps->bursts = {{0, 3, 1, 0}};
  ps->Play();
  Run(ps, 0.2f);
  ASSERT_EQ(ps->particleCount(), 0);
  ASSERT_FALSE(ps->isPlaying());

  // Idle frames leave nothing behind that the next play could trip on.
  ps->maxParticles = 4;
  ps->bursts = {{0, 3, 1, 0}, {0.02f, 3, 1, 0}};
  Run(ps, 0.1f);
  EXPECT_FALSE(ps->isPlaying());
  ps->startLifetime = {1, 1};
  ps->Play();
  Run(ps, 0.01f);
  EXPECT_EQ(ps->particleCount(), 3);
  Run(ps, 0.02f);
  EXPECT_EQ(ps->particleCount(), 4);  // the second burst fired, capped by the smaller pool
}

TEST_F(ParticleSystemTest, UpdateFollowsScaledTime) {
  ParticleSystem* ps = Make();
  ps->rateOverTime = 60;
  ps->startLifetime = {10, 10};
  ps->Play();
  runtime::Time::SetTimeScale(0);
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_EQ(ps->particleCount(), 0);
  runtime::Time::SetTimeScale(1);
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_NEAR(ps->particleCount(), 30, 1);
  ps->useUnscaledTime = true;
  runtime::Time::SetTimeScale(0);
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_NEAR(ps->particleCount(), 60, 1);
  runtime::Time::SetTimeScale(1);
}

// Bounds are worked out when asked for. A system read after every step and a twin read only now
// and then must agree, whatever happened between: deaths, emissions, clears, settings, the pool.
TEST_F(ParticleSystemTest, BoundsReadLateAreTheBoundsOfTheirStep) {
  ParticleSystem* eager = Make();
  ParticleSystem* late = Make();
  for (ParticleSystem* ps : {eager, late}) {
    ps->SetSeed(7);
    ps->rateOverTime = 30;
    ps->startLifetime = {0.05f, 0.3f};
    ps->startSpeed = {1, 4};
    ps->startSize = {0.1f, 0.4f};
    ps->velocityScale = 0.2f;
    ps->maxParticles = 64;
    ps->Play();
  }
  runtime::Rect seen;
  auto both = [&](auto&& op) {
    op(eager);
    eager->GetBounds(seen);  // read at once, as drawing every frame does
    op(late);
  };
  auto expectSame = [&](const char* when) {
    runtime::Rect a, b;
    ASSERT_EQ(eager->GetBounds(a), late->GetBounds(b)) << when;
    EXPECT_EQ(a, b) << when;
    EXPECT_EQ(eager->particleCount(), late->particleCount()) << when;
  };
  for (int i = 0; i < 20; ++i) both([](ParticleSystem* ps) { ps->Simulate(0.02f); });
  expectSame("while emitting");
  for (int i = 0; i < 3; ++i) both([](ParticleSystem* ps) { ps->Simulate(0.02f); });
  both([](ParticleSystem* ps) {
    ps->velocityScale = 3;  // settings changed after a step apply from the next one
    ps->lengthScale = 2;
  });
  expectSame("settings changed after the step");
  both([](ParticleSystem* ps) { ps->Stop(false); });
  for (int i = 0; i < 30; ++i) both([](ParticleSystem* ps) { ps->Simulate(0.02f); });
  both([](ParticleSystem* ps) { ps->Emit(2); });  // every particle died, then two more came
  expectSame("emitted after every particle died");
  both([](ParticleSystem* ps) { ps->Simulate(0.02f); });
  both([](ParticleSystem* ps) {
    ps->Clear();
    ps->Emit(1);
  });
  expectSame("cleared and emitted");
  both([](ParticleSystem* ps) {
    ps->Play();
    ps->Simulate(0.1f);
    ps->maxParticles = 2;  // a smaller pool drops what the bounds were made of
    ps->Emit(1);
  });
  expectSame("pool shrunk");

  // Three still particles dying in one step: the step that removes them reorders the pool.
  both([](ParticleSystem* ps) {
    ps->Stop(true);
    ps->maxParticles = 8;
    ps->startSpeed = {0, 0};
    ps->startLifetime = {0.1f, 0.1f};
    for (float x : {-4.0f, 1.0f, 6.0f}) {
      ps->transform().SetPosition({x, 0});
      ps->Emit(1);
    }
  });
  both([](ParticleSystem* ps) { ps->Simulate(0.05f); });
  both([](ParticleSystem* ps) { ps->Simulate(0.06f); });  // all three die here
  both([](ParticleSystem* ps) {
    ps->transform().SetPosition({20, 0});
    ps->Emit(1);
  });
  expectSame("three died in one step, then one more came");
}

// A burst counter is only read again while its burst still has cycles left, so changes made
// after every burst of the cycle fired must still take effect as the counters say.
TEST_F(ParticleSystemTest, BurstsChangedAfterTheyAllFiredApplyAsTheirCountersSay) {
  struct Case {
    const char* what;
    void (*change)(ParticleSystem*);
    int soon, nextCycle;  // live particles 0.05 s after the change, and at t = 1.6
  };
  const Case cases[] = {
      {"unchanged", [](ParticleSystem*) {}, 5, 10},
      {"more cycles",
       [](ParticleSystem* ps) {
         ps->bursts[0].cycles = 3;
         ps->bursts[0].interval = 0.05f;
       },
       15, 30},
      {"a burst added resets the counters",
       [](ParticleSystem* ps) {
         ps->bursts.push_back({0.2f, 2, 1, 0});
       },
       12, 19},
      {"replaced by a later one",
       [](ParticleSystem* ps) {
         ps->bursts = {{0.5f, 7, 1, 0}};
       },
       5, 12},
      {"bigger count", [](ParticleSystem* ps) { ps->bursts[0].count = 9; }, 5, 14},
      {"restarted",
       [](ParticleSystem* ps) {
         ps->Stop();
         ps->Play();
       },
       5, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleSystem* ps = Make();
    ps->rateOverTime = 0;
    ps->duration = 1;
    ps->looping = true;
    ps->startLifetime = {10, 10};
    ps->maxParticles = 1000;
    ps->bursts = {{0.1f, 5, 1, 0}};
    ps->Play();
    Run(ps, 0.3f);
    ASSERT_EQ(ps->particleCount(), 5);
    c.change(ps);
    Run(ps, 0.05f);
    EXPECT_EQ(ps->particleCount(), c.soon);
    Run(ps, 1.25f);
    // The restarted system is 0.3 s behind the others but has fired twice more by now.
    EXPECT_EQ(ps->particleCount(), c.nextCycle);
  }
}

TEST_F(ParticleSystemTest, StartDelayHoldsTheCycleBack) {
  ParticleSystem* ps = Make();
  ps->rateOverTime = 0;
  ps->looping = false;
  ps->duration = 0.5f;
  ps->startLifetime = {10, 10};
  ps->startDelay = 0.2f;
  ps->bursts = {{0.05f, 5, 1, 0}};
  ps->Play();
  ps->Simulate(0.1f);
  ps->Simulate(0.1f);  // uses up the delay exactly: the cycle has not begun
  ps->Simulate(0.04f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isEmitting());
  ps->Simulate(0.02f);
  EXPECT_EQ(ps->particleCount(), 5);

  // A step longer than the delay left runs the cycle on by the rest of it.
  ps->Stop(true);
  ps->startDelay = 0.1f;
  ps->bursts = {{0.04f, 3, 1, 0}};
  ps->Play();
  ps->Simulate(0.15f);
  EXPECT_EQ(ps->particleCount(), 3);
}

// Twins with one seed must keep the same particles: equal counts and equal bounds.
void ExpectSameParticles(ParticleSystem* a, ParticleSystem* b) {
  runtime::Rect ra, rb;
  ASSERT_TRUE(a->GetBounds(ra));
  ASSERT_TRUE(b->GetBounds(rb));
  EXPECT_EQ(ra, rb);
  EXPECT_EQ(a->particleCount(), b->particleCount());
}

TEST_F(ParticleSystemTest, RatesThatAreNotFiniteAndPositiveEmitNothingAndLeaveNoCarry) {
  for (float bad : {NAN, INFINITY, -INFINITY, -5.0f, 0.0f}) {
    SCOPED_TRACE(bad);
    ParticleSystem* odd = Make();
    ParticleSystem* still = Make();
    for (ParticleSystem* ps : {odd, still}) {
      ps->SetSeed(3);
      ps->startLifetime = {10, 10};
      ps->startSpeed = {1, 3};
      ps->maxParticles = 1000;
      ps->rateOverTime = 0;
      ps->Play();
    }
    odd->rateOverTime = bad;
    Run(odd, 0.25f);
    Run(still, 0.25f);
    EXPECT_EQ(odd->particleCount(), 0);
    for (ParticleSystem* ps : {odd, still}) {
      ps->rateOverTime = 30;
      Run(ps, 0.25f);
    }
    EXPECT_GT(still->particleCount(), 0);
    ExpectSameParticles(odd, still);
  }
}

// One emission of n draws the same numbers in the same order as n emissions of one.
TEST_F(ParticleSystemTest, EmittingAtOnceOrOneByOneGivesTheSameParticles) {
  using Shape = ParticleSystem::EmitShape;
  for (Shape shape : {Shape::Cone, Shape::Circle, Shape::Box}) {
    SCOPED_TRACE(static_cast<int>(shape));
    ParticleSystem* batch = Make();
    ParticleSystem* single = Make();
    for (ParticleSystem* ps : {batch, single}) {
      ps->SetSeed(11);
      ps->shape = shape;
      ps->shapeAngle = 30;
      ps->shapeRadius = 0.5f;
      ps->boxSize = {2, 1};
      ps->startSpeed = {1, 4};
      ps->startLifetime = {1, 2};
      ps->startSize = {0.1f, 0.3f};
      ps->startRotation = {0, 90};
      ps->velocityScale = 0.5f;
      ps->transform().SetPosition({3, 2});
      ps->transform().SetRotation(30);
    }
    batch->Emit(6);
    for (int i = 0; i < 6; ++i) single->Emit(1);
    batch->Simulate(0.05f);
    single->Simulate(0.05f);
    ExpectSameParticles(batch, single);
    runtime::Rect b;
    ASSERT_TRUE(batch->GetBounds(b));
    EXPECT_GT(b.w * b.h, 0);  // the particles spread out, so a mix-up would show
  }
}

TEST_F(ParticleSystemTest, ThePoolFollowsEveryChangeOfMaxParticles) {
  ParticleSystem* ps = Make();
  ps->rateOverTime = 0;
  ps->startLifetime = {10, 10};
  struct Change {
    int maxParticles, emit, live;
  };
  const Change changes[] = {
      {3, 50, 3},
      {-3, 1, 0},  // no pool at all
      {5, 50, 5},
      {10001, 20000, ParticleSystem::kMaxPool},
      {20000, 0, ParticleSystem::kMaxPool},  // the same capacity: nothing dropped
      {4, 0, 4},
      {4, 2, 4},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.maxParticles);
    ps->maxParticles = c.maxParticles;
    if (c.emit > 0) ps->Emit(c.emit);
    ps->Simulate(0.01f);
    EXPECT_EQ(ps->particleCount(), c.live);
  }
}

// The renderer settings a step records for its bounds are made safe only when the bounds are
// worked out, and must come out as if they had been made safe at once.
TEST_F(ParticleSystemTest, BadStretchSettingsBoundLikeTheDefaults) {
  struct Case {
    float velocityScale, lengthScale;
  };
  for (Case c : {Case{-2, NAN}, Case{NAN, -INFINITY}, Case{0, 0.5f}}) {
    SCOPED_TRACE(c.velocityScale);
    ParticleSystem* odd = Make();
    ParticleSystem* plain = Make();
    for (ParticleSystem* ps : {odd, plain}) {
      ps->SetSeed(5);
      ps->startSpeed = {1, 4};
      ps->startSize = {0.2f, 0.5f};
      ps->Emit(4);
    }
    odd->velocityScale = c.velocityScale;
    odd->lengthScale = c.lengthScale;
    plain->velocityScale = 0;
    plain->lengthScale = 1;
    odd->Simulate(0.05f);
    plain->Simulate(0.05f);
    ExpectSameParticles(odd, plain);
  }
}

// A step that only moves the clock and the particles skips the emission pass. A twin whose extra
// burst (of nothing, never due) always leaves a burst to fire takes the whole pass every step, and
// must keep the same particles as the system through any change made while it waits.
TEST_F(ParticleSystemTest, ChangesMadeWhileWaitingApplyAsOnTheWholeStep) {
  struct Case {
    const char* what;
    void (*change)(ParticleSystem*);
  };
  const Case cases[] = {
      {"nothing", [](ParticleSystem*) {}},
      {"a rate", [](ParticleSystem* ps) { ps->rateOverTime = 40; }},
      {"a cycle already over", [](ParticleSystem* ps) { ps->duration = 0.3f; }},
      {"a cycle that is not finite", [](ParticleSystem* ps) { ps->duration = NAN; }},
      {"a one-shot ending soon",
       [](ParticleSystem* ps) {
         ps->looping = false;
         ps->duration = 0.5f;
       }},
      {"more cycles",
       [](ParticleSystem* ps) {
         ps->bursts[0].cycles = 4;
         ps->bursts[0].interval = 0.03f;
       }},
      {"a smaller pool", [](ParticleSystem* ps) { ps->maxParticles = 3; }},
      {"a bigger pool", [](ParticleSystem* ps) { ps->maxParticles = 80; }},
      {"stopped", [](ParticleSystem* ps) { ps->Stop(); }},
      {"stopped and cleared", [](ParticleSystem* ps) { ps->Stop(true); }},
      {"cleared", [](ParticleSystem* ps) { ps->Clear(); }},
      {"emitted", [](ParticleSystem* ps) { ps->Emit(3); }},
      {"played again after a delay",
       [](ParticleSystem* ps) {
         ps->startDelay = 0.1f;
         ps->Stop();
         ps->Play();
       }},
      {"pulled and slowed",
       [](ParticleSystem* ps) {
         ps->gravityModifier = 1;
         ps->drag = 0.5f;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleSystem* quick = Make();
    ParticleSystem* whole = Make();
    for (ParticleSystem* ps : {quick, whole}) {
      ps->SetSeed(9);
      ps->rateOverTime = 0;
      ps->duration = 1;
      ps->looping = true;
      ps->startLifetime = {0.4f, 0.9f};  // all alive while waiting, dying over the steps after
      ps->startSpeed = {1, 3};
      ps->maxParticles = 40;
      ps->bursts = {{0.05f, 6, 1, 0}};
      ps->Play();
    }
    whole->bursts.push_back({1e9f, 0, 1, 0});
    Run(quick, 0.4f);
    Run(whole, 0.4f);
    ASSERT_EQ(quick->particleCount(), 6);
    c.change(quick);
    c.change(whole);
    for (int i = 0; i < 150; ++i) {
      quick->Simulate(0.01f);
      whole->Simulate(0.01f);
      ASSERT_EQ(quick->isEmitting(), whole->isEmitting()) << "step " << i;
      ASSERT_EQ(quick->isPlaying(), whole->isPlaying()) << "step " << i;
      ASSERT_EQ(quick->particleCount(), whole->particleCount()) << "step " << i;
      runtime::Rect a, b;
      ASSERT_EQ(quick->GetBounds(a), whole->GetBounds(b)) << "step " << i;
      ASSERT_EQ(a, b) << "step " << i;
    }
  }
}

// The first few bursts keep their counters in the system and the rest on the heap; every burst
// fires its cycles at its times whichever holds it, and a list of another size starts its counters
// over.
TEST_F(ParticleSystemTest, EveryBurstFiresWhereverItsCounterIsKept) {
  auto firedBy = [](const std::vector<ParticleBurst>& bursts, float t) {
    int n = 0;
    for (const ParticleBurst& b : bursts) {
      for (int k = 0; k < b.cycles; ++k) {
        if (t >= b.time + static_cast<float>(k) * b.interval) n += b.count;
      }
    }
    return n;
  };
  for (int count : {1, 4, 5, 7}) {
    SCOPED_TRACE(count);
    ParticleSystem* ps = Make();
    ps->rateOverTime = 0;
    ps->duration = 1;
    ps->looping = false;
    ps->startLifetime = {10, 10};
    ps->maxParticles = 1000;
    for (int k = 0; k < count; ++k) {
      ps->bursts.push_back({0.1f * static_cast<float>(k) + 0.055f, k + 1, 2, 0.02f});
    }
    ps->Play();
    float t = 0;  // added up as the system adds its steps
    for (float until : {0.06f, 0.28f, 0.47f, 0.9f}) {
      for (; t < until; t += 0.01f) ps->Simulate(0.01f);
      EXPECT_EQ(ps->particleCount(), firedBy(ps->bursts, t)) << "t " << t;
    }
    // Down to the first two: those fire again at once where the list changed size.
    const int before = ps->particleCount();
    std::vector<ParticleBurst> kept(ps->bursts.begin(), ps->bursts.begin() + std::min(count, 2));
    const bool resized = kept.size() != ps->bursts.size();
    ps->bursts = kept;
    ps->Simulate(0.01f);
    EXPECT_EQ(ps->particleCount(), before + (resized ? firedBy(kept, t + 0.01f) : 0));
  }
}

}  // namespace
}  // namespace engine::render
