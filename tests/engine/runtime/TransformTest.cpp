/*
 * Checks how game object transforms behave in a hierarchy: composing world poses, converting world
 * writes back to local ones, reparenting, child order and version counting. Objects are built
 * through GameObject::Create, changed through their transform, and read back in local or world
 * space. The last two tests aim at remembered values: they walk a table of changes, each applied
 * on top of the ones before it, and compare the transform's results with a matrix or inverse
 * computed again from current state. Row order in those tables therefore matters, because a row
 * starts from the pose the previous rows left.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "RuntimeFixture.h"

namespace engine::runtime::testing {
namespace {

// The tolerance absorbs rounding from rotations: the cosine of 90 degrees, for instance, does not
// come out as exactly zero in floating point.
void ExpectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
}

TEST_F(RuntimeFixture, WorldPositionComposesParentRotationAndScale) {
  GameObject* p = GameObject::Create("p");
  p->transform().SetLocalPosition({10, 0});
  p->transform().SetLocalRotation(90);
  p->transform().SetLocalScale({2, 2});
  GameObject* c = GameObject::Create("c", p);
  c->transform().SetLocalPosition({1, 0});
  // Scale applies first, then rotation, then translation: (1, 0) doubles to (2, 0), turns 90
  // degrees to (0, 2), and moves by the parent's (10, 0) to (10, 2).
  ExpectNear(c->transform().position(), {10, 2});
  EXPECT_FLOAT_EQ(c->transform().rotation(), 90);
  c->transform().SetPosition({10, 4});
  // The world write is undone through the parent in reverse order: (10, 4) less (10, 0) is (0, 4),
  // turned back by 90 degrees is (4, 0), and halved is (2, 0).
  ExpectNear(c->transform().localPosition(), {2, 0});
  // Moving the parent moves the child and bumps its version.
  uint32_t v = c->transform().version();
  // Only the parent is written here, so the child's local (2, 0) stays and its world position
  // becomes (0, 4).
  p->transform().SetLocalPosition({0, 0});
  EXPECT_NE(c->transform().version(), v);
  ExpectNear(c->transform().position(), {0, 4});
}

// Writing the pose a transform already has changes nothing, so its version (and its children's,
// which physics reads to sync bodies) holds; any real change still moves both.
TEST_F(RuntimeFixture, RewritingTheSamePoseKeepsTheVersion) {
  GameObject* p = GameObject::Create("p");
  GameObject* c = GameObject::Create("c", p);
  p->transform().SetLocalPosition({1, 2});
  p->transform().SetLocalRotation(30);
  p->transform().SetLocalScale({2, 2});
  // Each row pairs a write that repeats the current value with one that alters it. The lambdas
  // capture nothing, which lets them convert to plain function pointers.
  struct Write {
    const char* what;
    void (*same)(Transform&);
    void (*changed)(Transform&);
  };
  // Rows run in order on one object, so each "same" write must match what is stored when its turn
  // comes. The position row leaves (1, 3) behind, which is harmless because the rotation and scale
  // rows repeat only their own setup values.
  const Write writes[] = {
      {"position",
       [](Transform& t) {
         t.SetLocalPosition({1, 2});
       },
       [](Transform& t) {
         t.SetLocalPosition({1, 3});
       }},
      {"rotation", [](Transform& t) { t.SetLocalRotation(30); },
       [](Transform& t) { t.SetLocalRotation(31); }},
      {"scale",
       [](Transform& t) {
         t.SetLocalScale({2, 2});
       },
       [](Transform& t) {
         // Only the sign of y differs from the stored (2, 2), so a comparison of magnitudes would
         // miss this change.
         t.SetLocalScale({2, -2});
       }},
      {"world position", [](Transform& t) { t.SetPosition(t.position()); },
       [](Transform& t) {
         t.SetPosition(t.position() + Vec2{0.5f, 0});
       }},
  };
  for (const Write& w : writes) {
    // Both versions are read again for each row, since the previous row's real change has already
    // moved them.
    uint32_t pv = p->transform().version(), cv = c->transform().version();
    w.same(p->transform());
    EXPECT_EQ(p->transform().version(), pv) << w.what;
    EXPECT_EQ(c->transform().version(), cv) << w.what;
    w.changed(p->transform());
    EXPECT_NE(p->transform().version(), pv) << w.what;
    EXPECT_NE(c->transform().version(), cv) << w.what;
  }
}

TEST_F(RuntimeFixture, ReparentKeepsWorldOrLocalPose) {
  GameObject* a = GameObject::Create("a");
  a->transform().SetLocalPosition({5, 5});
  a->transform().SetLocalScale({-1, 1});
  GameObject* b = GameObject::Create("b");
  b->transform().SetLocalPosition({1, 2});
  b->transform().SetParent(&a->transform(), true);
  ExpectNear(b->transform().position(), {1, 2});
  // The parent's mirrored x shows in the result: x is (1 - 5) / -1 = 4 and y is 2 - 5 = -3.
  ExpectNear(b->transform().localPosition(), {4, -3});
  EXPECT_EQ(a->transform().GetChild(0), &b->transform());
  GameObject* d = GameObject::Create("d");
  d->transform().SetLocalPosition({1, 0});
  d->transform().SetParent(&a->transform(), false);
  // With false the local (1, 0) is kept and the world position moves instead: the mirrored x gives
  // 5 - 1 = 4, and y is 5.
  ExpectNear(d->transform().position(), {4, 5});
  // Leaving out the second argument keeps the world pose, so the object stays at (4, 5) when it
  // becomes a root.
  d->transform().SetParent(nullptr);
  ExpectNear(d->transform().position(), {4, 5});
  EXPECT_EQ(d->scene(), &SceneManager::GetActiveScene());
  // A parent cannot become its own descendant's child.
  a->transform().SetParent(&b->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST_F(RuntimeFixture, ChildOrderIsKeptAndAddressable) {
  GameObject* p = GameObject::Create("p");
  GameObject* c0 = GameObject::Create("0", p);
  GameObject* c1 = GameObject::Create("1", p);
  GameObject* c2 = GameObject::Create("2", p);
  EXPECT_EQ(p->transform().childCount(), 3);
  EXPECT_EQ(c1->transform().GetSiblingIndex(), 1);
  // The others keep their relative order behind the moved child, giving c2, c0, c1. Index 3 is
  // then one past the end and yields null.
  c2->transform().SetAsFirstSibling();
  EXPECT_EQ(p->transform().GetChild(0), &c2->transform());
  EXPECT_EQ(p->transform().GetChild(1), &c0->transform());
  EXPECT_EQ(p->transform().GetChild(3), nullptr);
  GameObject::Destroy(c0);
  // The child list is checked only after a step has followed the Destroy call. The gap closes, so
  // c1 slides from index 2 to 1.
  Step();
  EXPECT_EQ(p->transform().childCount(), 2);
  EXPECT_EQ(p->transform().GetChild(1), &c1->transform());
}

TEST_F(RuntimeFixture, ReparentUnderInactiveParentDisables) {
  GameObject* off = GameObject::Create("off");
  off->SetActive(false);
  GameObject* c = GameObject::Create("c");
  c->AddComponent<Recorder>(&j, "c");
  // Drops whatever was logged while the component was being added, so the comparison below sees
  // only what the reparenting caused.
  j.Clear();
  c->transform().SetParent(&off->transform());
  EXPECT_EQ(j.lines, (std::vector<std::string>{"c.OnDisable"}));
  EXPECT_FALSE(c->activeInHierarchy());
}

TEST_F(RuntimeFixture, NonFiniteValuesAreIgnored) {
  GameObject* a = GameObject::Create("a");
  a->transform().SetLocalPosition({1, 1});
  // One bad component rejects the whole write: y stays 1 although the 0 offered for it is finite.
  a->transform().SetLocalPosition({std::nanf(""), 0});
  ExpectNear(a->transform().localPosition(), {1, 1});
}

}  // namespace
}  // namespace engine::runtime::testing

namespace engine::runtime::testing {
namespace {

// Bitwise equality: a remembered inverse must give exactly what inverting afresh gives.
bool Same(Vec2 a, Vec2 b) {
  return a == b;
}

TEST_F(RuntimeFixture, PlacingUnderAParentInvertsItsCurrentMatrixAfterEveryChange) {
  GameObject* grand = GameObject::Create("g");
  GameObject* par = GameObject::Create("p", grand);
  GameObject* c = GameObject::Create("c", par);
  GameObject* other = GameObject::Create("other");
  other->transform().SetLocalRotation(-20);
  other->transform().SetLocalScale({0.5f, 3});
  par->transform().SetLocalRotation(30);
  par->transform().SetLocalScale({2, 1.5f});
  struct Case {
    const char* what;
    void (*change)(GameObject& g, GameObject& p, GameObject& other);
  };
  // The first row changes nothing and covers the initial state. Later rows alter the parent, an
  // ancestor, or which ancestors there are, and each of these must make an inverse remembered for
  // the parent out of date.
  const Case cases[] = {
      {"nothing", [](GameObject&, GameObject&, GameObject&) {}},
      {"parent moved",
       [](GameObject&, GameObject& p, GameObject&) {
         p.transform().SetLocalPosition({3, -1});
       }},
      {"parent turned", [](GameObject&, GameObject& p, GameObject&) { p.transform().SetLocalRotation(75); }},
      {"parent scaled",
       [](GameObject&, GameObject& p, GameObject&) {
         p.transform().SetLocalScale({0.25f, 4});
       }},
      {"grandparent moved",
       [](GameObject& g, GameObject&, GameObject&) {
         g.transform().SetLocalPosition({-7, 2});
       }},
      {"grandparent turned",
       [](GameObject& g, GameObject&, GameObject&) { g.transform().SetLocalRotation(-45); }},
      {"parent placed by world position",
       [](GameObject&, GameObject& p, GameObject&) {
         p.transform().SetPosition({1.5f, 9});
       }},
      {"parent moved under another object",
       [](GameObject&, GameObject& p, GameObject& o) { p.transform().SetParent(&o.transform(), false); }},
      {"that object moved",
       [](GameObject&, GameObject&, GameObject& o) {
         // At this point the parent hangs under this object, so the change has to reach it through
         // its new ancestor and not through the grandparent it started with.
         o.transform().SetLocalPosition({4, 4});
       }},
      {"parent back to a root",
       [](GameObject&, GameObject& p, GameObject&) { p.transform().SetParent(nullptr); }},
  };
  Vec2 target{5, 6};
  for (const Case& k : cases) {
    k.change(*grand, *par, *other);
    // The target moves for every row, starting at (5.75, 5.5), so a local position left over from
    // an earlier row cannot pass as the new answer.
    target = target + Vec2{0.75f, -0.5f};
    // Twice: the second placement reads the remembered inverse.
    for (int twice = 0; twice < 2; ++twice) {
      c->transform().SetPosition(target);
      // The expected value comes from the parent's current world matrix, inverted again on each
      // pass, so it does not rely on any inverse the transform has kept.
      const Vec2 fresh = par->transform().localToWorld().Inverse().Apply(target);
      EXPECT_TRUE(Same(c->transform().localPosition(), fresh)) << k.what;
      EXPECT_TRUE(Same(par->transform().InverseTransformPoint(target), fresh)) << k.what;
      // This check needs a tolerance, unlike the two above, because going through the inverse and
      // back through the matrix rounds twice.
      ExpectNear(c->transform().position(), target);
    }
  }
}

// The world matrix worked out afresh from the local poses up the chain, angles through cos and sin.
Affine2 FreshWorld(const Transform& t) {
  const Affine2 local = Affine2::TRS(t.localPosition(), t.localRotation(), t.localScale());
  // The parent's matrix stands on the left, so a point passes through its own local pose first and
  // then outward to the root, where the recursion stops.
  return t.parent() ? FreshWorld(*t.parent()) * local : local;
}

// Comparing bit patterns is stricter than comparing floats: 0 and -0 count as different, and NaNs
// with identical bits count as equal.
bool SameBits(const Affine2& a, const Affine2& b) {
  const float x[] = {a.a, a.b, a.c, a.d, a.tx, a.ty};
  const float y[] = {b.a, b.b, b.c, b.d, b.tx, b.ty};
  for (int i = 0; i < 6; ++i) {
    if (std::bit_cast<uint32_t>(x[i]) != std::bit_cast<uint32_t>(y[i])) return false;
  }
  return true;
}

TEST_F(RuntimeFixture, WorldMatrixFollowsEveryWayAnAngleIsWritten) {
  // Each transform keeps the cosine and sine of its angle; every path that writes an angle must
  // leave a matrix bitwise equal to one worked out from the angles themselves.
  GameObject* grand = GameObject::Create("g");
  GameObject* par = GameObject::Create("p", grand);
  GameObject* c = GameObject::Create("c", par);
  GameObject* other = GameObject::Create("other");
  other->transform().SetLocalRotation(-33);
  other->transform().SetLocalScale({0.5f, 2});
  par->transform().SetLocalScale({1.5f, 0.75f});
  // The offset from the parent makes the parent's angle show up in the child's translation as well
  // as in its rotation terms.
  c->transform().SetLocalPosition({2, 1});
  struct Case {
    const char* what;
    void (*change)(Transform& g, Transform& p, Transform& t, Transform& other);
  };
  // Some rows depend on their predecessor: "same angle written again" repeats the 10 degrees just
  // set, and the NaN row must leave the parent's 123.5 in place along with its cosine and sine.
  // The large angle is twenty full turns plus 1.25 degrees.
  const Case cases[] = {
      {"child turned", [](Transform&, Transform&, Transform& t, Transform&) { t.SetLocalRotation(30); }},
      {"child turned back to zero",
       [](Transform&, Transform&, Transform& t, Transform&) { t.SetLocalRotation(0); }},
      {"parent turned", [](Transform&, Transform& p, Transform&, Transform&) { p.SetLocalRotation(123.5f); }},
      {"grandparent turned",
       [](Transform& g, Transform&, Transform&, Transform&) { g.SetLocalRotation(-270); }},
      {"child given a world angle",
       [](Transform&, Transform&, Transform& t, Transform&) { t.SetRotation(10); }},
      {"same angle written again",
       [](Transform&, Transform&, Transform& t, Transform&) { t.SetRotation(10); }},
      {"angle not finite",
       [](Transform&, Transform& p, Transform&, Transform&) { p.SetLocalRotation(std::nanf("")); }},
      {"child moved under another, keeping its world pose",
       [](Transform&, Transform&, Transform& t, Transform& o) { t.SetParent(&o, true); }},
      {"child back under its parent, keeping its local pose",
       [](Transform&, Transform& p, Transform& t, Transform&) { t.SetParent(&p, false); }},
      {"parent made a root, keeping its world pose",
       [](Transform&, Transform& p, Transform&, Transform&) { p.SetParent(nullptr, true); }},
      {"parent under another, keeping its world pose",
       [](Transform&, Transform& p, Transform&, Transform& o) { p.SetParent(&o, true); }},
      {"a large angle",
       [](Transform&, Transform&, Transform& t, Transform&) { t.SetLocalRotation(7201.25f); }},
      {"moved only",
       [](Transform&, Transform&, Transform& t, Transform&) {
         t.SetLocalPosition({-3, 4});
       }},
  };
  for (const Case& k : cases) {
    k.change(grand->transform(), par->transform(), c->transform(), other->transform());
    // All four objects are checked after each row, because a change to one must also reach
    // whatever hangs below it and leave the rest consistent.
    for (GameObject* o : {grand, par, c, other}) {
      EXPECT_TRUE(SameBits(o->transform().localToWorld(), FreshWorld(o->transform())))
          << k.what << ": " << o->name();
    }
  }
}

}  // namespace
}  // namespace engine::runtime::testing
