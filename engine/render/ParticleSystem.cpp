#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeLibrary.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"

namespace engine::render {

using runtime::Color;
using runtime::Vec2;

namespace {
constexpr float kGravity = 9.81f;
// Each system gets its own stream, in creation order, so runs with the same seed look the same.
uint64_t NextSeed() {
  static uint64_t counter = 0;
  return 0x9E3779B97F4A7C15ull * ++counter;
}
float Safe(float v, float fallback) {
  return std::isfinite(v) ? v : fallback;
}
// A range's low end and width; a particle's value is low + width * a uniform draw.
void Span(const MinMax& r, float& low, float& width) {
  float lo = Safe(r.min, 0), hi = Safe(r.max, lo);
  low = lo;
  width = hi - lo;
}
}  // namespace

ParticleSystem::ParticleSystem() : rng_(NextSeed()) {}

void ParticleSystem::ResizePool() {
  size_t cap = PoolCapacity();
  if (particles_.size() != cap) {
    if (boundsPending_) ResolveBounds();  // the particles it reads may go
    particles_.resize(cap);
    alive_ = std::min(alive_, static_cast<int>(cap));
  }
  if (burstsFired_.size() != bursts.size()) burstsFired_.assign(bursts.size(), 0);
}

void ParticleSystem::Play() {
  EnsurePool();
  if (playing_ && emitting_) return;
  playing_ = emitting_ = true;
  time_ = 0;
  emitCarry_ = 0;
  delayLeft_ = std::max(0.0f, Safe(startDelay, 0));
  std::fill(burstsFired_.begin(), burstsFired_.end(), 0);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) Clear();
  if (alive_ == 0) playing_ = false;
}

void ParticleSystem::Clear() {
  alive_ = 0;
  if (!emitting_) playing_ = false;
}

void ParticleSystem::Spawn(Particle& p, const Emission& e) {
  // The draws keep their order (angle or box, radius, speed, life, size, rotation, colour), so a
  // seeded stream gives the same particles.
  Vec2 offset, dir{0, 1};
  switch (shape) {
    case EmitShape::Cone: {
      float a = (90.0f + (rng_.Value() * 2 - 1) * e.halfAngle) * runtime::kDeg2Rad;
      dir = {std::cos(a), std::sin(a)};
      offset = dir * (e.radius * rng_.Value());
      break;
    }
    case EmitShape::Circle: {
      float a = rng_.Value() * 2 * runtime::kPi;
      dir = {std::cos(a), std::sin(a)};
      offset = dir * (e.radius * std::sqrt(rng_.Value()));
      break;
    }
    case EmitShape::Box: {
      offset = {(rng_.Value() - 0.5f) * e.box.x, (rng_.Value() - 0.5f) * e.box.y};
      break;
    }
  }
  Vec2 velocity = dir * (e.speed + e.speedSpan * rng_.Value());
  if (simulateInWorldSpace) {
    p.position = e.toWorld.Apply(offset);
    p.velocity = {e.c * velocity.x - e.s * velocity.y, e.s * velocity.x + e.c * velocity.y};
  } else {
    p.position = offset;
    p.velocity = velocity;
  }
  p.age = 0;
  p.lifetime = std::max(0.001f, e.life + e.lifeSpan * rng_.Value());
  p.size = std::max(0.0f, e.size + e.sizeSpan * rng_.Value());
  p.rotation = e.rotation + e.rotationSpan * rng_.Value();
  p.color = Color::Lerp(startColor, startColorMax, rng_.Value());
  p.turnCos = NAN;
}

void ParticleSystem::Emit(int count) {
  EnsurePool();
  int cap = static_cast<int>(particles_.size());
  if (count <= 0 || alive_ >= cap) {
    if (alive_ > 0) playing_ = true;
    return;
  }
  Emission e;
  if (simulateInWorldSpace) {
    // The emitter's world rotation and placement, once for the whole emission (as
    // Transform::TransformDirection and TransformPoint).
    const runtime::Transform& t = transform();
    float r = t.rotation() * runtime::kDeg2Rad;
    e.c = std::cos(r);
    e.s = std::sin(r);
    e.toWorld = t.localToWorld();
  }
  e.radius = std::max(0.0f, Safe(shapeRadius, 0));
  e.halfAngle = std::clamp(Safe(shapeAngle, 0), 0.0f, 180.0f);
  e.box = {Safe(boxSize.x, 0), Safe(boxSize.y, 0)};
  Span(startSpeed, e.speed, e.speedSpan);
  Span(startLifetime, e.life, e.lifeSpan);
  Span(startSize, e.size, e.sizeSpan);
  Span(startRotation, e.rotation, e.rotationSpan);
  if (boundsPending_ && alive_ < boundsCount_) ResolveBounds();  // spawns overwrite what it reads
  for (int i = 0; i < count && alive_ < cap; ++i) Spawn(particles_[static_cast<size_t>(alive_++)], e);
  playing_ = true;
}

