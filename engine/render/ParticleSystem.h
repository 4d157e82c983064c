#pragma once
// Pooled 2D particles: a fixed pool of maxParticles, so emitting allocates nothing. Emission by
// rate and by timed bursts, gravity and drag, colour and size over each particle's life, drawn
// as billboards or stretched along their velocity (sparks, tracer streaks).

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Drawable.h"
#include "engine/render/TextureRegion.h"
#include "engine/runtime/Random.h"

namespace engine::render {

struct MinMax {
  float min = 1, max = 1;
  template <class V>
  void Visit(V& v) {
    v("min", min);
    v("max", max);
  }
};

struct ParticleBurst {
  float time = 0;  // seconds into each cycle
  int count = 10;
  int cycles = 1;  // times it fires per cycle
  float interval = 0.05f;
  template <class V>
  void Visit(V& v) {
    v("time", time);
    v("count", count);
    v("cycles", cycles);
    v("interval", interval);
  }
};

struct ColorKey {
  float time = 0;  // 0..1 of the particle's life
  runtime::Color color = runtime::Color::White();
  template <class V>
  void Visit(V& v) {
    v("time", time);
    v("color", color);
  }
};

struct FloatKey {
  float time = 0;
  float value = 1;
  template <class V>
  void Visit(V& v) {
    v("time", time);
    v("value", value);
  }
};

class ParticleSystem : public Drawable {
 public:
  enum class EmitShape { Cone, Circle, Box };
  enum class RenderMode { Billboard, Stretched };
  static constexpr int kMaxPool = 10000;

  ParticleSystem();

  // Every step reads this and the state below: they come first and together, with the other
  // settings a step reads right after, so that a step touches few cache lines (most systems are
  // waiting out a cycle whose bursts have fired, or moving a few particles).
  bool useUnscaledTime = false;

 private:
  // A particle is kept in two parts, index for index: what every step reads and writes, and what
  // only spawning, drawing and bounds read, so that a step walks less than half the memory.
  struct Motion {
    runtime::Vec2 position, velocity;
    float age, lifetime;
  };
  struct Look {
    float size, rotation;
    runtime::Color color;
    // Cosine and sine of the billboard's screen turn, worked out at its first draw (NaN before):
    // the rotation never changes, so no frame after that needs them again.
    float turnCos, turnSin;
  };
  static constexpr uint32_t kInlineBursts = 4;  // counters held here; more go to firedMore_

  bool emitting_ = false, playing_ = false;
  mutable bool boundsPending_ = false;  // see ResolveBounds
  int alive_ = 0;
  int pooledMax_ = 0;  // the maxParticles the pool was last sized for
  float time_ = 0, delayLeft_ = 0;
  uint32_t burstCount_ = 0;                           // the bursts.size() the counters were sized for
  int firedInline_[kInlineBursts] = {};               // times each burst fired this cycle (see Fired)
  int boundsCount_ = 0;                               // see ResolveBounds
  std::unique_ptr<Motion[]> motion_;                  // capacity_ of them, alive_ first
  float boundsPerSpeed_ = 0, boundsLengthScale_ = 1;  // velocityScale and lengthScale then

 public:
  int maxParticles = 100;
  float duration = 1;
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  float gravityModifier = 0;  // times 9.81 units/s^2 downwards
  float drag = 0;             // fraction of speed lost per second
  float velocityScale = 0;    // stretched: extra length per unit of speed
  float lengthScale = 2;      // stretched: length in sizes

  // Main
  float startDelay = 0;
  bool looping = true;
  bool playOnAwake = true;
  bool simulateInWorldSpace = true;
  MinMax startLifetime{1, 1};
  MinMax startSpeed{5, 5};
  MinMax startSize{0.2f, 0.2f};  // world units
  MinMax startRotation{0, 0};    // degrees
  runtime::Color startColor = runtime::Color::White();
  runtime::Color startColorMax = runtime::Color::White();  // each particle picks between the two

  // Shape: cones point along the object's up axis.
  EmitShape shape = EmitShape::Cone;
  float shapeAngle = 25;  // half-angle of the cone, degrees
  float shapeRadius = 0;  // spawn distance from the centre (cone, circle)
  runtime::Vec2 boxSize{1, 1};

