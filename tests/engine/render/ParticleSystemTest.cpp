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

}  // namespace
}  // namespace engine::render