void ParticleSystem::Simulate(float dt) {
  if (!std::isfinite(dt) || dt <= 0) return;
  if (!emitting_ && alive_ == 0) {
    // Nothing to emit or move; the pool is sized again when something next emits.
    playing_ = false;
    return;
  }
  EnsurePool();
  if (emitting_) {
    float step = dt;
    if (delayLeft_ > 0) {
      float used = std::min(delayLeft_, step);
      delayLeft_ -= used;
      step -= used;
    }
    if (step > 0) {
      float length = std::max(0.001f, Safe(duration, 1));
      time_ += step;
      float rate = std::max(0.0f, Safe(rateOverTime, 0));
      if (rate > 0) {  // a zero rate adds nothing to the carry, which stays below one
        emitCarry_ += rate * step;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        if (n > 0) Emit(n);
      }
      for (size_t b = 0; b < bursts.size(); ++b) {
        const ParticleBurst& burst = bursts[b];
        int cycles = std::clamp(burst.cycles, 1, 1000);
        if (burstsFired_[b] >= cycles) continue;
        float interval = std::max(0.0f, Safe(burst.interval, 0));
        while (burstsFired_[b] < cycles && time_ >= Safe(burst.time, 0) + burstsFired_[b] * interval) {
          Emit(std::clamp(burst.count, 0, kMaxPool));
          ++burstsFired_[b];
        }
      }
      if (time_ >= length) {
        if (looping) {
          time_ = std::fmod(time_, length);
          std::fill(burstsFired_.begin(), burstsFired_.end(), 0);
        } else {
          emitting_ = false;
        }
      }
    }
  }

  if (alive_ == 0) {
    // A one-shot waiting out its duration after its particles died: no motion, no bounds.
    if (!emitting_) playing_ = false;
    return;
  }
  // Locals, so the particle writes below cannot make the compiler reload the settings.
  const float fall = kGravity * Safe(gravityModifier, 0) * dt;
  const float keep = std::max(0.0f, 1.0f - std::max(0.0f, Safe(drag, 0)) * dt);
  Particle* ps = particles_.data();
  int alive = alive_;
  // Bounds are worked out when drawing asks for them. Those of the last step that left particles
  // are kept when every particle dies, so they are worked out now, before this step moves what
  // they are made of, if none will live through it.
  if (boundsPending_) {
    bool anyLives = false;
    for (int i = 0; i < alive && !anyLives; ++i) anyLives = ps[i].age + dt < ps[i].lifetime;
    if (!anyLives) ResolveBounds();
  }
  for (int i = 0; i < alive;) {
    Particle& p = ps[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = ps[--alive];
      continue;
    }
    p.velocity.y -= fall;
    p.velocity *= keep;
    p.position += p.velocity * dt;
    ++i;
  }
  alive_ = alive;
  if (alive_ > 0) {
    boundsPending_ = true;
    boundsCount_ = alive_;
    boundsPerSpeed_ = std::max(0.0f, velocityScale);
    boundsPadScale_ = std::max(1.0f, Safe(lengthScale, 1));
  }
  if (!emitting_ && alive_ == 0) playing_ = false;
}

void ParticleSystem::ResolveBounds() const {
  boundsPending_ = false;
  const float perSpeed = boundsPerSpeed_;
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY, biggest = 0;
  const Particle* ps = particles_.data();
  for (int i = 0; i < boundsCount_; ++i) {
    const Particle& p = ps[i];
    minX = std::min(minX, p.position.x);
    maxX = std::max(maxX, p.position.x);
    minY = std::min(minY, p.position.y);
    maxY = std::max(maxY, p.position.y);
    if (perSpeed > 0) {
      biggest = std::max(biggest, p.size + p.velocity.Length() * perSpeed);
    } else if (p.velocity.SqrLength() < INFINITY) {
      biggest = std::max(biggest, p.size);  // size + 0; an infinite speed gave NaN, which max skips
    }
  }
  float pad = biggest * boundsPadScale_;
  bounds_ = {minX - pad, minY - pad, maxX - minX + 2 * pad, maxY - minY + 2 * pad};
}

void ParticleSystem::OnEnable() {
  Drawable::OnEnable();
  if (playOnAwake) {
    emitting_ = false;
    Play();
  }
}

