#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
  const int cap = static_cast<int>(PoolCapacity());
  pooledMax_ = maxParticles;
  if (capacity_ != cap) {
    if (boundsPending_) ResolveBounds();  // the particles it reads may go
    auto motion = std::make_unique<Motion[]>(static_cast<size_t>(cap));
    auto look = std::make_unique<Look[]>(static_cast<size_t>(cap));
    std::copy_n(motion_.get(), std::min(capacity_, cap), motion.get());
    std::copy_n(look_.get(), std::min(capacity_, cap), look.get());
    motion_ = std::move(motion);
    look_ = std::move(look);
    capacity_ = cap;
    alive_ = std::min(alive_, cap);
  }
  if (burstCount_ != bursts.size()) {
    burstCount_ = static_cast<uint32_t>(bursts.size());
    if (burstCount_ > kInlineBursts) firedMore_.resize(burstCount_);
    std::fill_n(Fired(), burstCount_, 0);
  }
}

void ParticleSystem::Play() {
  EnsurePool();
  if (playing_ && emitting_) return;
  playing_ = emitting_ = true;
  time_ = 0;
  emitCarry_ = 0;
  delayLeft_ = std::max(0.0f, Safe(startDelay, 0));
  std::fill_n(Fired(), burstCount_, 0);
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

void ParticleSystem::Spawn(int first, int count, const Emission& e) {
  // Read once for the batch: drawing numbers changes none of them.
  const EmitShape form = shape;
  const bool world = simulateInWorldSpace;
  const Color low = startColor, high = startColorMax;
  Motion* m = motion_.get() + first;
  Look* l = look_.get() + first;
  for (Motion* const end = m + count; m != end; ++m, ++l) {
    // All of a particle's draws first, in their order (angle or box, radius, speed, life, size,
    // rotation, colour), so a seeded stream gives the same particles.
    float shapeU = 0, radiusU = 0;
    if (form == EmitShape::Cone || form == EmitShape::Circle || form == EmitShape::Box) {
      shapeU = rng_.Value();
      radiusU = rng_.Value();
    }
    const float speedU = rng_.Value();
    const float lifeU = rng_.Value();
    const float sizeU = rng_.Value();
    const float rotationU = rng_.Value();
    const float colorU = rng_.Value();
    Vec2 offset, dir{0, 1};
    switch (form) {
      case EmitShape::Cone: {
        float a = (90.0f + (shapeU * 2 - 1) * e.halfAngle) * runtime::kDeg2Rad;
        dir = {std::cos(a), std::sin(a)};
        offset = dir * (e.radius * radiusU);
        break;
      }
      case EmitShape::Circle: {
        float a = shapeU * 2 * runtime::kPi;
        dir = {std::cos(a), std::sin(a)};
        offset = dir * (e.radius * std::sqrt(radiusU));
        break;
      }
      case EmitShape::Box: {
        offset = {(shapeU - 0.5f) * e.box.x, (radiusU - 0.5f) * e.box.y};
        break;
      }
    }
    Vec2 velocity = dir * (e.speed + e.speedSpan * speedU);
    if (world) {
      m->position = e.toWorld.Apply(offset);
      m->velocity = {e.c * velocity.x - e.s * velocity.y, e.s * velocity.x + e.c * velocity.y};
    } else {
      m->position = offset;
      m->velocity = velocity;
    }
    m->age = 0;
    m->lifetime = std::max(0.001f, e.life + e.lifeSpan * lifeU);
    l->size = std::max(0.0f, e.size + e.sizeSpan * sizeU);
    l->rotation = e.rotation + e.rotationSpan * rotationU;
    l->color = Color::Lerp(low, high, colorU);
    l->turnCos = NAN;
  }
}

void ParticleSystem::Emit(int count) {
  EnsurePool();
  const int cap = capacity_;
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
  const int n = std::min(count, cap - alive_);
  const int first = alive_;
  alive_ += n;
  Spawn(first, n, e);
  playing_ = true;
}

namespace {
// A rate that is not finite and positive emits nothing and adds nothing to the carry.
bool EmitsOverTime(float rate) {
  return rate > 0 && rate <= std::numeric_limits<float>::max();
}
float CycleLength(float duration) {
  return std::max(0.001f, Safe(duration, 1));
}
}  // namespace

void ParticleSystem::Simulate(float dt) {
  if (!emitting_ && !playing_ && alive_ == 0) return;  // idle: no step changes anything
  if (!std::isfinite(dt) || dt <= 0) return;
  if (!emitting_ && alive_ == 0) {
    // Nothing to emit or move; the pool is sized again when something next emits.
    playing_ = false;
    return;
  }
  // Most steps size nothing, emit nothing and end no cycle: the clock and the particles move and
  // nothing else changes. That is made sure of by reading alone, so any other step can still go
  // the whole way from the start, and this path calls nothing but the motion.
  if (maxParticles != pooledMax_ || burstCount_ != bursts.size()) [[unlikely]]
    return Advance(dt);
  float time = time_;
  if (emitting_) {
    if (delayLeft_ > 0 || EmitsOverTime(rateOverTime)) [[unlikely]]
      return Advance(dt);
    const ParticleBurst* bs = bursts.data();
    const int* fired = Fired();
    for (uint32_t b = 0; b < burstCount_; ++b) {
      if (fired[b] < std::clamp(bs[b].cycles, 1, 1000)) [[unlikely]]
        return Advance(dt);
    }
    time += dt;  // as Advance adds the step
    if (time >= CycleLength(duration)) [[unlikely]]
      return Advance(dt);
  }
  if (alive_ > 0 && boundsPending_ && NoneOutlive(dt)) [[unlikely]]
    return Advance(dt);
  time_ = time;
  if (alive_ > 0) Move(dt);
}

bool ParticleSystem::NoneOutlive(float dt) const {
  const Motion* p = motion_.get();
  const Motion* end = p + alive_;
  while (p != end && !(p->age + dt < p->lifetime)) ++p;
  return p == end;
}

void ParticleSystem::Advance(float dt) {
  EnsurePool();
  if (emitting_) {
    float step = dt;
    bool advance = true;  // dt is positive
    if (delayLeft_ > 0) {
      float used = std::min(delayLeft_, step);
      delayLeft_ -= used;
      step -= used;
      advance = step > 0;
    }
    if (advance) {
      const float length = CycleLength(duration);
      time_ += step;
      if (const float rate = rateOverTime; EmitsOverTime(rate)) EmitOverTime(rate * step);
      const ParticleBurst* bs = bursts.data();
      const int* fired = Fired();
      for (uint32_t b = 0; b < burstCount_; ++b) {
        if (fired[b] < std::clamp(bs[b].cycles, 1, 1000)) {
          FireBursts(b);
          break;
        }
      }
      if (time_ >= length) EndCycle(length);
    }
  }
  if (alive_ == 0) {
    // A one-shot waiting out its duration after its particles died: no motion, no bounds.
    if (!emitting_) playing_ = false;
    return;
  }
  // Bounds are worked out when drawing asks for them. Those of the last step that left particles
  // are kept when every particle dies, so they are worked out now, before this step moves what
  // they are made of, if none will live through it.
  if (boundsPending_ && NoneOutlive(dt)) ResolveBounds();
  Move(dt);
}

void ParticleSystem::EmitOverTime(float amount) {
  emitCarry_ += amount;
  int n = static_cast<int>(emitCarry_);
  emitCarry_ -= static_cast<float>(n);
  if (n > 0) Emit(n);
}

void ParticleSystem::FireBursts(size_t from) {
  // Emit changes neither the settings nor the counters' size, so both are read once.
  const ParticleBurst* bs = bursts.data();
  int* fired = Fired();
  for (size_t b = from, n = burstCount_; b < n; ++b) {
    const ParticleBurst& burst = bs[b];
    const int cycles = std::clamp(burst.cycles, 1, 1000);
    if (fired[b] >= cycles) continue;
    const float interval = std::max(0.0f, Safe(burst.interval, 0));
    const float at = Safe(burst.time, 0);
    const int count = std::clamp(burst.count, 0, kMaxPool);
    while (fired[b] < cycles && time_ >= at + fired[b] * interval) {
      Emit(count);
      ++fired[b];
    }
  }
}

void ParticleSystem::EndCycle(float length) {
  if (looping) {
    time_ = std::fmod(time_, length);
    std::fill_n(Fired(), burstCount_, 0);
  } else {
    emitting_ = false;
  }
}

void ParticleSystem::Move(float dt) {
  // Locals, so the particle writes below cannot make the compiler reload the settings.
  const float fall = kGravity * Safe(gravityModifier, 0) * dt;
  const float keep = std::max(0.0f, 1.0f - std::max(0.0f, Safe(drag, 0)) * dt);
  Motion* const ms = motion_.get();
  Look* const ls = look_.get();
  Motion* p = ms;
  Motion* end = ms + alive_;
  while (p != end) {
    const float age = p->age + dt;
    p->age = age;
    if (age >= p->lifetime) {
      *p = *--end;
      ls[p - ms] = ls[end - ms];
      continue;
    }
    const float vx = p->velocity.x * keep, vy = (p->velocity.y - fall) * keep;
    p->velocity = {vx, vy};
    p->position = {p->position.x + vx * dt, p->position.y + vy * dt};
    ++p;
  }
  const int alive = static_cast<int>(end - ms);
  alive_ = alive;
  if (alive > 0) {
    boundsPending_ = true;
    boundsCount_ = alive;
    boundsPerSpeed_ = velocityScale;  // made safe when the bounds are worked out
    boundsLengthScale_ = lengthScale;
  } else if (!emitting_) {
    playing_ = false;
  }
}

void ParticleSystem::ResolveBounds() const {
  boundsPending_ = false;
  const float perSpeed = std::max(0.0f, boundsPerSpeed_);
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY, biggest = 0;
  const Motion* ms = motion_.get();
  const Look* ls = look_.get();
  for (int i = 0; i < boundsCount_; ++i) {
    const Motion& p = ms[i];
    const float size = ls[i].size;
    minX = std::min(minX, p.position.x);
    maxX = std::max(maxX, p.position.x);
    minY = std::min(minY, p.position.y);
    maxY = std::max(maxY, p.position.y);
    if (perSpeed > 0) {
      biggest = std::max(biggest, size + p.velocity.Length() * perSpeed);
    } else if (p.velocity.SqrLength() < INFINITY) {
      biggest = std::max(biggest, size);  // size + 0; an infinite speed gave NaN, which max skips
    }
  }
  float pad = biggest * std::max(1.0f, Safe(boundsLengthScale_, 1));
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
    const Motion& p = motion_[static_cast<size_t>(i)];
    Look& look = look_[static_cast<size_t>(i)];
    float t = p.age / p.lifetime;
    Color c = look.color * ColorAt(t);
    float sizePx = look.size * SizeAt(t) * ppu;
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
      if (std::isnan(look.turnCos)) {
        // Screen y points down, so a counter-clockwise world angle turns the other way.
        float a = -look.rotation * runtime::kDeg2Rad;
        look.turnCos = std::cos(a);
        look.turnSin = std::sin(a);
      }
      along = Vec2{look.turnCos, look.turnSin} * (sizePx * 0.5f);
      across = Vec2{-look.turnSin, look.turnCos} * (sizePx * 0.5f);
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
