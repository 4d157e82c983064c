#pragma once
// Pooled 2D particles: a fixed pool of maxParticles, so emitting allocates nothing. Emission by
// rate and by timed bursts, gravity and drag, colour and size over each particle's life, drawn
// as billboards or stretched along their velocity (sparks, tracer streaks).

#include <algorithm>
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

  // Main
  float duration = 1;
  bool looping = true;
  bool playOnAwake = true;
  float startDelay = 0;
  MinMax startLifetime{1, 1};
  MinMax startSpeed{5, 5};
  MinMax startSize{0.2f, 0.2f};  // world units
  MinMax startRotation{0, 0};    // degrees
  runtime::Color startColor = runtime::Color::White();
  runtime::Color startColorMax = runtime::Color::White();  // each particle picks between the two
  float gravityModifier = 0;                               // times 9.81 units/s^2 downwards
  float drag = 0;                                          // fraction of speed lost per second
  bool simulateInWorldSpace = true;
  bool useUnscaledTime = false;
  int maxParticles = 100;

  // Emission
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;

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
  float lengthScale = 2;    // stretched: length in sizes
  float velocityScale = 0;  // stretched: extra length per unit of speed
  TextureRegion texture;    // invalid: the library's soft dot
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
  struct Particle {
    runtime::Vec2 position, velocity;
    float age, lifetime, size, rotation;
    runtime::Color color;
    // Cosine and sine of the billboard's screen turn, worked out at its first draw (NaN before):
    // the rotation never changes, so no frame after that needs them again.
    float turnCos, turnSin;
  };
  // Sizes the pool and the burst counters to the settings; the usual frame only compares.
  void EnsurePool() {
    if (maxParticles != pooledMax_ || burstsFired_.size() != bursts.size()) [[unlikely]]
      ResizePool();
  }
  size_t PoolCapacity() const { return static_cast<size_t>(std::clamp(maxParticles, 0, kMaxPool)); }
  void ResizePool();
  // The settings every particle of one emission reads, made safe once for the whole emission.
  struct Emission {
    float c = 1, s = 0;  // cosine and sine of the emitter's world rotation
    runtime::Affine2 toWorld;
    float radius = 0, halfAngle = 0;
    runtime::Vec2 box;
    float speed = 0, speedSpan = 0, life = 0, lifeSpan = 0, size = 0, sizeSpan = 0, rotation = 0,
          rotationSpan = 0;
  };
  // Fills count particles from p on.
  void Spawn(Particle* p, int count, const Emission& e);
  void EmitOverTime(float amount);
  void FireBursts(size_t from);
  void EndCycle(float length);
  void Move(float dt);
  runtime::Color ColorAt(float t) const;
  float SizeAt(float t) const;

  std::vector<Particle> particles_;
  std::vector<int> burstsFired_;
  int pooledMax_ = 0;  // the maxParticles the pool was last sized for
  int alive_ = 0;
  float time_ = 0, delayLeft_ = 0, emitCarry_ = 0;
  bool playing_ = false, emitting_ = false;
  runtime::Rng rng_;
  // World bounds of the particles as the last step that left some placed them, worked out on
  // demand: boundsCount_ particles with the settings of that step.
  void ResolveBounds() const;
  mutable runtime::Rect bounds_;
  mutable bool boundsPending_ = false;
  int boundsCount_ = 0;
  float boundsPerSpeed_ = 0, boundsLengthScale_ = 1;  // velocityScale and lengthScale then
};

}  // namespace engine::render