void ParticleSystem::OnDisable() {
  Drawable::OnDisable();
  // A pooled effect comes back clean.
  emitting_ = false;
  Clear();
}

void ParticleSystem::Update() {
  Simulate(useUnscaledTime ? runtime::Time::unscaledDeltaTime() : runtime::Time::deltaTime());
}

bool ParticleSystem::GetBounds(runtime::Rect& out) const {
  if (alive_ == 0) {
    out = {};
    return true;
  }
  if (!simulateInWorldSpace) return false;
  if (boundsPending_) ResolveBounds();
  out = bounds_;
  return true;
}

Color ParticleSystem::ColorAt(float t) const {
  const auto& k = colorOverLifetime;
  if (k.empty()) return Color::White();
  if (t <= k.front().time) return k.front().color;
  for (size_t i = 1; i < k.size(); ++i) {
    if (t <= k[i].time) {
      float span = k[i].time - k[i - 1].time;
      return Color::Lerp(k[i - 1].color, k[i].color, span > 0 ? (t - k[i - 1].time) / span : 1.0f);
    }
  }
  return k.back().color;
}

float ParticleSystem::SizeAt(float t) const {
  const auto& k = sizeOverLifetime;
  if (k.empty()) return 1;
  if (t <= k.front().time) return k.front().value;
  for (size_t i = 1; i < k.size(); ++i) {
    if (t <= k[i].time) {
      float span = k[i].time - k[i - 1].time;
      return runtime::Mathf::LerpUnclamped(k[i - 1].value, k[i].value,
                                           span > 0 ? (t - k[i - 1].time) / span : 1.0f);
    }
  }
  return k.back().value;
}

void ParticleSystem::Draw(DrawContext& ctx) {
  if (alive_ == 0) return;
  TextureRegion region =
      texture.valid() ? texture : RenderSystem::Instance().shapes().DefaultParticle().region;
  if (!region.valid()) return;
  runtime::Affine2 toWorld = simulateInWorldSpace ? runtime::Affine2{} : transform().localToWorld();
  runtime::Affine2 m = ctx.worldToScreen * toWorld;
  float ppu = ctx.view.pixelsPerUnit();
  SpriteBatch::Span span = ctx.batch.Allocate(Key(region.texture, blend), alive_ * 4, alive_ * 6);
  bool stretched = renderMode == RenderMode::Stretched;
  float length = std::max(0.0f, Safe(lengthScale, 1)), perSpeed = std::max(0.0f, Safe(velocityScale, 0));
  for (int i = 0; i < alive_; ++i) {
    Particle& p = particles_[static_cast<size_t>(i)];
    float t = p.age / p.lifetime;
    Color c = p.color * ColorAt(t);
    float sizePx = p.size * SizeAt(t) * ppu;
    Vec2 centre = m.Apply(p.position);
    Vec2 along, across;
    Vec2 vel = m.ApplyVector(p.velocity);
    float speed = vel.Length();
    if (stretched && speed > 1e-3f) {
      Vec2 d = vel / speed;
      float l = sizePx * length + speed * perSpeed;
      along = d * (l * 0.5f);
      across = Vec2{-d.y, d.x} * (sizePx * 0.5f);
    } else {
      if (std::isnan(p.turnCos)) {
        // Screen y points down, so a counter-clockwise world angle turns the other way.
        float a = -p.rotation * runtime::kDeg2Rad;
        p.turnCos = std::cos(a);
        p.turnSin = std::sin(a);
      }
      along = Vec2{p.turnCos, p.turnSin} * (sizePx * 0.5f);
      across = Vec2{-p.turnSin, p.turnCos} * (sizePx * 0.5f);
    }
    SDL_Color sc = ToSdlColor(c);
    Vec2 q[4] = {centre - along - across, centre + along - across, centre + along + across,
                 centre - along + across};
    SDL_Vertex* v = span.vertices + i * 4;
    v[0] = {{q[0].x, q[0].y}, sc, {region.u0, region.v0}};
    v[1] = {{q[1].x, q[1].y}, sc, {region.u1, region.v0}};
    v[2] = {{q[2].x, q[2].y}, sc, {region.u1, region.v1}};
    v[3] = {{q[3].x, q[3].y}, sc, {region.u0, region.v1}};
    int* idx = span.indices + i * 6;
    int b = i * 4;
    idx[0] = b;
    idx[1] = b + 1;
    idx[2] = b + 2;
    idx[3] = b;
    idx[4] = b + 2;
    idx[5] = b + 3;
  }
}

}  // namespace engine::render