  // Over lifetime (empty: constant)
  std::vector<ColorKey> colorOverLifetime;
  std::vector<FloatKey> sizeOverLifetime;

  // Renderer
  RenderMode renderMode = RenderMode::Billboard;
  TextureRegion texture;  // invalid: the library's soft dot
  BlendMode blend = BlendMode::Alpha;

  void Play();
  // Stops emitting; live particles finish their lives unless clear is set.
  void Stop(bool clear = false);
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return alive_; }
  // Advances by dt seconds (Update does this with the frame time).
  void Simulate(float dt);
  // Seeds this system's own random stream (particles never disturb the game's sequence).
  void SetSeed(uint64_t seed) { rng_.Seed(seed); }

  template <class V>
  void Visit(V& v) {
    v("sortingLayer", sortingLayer);
    v("sortingOrder", sortingOrder);
    v("duration", duration);
    v("looping", looping);
    v("playOnAwake", playOnAwake);
    v("startDelay", startDelay);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startRotation", startRotation);
    v("startColor", startColor);
    v("startColorMax", startColorMax);
    v("gravityModifier", gravityModifier);
    v("drag", drag);
    v("simulateInWorldSpace", simulateInWorldSpace);
    v("useUnscaledTime", useUnscaledTime);
    v("maxParticles", maxParticles);
    v("rateOverTime", rateOverTime);
    v("bursts", bursts);
    v("shape", shape);
    v("shapeAngle", shapeAngle);
    v("shapeRadius", shapeRadius);
    v("boxSize", boxSize);
    v("colorOverLifetime", colorOverLifetime);
    v("sizeOverLifetime", sizeOverLifetime);
    v("renderMode", renderMode);
    v("lengthScale", lengthScale);
    v("velocityScale", velocityScale);
    v("blend", blend);
  }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  bool GetBounds(runtime::Rect& out) const override;
  void Draw(DrawContext& ctx) override;

 private:
  // Sizes the pool and the burst counters to the settings; the usual frame only compares.
  void EnsurePool() {
    if (maxParticles != pooledMax_ || burstCount_ != bursts.size()) [[unlikely]]
      ResizePool();
  }
  size_t PoolCapacity() const { return static_cast<size_t>(std::clamp(maxParticles, 0, kMaxPool)); }
  void ResizePool();
  int* Fired() { return burstCount_ > kInlineBursts ? firedMore_.data() : firedInline_; }
  const int* Fired() const { return burstCount_ > kInlineBursts ? firedMore_.data() : firedInline_; }
  // The settings every particle of one emission reads, made safe once for the whole emission.
  struct Emission {
    float c = 1, s = 0;  // cosine and sine of the emitter's world rotation
    runtime::Affine2 toWorld;
    float radius = 0, halfAngle = 0;
    runtime::Vec2 box;
    float speed = 0, speedSpan = 0, life = 0, lifeSpan = 0, size = 0, sizeSpan = 0, rotation = 0,
          rotationSpan = 0;
  };
  // The whole step, for Simulate to hand over to when a step does more than move the clock and
  // the particles.
  void Advance(float dt);
  bool NoneOutlive(float dt) const;  // no live particle lives through a step of dt
  // Fills count particles from index first on.
  void Spawn(int first, int count, const Emission& e);
  void EmitOverTime(float amount);
  void FireBursts(size_t from);
  void EndCycle(float length);
  void Move(float dt);
  runtime::Color ColorAt(float t) const;
  float SizeAt(float t) const;
  // World bounds of the particles as the last step that left some placed them, worked out on
  // demand (boundsPending_): boundsCount_ particles with the settings of that step.
  void ResolveBounds() const;

  // Colder state: read when emitting, drawing or resizing.
  int capacity_ = 0;              // motion_ and look_ hold this many
  std::unique_ptr<Look[]> look_;  // beside motion_
  float emitCarry_ = 0;
  std::vector<int> firedMore_;  // the counters when there are more than kInlineBursts bursts
  runtime::Rng rng_;
  mutable runtime::Rect bounds_;
};

}  // namespace engine::render
