/*
 * Snapshot walks a live world's bodies and fixtures into plain values, and Build creates
 * equivalent ones in another world. The copy holds no pointers into the source, so it stays usable
 * after that world steps on or is destroyed. Joints and existing contacts are not carried over, so
 * a built world finds its contacts afresh when stepped.
 */
#pragma once
// Copies the bodies of a running game's Box2D world so benchmarks can step the same bodies in a
// raw world of their own, beside the game's frame.

#include <box2d/box2d.h>

#include <vector>

namespace bench {

// One body of the game's world, as Box2D holds it.
struct FixtureSnap {
  // Tells which one of the three shapes below was filled; the other two keep their defaults.
  b2Shape::Type type;
  b2CircleShape circle;
  b2PolygonShape polygon;
  b2EdgeShape edge;
  bool sensor;
  b2Filter filter;
  float friction, restitution, density;
};
struct BodySnap {
  b2BodyType type;
  b2Vec2 position;
  float angle;
  b2Vec2 velocity;
  float angularVelocity;
  float gravityScale;
  bool bullet, fixedRotation, awake, enabled;
  std::vector<FixtureSnap> fixtures;
};
using WorldSnap = std::vector<BodySnap>;

inline WorldSnap Snapshot(b2World& world) {
  WorldSnap out;
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    // The values are matched to BodySnap's members by position, so a change in the order of either
    // must be made in both.
    BodySnap s{b->GetType(),
               b->GetPosition(),
               b->GetAngle(),
               b->GetLinearVelocity(),
               b->GetAngularVelocity(),
               b->GetGravityScale(),
               b->IsBullet(),
               b->IsFixedRotation(),
               b->IsAwake(),
               b->IsEnabled(),
               {}};
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      FixtureSnap fs{};
      fs.type = f->GetType();
      if (fs.type == b2Shape::e_circle) fs.circle = *static_cast<b2CircleShape*>(f->GetShape());
      if (fs.type == b2Shape::e_polygon) fs.polygon = *static_cast<b2PolygonShape*>(f->GetShape());
      if (fs.type == b2Shape::e_edge) fs.edge = *static_cast<b2EdgeShape*>(f->GetShape());
      fs.sensor = f->IsSensor();
      fs.filter = f->GetFilterData();
      fs.friction = f->GetFriction();
      fs.restitution = f->GetRestitution();
      fs.density = f->GetDensity();
      if (fs.type != b2Shape::e_chain) s.fixtures.push_back(fs);  // the game makes no chains
    }
    out.push_back(std::move(s));
  }
  return out;
}

// Counts a touching pair once when it begins and once when it parts, however many steps lie
// between. The world keeps only a pointer to its listener, so this object must stay alive while
// that world steps.
struct CountingListener final : b2ContactListener {
  long long begins = 0, ends = 0;
  void BeginContact(b2Contact*) override { ++begins; }
  void EndContact(b2Contact*) override { ++ends; }
};

inline void Build(b2World& world, const WorldSnap& snap) {
  for (const BodySnap& s : snap) {
    b2BodyDef def;
    def.type = s.type;
    def.position = s.position;
    def.angle = s.angle;
    def.linearVelocity = s.velocity;
    def.angularVelocity = s.angularVelocity;
    def.gravityScale = s.gravityScale;
    def.bullet = s.bullet;
    def.fixedRotation = s.fixedRotation;
    def.awake = s.awake;
    def.enabled = s.enabled;
    b2Body* body = world.CreateBody(&def);
    for (const FixtureSnap& f : s.fixtures) {
      b2FixtureDef fd;
      // Points into the snapshot only for the length of the call, as CreateFixture clones the
      // shape; one snapshot can therefore be built many times.
      fd.shape = f.type == b2Shape::e_circle    ? static_cast<const b2Shape*>(&f.circle)
                 : f.type == b2Shape::e_polygon ? static_cast<const b2Shape*>(&f.polygon)
                                                : static_cast<const b2Shape*>(&f.edge);
      fd.isSensor = f.sensor;
      fd.filter = f.filter;
      fd.friction = f.friction;
      fd.restitution = f.restitution;
      // Box2D works out a body's mass from its fixtures' densities, which is why no mass is stored
      // in BodySnap.
      fd.density = f.density;
      body->CreateFixture(&fd);
    }
  }
}

}  // namespace bench
