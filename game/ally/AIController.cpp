/*
 * Drives a computer-controlled ally: waiting to be freed, roaming near the hero, shooting, and
 * acting out the hero's fate. The state logic only writes nextState; Update later passes it to
 * ApplyState, which plays the matching animator state, and that state's behaviour calls the next
 * piece of logic. Two flags gate this loop: until isRecue is set Update plays only caged idles,
 * and while isScare is set Update does nothing. The reactions also disable the animator and write
 * to the skeleton directly, and PlayerRevive hands control back.
 */
#include "game/ally/AIController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Event.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TrackEntry.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/io/Preferences.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "game/ally/AIState.h"
#include "game/core/FightMode.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/core/SoundManager.h"
#include "game/core/StaticValue.h"
#include "game/enemies/EnemyBase.h"
#include "game/hero/BulletBase.h"
#include "game/hero/Controller2D.h"
#include "game/hero/PlayerController.h"
#include "game/level/ObstacleBase.h"

namespace game {

using engine::runtime::GameObject;
using engine::runtime::Random;
using engine::runtime::Routine;
using engine::runtime::Time;
using engine::runtime::Vec2;
using engine::runtime::Vec3;

namespace {

constexpr const char* kBulletPool = "BulletGun1";

int FightModeNow() {
  // With no pool object the mode counts as Normal.
  return ObjectPooling::THIS ? ObjectPooling::THIS->fightMode : static_cast<int>(FightMode::Normal);
}

int ToInt(AIState s) {
  return static_cast<int>(s);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Wake and lifetime

void AIController::Awake() {
  if (!m_animator) m_animator = GetComponent<engine::anim::Animator>();
  if (!skeletonAnim) skeletonAnim = GetComponentInChildren<engine::anim::SkeletonAnimation>(true);
  // The skeleton may wake after this component: build it now so the listener and the
  // animator's clip lengths see the rig.
  if (skeletonAnim && !skeletonAnim->valid() && !skeletonAnim->skeletonDataAsset.empty())
    skeletonAnim->Initialize();
  // A skeleton that is still invalid is dropped, so the rest of the class only has to test the
  // pointer for null.
  if (skeletonAnim && !skeletonAnim->valid()) skeletonAnim = nullptr;
  if (skeletonAnim && m_animator) m_animator->SetSkeletonData(skeletonAnim->skeleton().dataPtr());
  if (!controller2D) controller2D = GetComponent<Controller2D>();
  // The mover's box would spend the hero's shots (they stop at any trigger they touch); the
  // mover's rays from the feet are all the ally needs to stay inside the map's walls.
  if (controller2D && controller2D->collider) controller2D->collider->SetEnabled(false);
  if (skeletonAnim) {
    eventListener_ = skeletonAnim->animationState().AddEventListener(
        [this](engine::anim::TrackEntry& entry, const engine::anim::Event& e) {
          HandleAnimationEvent(entry, e);
        });
  }
  // The wait starts at wake, not at the knock, so the ally joins the list after it whether or not
  // it has been freed.
  if (ProtectMode()) StartCoroutine(IEJoinHero());
}

void AIController::OnDestroy() {
  // The gate walk's completion callback captures this, so the tween has to end before the
  // component does.
  moveTween_.Kill();
  // The hero's list must never keep an ally the map took with it.
  if (PlayerController* hero = PlayerController::THIS) {
    auto& list = hero->listObjectAI;
    list.erase(std::remove(list.begin(), list.end(), &gameObject()), list.end());
  }
}

Routine AIController::IEJoinHero() {
  co_await engine::runtime::WaitForSeconds{kProtectJoinSeconds};
  JoinHeroList();
}

void AIController::JoinHeroList() {
  PlayerController* hero = PlayerController::THIS;
  if (!hero) return;
  auto& list = hero->listObjectAI;
  // The search keeps an ally that is already listed from being added twice, which would make every
  // reaction reach it twice.
  if (std::find(list.begin(), list.end(), &gameObject()) == list.end()) list.push_back(&gameObject());
  inHeroList_ = true;
}

void AIController::HandleAnimationEvent(engine::anim::TrackEntry&, const engine::anim::Event& e) {
  if (!e.data || e.name() != "Dap" || isRecue) return;
  if (ProtectMode()) {
    // No cage in protect levels: the first knock frees the ally.
    isRecue = true;
    // Update applies this on its next run, now that isRecue lets it get past the caged branch.
    nextState = ToInt(AIState::Run);
    return;
  }
  if (cageSkeleton && cageSkeleton->valid()) {
    auto& state = cageSkeleton->animationState();
    state.SetAnimation(0, "Hit", false);
    state.AddAnimation(0, "Hit", true, 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Every frame

void AIController::Update() {
  // The reaction that set isScare owns the skeleton and the movement, so neither facing nor state
  // may change here.
  if (isScare) return;
  const float dt = Time::deltaTime();
  if (!isRecue) {
    timeChangeStateCage += dt;
    if (timeChangeStateCage > 5) {
      // Restarting between 0 and 3 makes the next change come 2 to 5 seconds later, so caged
      // allies do not move in step.
      timeChangeStateCage = Random::Range(0.0f, 3.0f);
      if (m_animator) m_animator->Play(Random::Range(0, 100) < 50 ? "Idle_In_Cage1" : "Idle_In_Cage2");
    }
    return;
  }
  if (ProtectMode()) {
    if (!isWin) {
      if (PlayerController* hero = PlayerController::THIS) {
        const bool right = transform().position().x < hero->transform().position().x;
        if (right != IsFacingRight()) SetFacingRight(right);
      }
    }
  } else if (GameObject* enemy = GetNearestEnemy()) {
    const bool right = transform().position().x < enemy->transform().position().x;
    if (right != IsFacingRight()) SetFacingRight(right);
  }
  ApplyState();
}

// The order is the height in hundredths of a unit, negated: y -1.25 gives 125 and y 2 gives -200.
void AIController::LateUpdate() {
  // Lower on the screen is nearer the viewer: draw in front, like the hero.
  if (skeletonAnim)
    skeletonAnim->sortingOrder = static_cast<int>(std::lround(-transform().position().y * 100));
}

void AIController::ApplyState() {
  // Asking again for the current state does nothing, so a clip is not restarted by logic that
  // repeats its choice every frame.
  if (nextState == currentState) return;
  currentState = nextState;
  const char* name = StateName(currentState, NormalMode());
  if (name && m_animator) m_animator->Play(name);
}

const char* AIController::StateName(int state, bool normalMode) {
  switch (static_cast<AIState>(state)) {
    case AIState::Attack:
      return "Attack_Stand";
    case AIState::Run:
      return normalMode ? "Run" : "Run_Scare2";
    case AIState::Idle:
      return normalMode ? "Idle" : "Idle_NoGun";
    default:
      return nullptr;
  }
}

// ---------------------------------------------------------------------------------------------
// State logic

void AIController::UpdateRun() {
  if (isWin) return;
  const float dt = Time::deltaTime();
  timeChangePoint += dt;
  // Cleared while running, so the next idle waits its full second before the first roll.
  timeChangeStateIdle = 0;
  timeElapsed += dt;
  if (EnemiesAlive() != 0) {
    // The timer restarts between 0 and 0.7, so a new point is chosen every 0.3 to 1 second, or
    // sooner when MoveToSavePoint reports arrival by setting the timer to 1.
    if (timeChangePoint >= 1) {
      timeChangePoint = Random::Range(0.0f, 0.7f);
      savePoint = ChooseRunPoint();
    }
    MoveToSavePoint(dt);
    // EnemyInFront comes last because it asks the physics world; the cheap mode and delay tests
    // spare that query on most frames between shots.
    if (NormalMode() && timeElapsed >= delayTime && EnemyInFront()) {
      nextState = ToInt(AIState::Attack);
      timeElapsed = 0;
      FireShot();
    }
    return;
  }
  if (!IsFacingRight()) SetFacingRight(true);
  // With no enemies left a decision falls every 0.1 to 0.4 seconds: about one in five goes to
  // idle, the others pick a new point.
  if (timeChangePoint >= 0.4f) {
    if (Random::Range(0, 100) < 20) {
      nextState = ToInt(AIState::Idle);
      timeChangePoint = 0;
    } else {
      timeChangePoint = Random::Range(0.0f, 0.3f);
      savePoint = ChooseRunPoint();
    }
  }
  MoveToSavePoint(dt);
}

void AIController::UpdateIdle() {
  const float dt = Time::deltaTime();
  timeChangeStateIdle += dt;
  timeElapsed += dt;
  // The first roll comes after one second. About four in five lead to running; staying idle
  // restarts the timer between 0 and 0.5, so the next roll follows 0.5 to 1 second later.
  if (timeChangeStateIdle <= 1) return;
  if (Random::Range(0, 100) >= 20) {
    nextState = ToInt(AIState::Run);
  } else {
    nextState = ToInt(AIState::Idle);
    timeChangeStateIdle = Random::Range(0.0f, 0.5f);
  }
}

void AIController::UpdateAttack() {
  timeElapsed += Time::deltaTime();
  const int roll = Random::Range(0, 100);
  if (roll < 20) {
    nextState = ToInt(AIState::Idle);
  } else if (roll >= 70 && timeElapsed > delayTime && EnemiesAlive() > 0) {
    nextState = ToInt(AIState::Attack);
    FireShot();
  } else {
    nextState = ToInt(AIState::Run);
  }
}

void AIController::MoveToSavePoint(float dt) {
  const Vec2 to = savePoint.xy() - transform().position();
  const float distance = to.Length();
  if (distance <= kArrive) {
    // A value of 1 meets both timer thresholds in UpdateRun, so its next call decides afresh.
    // Returning here also keeps the division below away from a zero distance.
    timeChangePoint = 1;
    return;
  }
  // Dividing by the distance makes the step's length speed times dt: at speed 4 and dt 0.02 the
  // ally moves 0.08 units, however far the point is.
  const Vec2 step = to * (speed * dt / distance);
  if (controller2D) {
    controller2D->Move({step.x, step.y, 0});
  } else {
    transform().SetPosition(transform().position() + step);
  }
}

Vec3 AIController::ChooseRunPoint() const {
  PlayerController* hero = PlayerController::THIS;
  // Without a hero the ally roams around its own position.
  const Vec2 centre = hero ? hero->transform().position() : transform().position();
  // Two random factors are multiplied, so points gather near the centre and the offset does not
  // exceed kRunRadius.
  const Vec2 offset = Random::insideUnitCircle() * Random::Range(0.0f, kRunRadius);
  Vec3 point{centre + offset, 0};
  point.y = std::clamp(point.y, ObstacleBase::kMinWalkY, ObstacleBase::kMaxWalkY);
  return point;
}

namespace {

// The enemy shapes whose boxes the circle's box reaches, gathered in one walk of Box2D's broad
// phase: the same tree in the same order as Physics2D's overlap query, inlined, without the
// world's wrapper and a virtual call per candidate. The walk stops once more shapes pass the
// filter than the query keeps, since its capped list decides then.
struct EnemyCandidates {
  struct Candidate {
    const b2Fixture* fixture;
    GameObject* obj;
    float distance;
  };
  const b2BroadPhase* broadPhase = nullptr;
  Vec2 centre;
  uint32_t layerMask = 0;
  bool hitTriggers = true;
  int accepted = 0;  // shapes the query would have tested, each fixture counted
  int count = 0;     // of them, those with a collider
  std::array<Candidate, AIController::kMaxNearbyEnemies> list;

  // Box2D calls this for each proxy whose box meets the query box; returning true continues the
  // walk and false ends it.
  bool QueryCallback(int32 proxyId) {
    const b2Fixture* f = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId))->fixture;
    const engine::physics::PhysicsShape* s = engine::physics::PhysicsShape::FromFixture(f);
    if (!s || ((layerMask >> s->layer()) & 1u) == 0 || (!hitTriggers && s->isTrigger())) return true;
    // Counted before storing, so the 33rd accepted shape ends the walk before anything could be
    // written past the list's 32 entries. A shape without a collider still counts, though it is
    // not stored.
    if (++accepted > static_cast<int>(AIController::kMaxNearbyEnemies)) return false;
    auto* c = static_cast<engine::physics::Collider2D*>(s->owner());
    if (!c) return true;
    GameObject& obj = c->gameObject();
    list[static_cast<std::size_t>(count++)] = {f, &obj, (obj.transform().position() - centre).Length()};
    return true;
  }
};

bool Overlaps(const EnemyCandidates::Candidate& c, const b2CircleShape& circle, const b2Transform& pose) {
  // The broad phase compared only boxes; this tests the real shapes, each by its child 0.
  return b2TestOverlap(c.fixture->GetShape(), 0, &circle, 0, c.fixture->GetBody()->GetTransform(), pose);
}

}  // namespace

GameObject* AIController::GetNearestEnemy() const {
  const Vec2 me = transform().position();
  // A position that is not finite has no meaningful neighbours and must not reach the broad phase,
  // so the answer is none.
  if (!std::isfinite(me.x) || !std::isfinite(me.y)) return nullptr;
  // The query's own circle: its radius rule and an unturned pose at the point.
  b2CircleShape circle;
  // A radius of -2 acts as 2, while 0 or a non-finite value becomes 0.0001, so the circle never
  // has zero size.
  circle.m_radius = std::isfinite(radius) ? std::max(std::fabs(radius), 1e-4f) : 1e-4f;
  const b2Transform pose(b2Vec2(me.x, me.y), b2Rot(0.0f));
  b2AABB box;
  circle.ComputeAABB(&box, pose, 0);
  EnemyCandidates found;
  found.broadPhase = &engine::physics::PhysicsWorld::Instance().box2d().GetContactManager().m_broadPhase;
  found.centre = me;
  found.layerMask = static_cast<uint32_t>(layerEnemy);
  found.hitTriggers = engine::physics::Physics2D::queriesHitTriggers;
  // The walk finishes before this returns, with the candidates in found but not yet tested
  // exactly.
  found.broadPhase->Query(&found, box);
  // The query keeps only kMaxNearbyEnemies shapes; past that its answer depends on which it kept.
  if (found.accepted > static_cast<int>(kMaxNearbyEnemies)) return GetNearestEnemyByQuery();
  // The answer is the overlapping shape whose object is nearest, the first found among equals.
  // Trying the candidates nearest first (found order among equals) stops at the first that
  // overlaps, sparing the exact tests of farther ones; a distance that is not a number breaks that
  // order, so then they are tried in found order, each only when nearer than the best so far.
  std::array<std::uint8_t, kMaxNearbyEnemies> order{};
  const int n = found.count;
  bool ordered = true;
  for (int i = 0; i < n; ++i) {
    const float d = found.list[static_cast<std::size_t>(i)].distance;
    if (std::isnan(d)) {
      ordered = false;
      break;
    }
    // Insertion sort of indexes, leaving the list itself in found order. The strict comparison
    // keeps equals as found: distances 3, 1, 3 give the order 1, 0, 2.
    int j = i;
    for (; j > 0 && d < found.list[order[static_cast<std::size_t>(j - 1)]].distance; --j)
      order[static_cast<std::size_t>(j)] = order[static_cast<std::size_t>(j - 1)];
    order[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(i);
  }
  if (ordered) {
    for (int i = 0; i < n; ++i) {
      const auto& c = found.list[order[static_cast<std::size_t>(i)]];
      if (Overlaps(c, circle, pose)) return c.obj;
    }
    return nullptr;
  }
  GameObject* best = nullptr;
  float bestDistance = 0;
  for (int i = 0; i < n; ++i) {
    const auto& c = found.list[static_cast<std::size_t>(i)];
    // Written as a negated less-than so that a NaN distance cannot replace a best. A NaN that
    // becomes best first stays, since no later distance compares less than it.
    if (best && !(c.distance < bestDistance)) continue;
    if (!Overlaps(c, circle, pose)) continue;
    best = c.obj;
    bestDistance = c.distance;
  }
  return best;
}

GameObject* AIController::GetNearestEnemyByQuery() const {
  std::array<engine::physics::Collider2D*, kMaxNearbyEnemies> found{};
  const Vec2 me = transform().position();
  const int n = engine::physics::Physics2D::OverlapCircleNonAlloc(me, radius, found, layerEnemy);
  GameObject* best = nullptr;
  float bestDistance = 0;
  for (int i = 0; i < n; ++i) {
    engine::physics::Collider2D* c = found[static_cast<std::size_t>(i)];
    if (!c) continue;
    GameObject& obj = c->gameObject();
    const float d = (obj.transform().position() - me).Length();
    // Equal distances keep the first found, as the hero's search does.
    if (!best || d < bestDistance) {
      best = &obj;
      bestDistance = d;
    }
  }
  return best;
}

bool AIController::EnemyInFront() const {
  // The offset follows the facing; by default the box is centred 4 units ahead of the ally and
  // half a unit up.
  const Vec3 offset = IsFacingRight() ? boxCastRight : boxCastLeft;
  const Vec2 centre = transform().position() + offset.xy();
  return engine::physics::Physics2D::OverlapBox(centre, boxCastSize.xy(), 0, layerEnemy) != nullptr;
}

void AIController::FireShot() {
  // The sound and muzzle effect come before the pool lookup, so they play even when no bullet is
  // available.
  if (ObjectPooling::THIS && ObjectPooling::THIS->SoundManager && !gunBizon.empty())
    ObjectPooling::THIS->SoundManager->PlaySoundFX(gunBizon);
  if (parShoot) parShoot->Play();
  if (!ObjectPooling::THIS) return;
  GameObject* obj = ObjectPooling::THIS->GetPooledObject(kBulletPool);
  if (!obj) return;
  const Vec2 from = trnShootPoint ? trnShootPoint->position() : transform().position();
  engine::runtime::Transform& t = obj->transform();
  // A reused bullet may still carry the height tween of its last flight, which would pull it away
  // from the new muzzle position.
  engine::tween::TweenManager::Instance().Kill(&t);
  t.SetPosition(from);
  obj->SetActive(true);
  const Vec3 facing = IsFacingRight() ? Vec3{1, 0, 0} : Vec3{-1, 0, 0};
  // Not the hero's shot: it deals the ally's damage.
  if (auto* bullet = obj->GetComponent<BulletBase>()) bullet->Shoot(facing * kBulletSpeed, false);
  // From a muzzle at height 1 the shot drifts to a height between 0.8 and 1.2 while it flies.
  const float height = Random::Range(from.y - kBulletHeightSpread, from.y + kBulletHeightSpread);
  engine::tween::DOMoveY(t, height, kBulletHeightSeconds);
}

// ---------------------------------------------------------------------------------------------
// Freeing and the reactions to the hero

void AIController::Rescue() {
  isRecue = true;
  transform().SetParent(nullptr, true);
  nextState = ToInt(AIState::Run);
  // Joins at once, unlike the delayed join in protect levels; a repeated call adds no second
  // entry.
  JoinHeroList();
}

void AIController::ShowScare() {
  // A running animator would replace the clip set on the skeleton below, so it stays off until
  // PlayerRevive.
  if (m_animator) m_animator->SetEnabled(false);
  isScare = true;
  // Both fields are set so that the Run requested by PlayerRevive counts as a change and
  // ApplyState plays it.
  currentState = nextState = ToInt(AIState::Idle);
  PlayLoopOnSkeleton("Scare");
  PlayOwn(audioScare, false);
}

void AIController::PlayerRevive() {
  moveTween_.Kill();
  isScare = false;
  if (m_animator) m_animator->SetEnabled(true);
  nextState = ToInt(AIState::Run);
  // PlayerDead leaves currentState alone, so if it was already Run, ApplyState would see no
  // change; the run clip is therefore restored directly.
  PlayLoopOnSkeleton(NormalMode() ? "Run" : "Run_Scare2");
}

void AIController::PlayerDead() {
  if (m_animator) m_animator->SetEnabled(false);
  isScare = true;
  SetFacingRight(false);
  PlayLoopOnSkeleton("Run_NoGun");
  moveTween_.Kill();
  // Gives the flight the ally's own pace: 20 units at speed 4 take 5 seconds. A speed of zero or
  // less gives a duration of 0 instead of a division by zero.
  const float seconds = speed > 0 ? kFleeDistance / speed : 0;
  const Vec2 to = transform().position() - Vec2{kFleeDistance, 0};
  moveTween_ = engine::tween::DOMove(transform(), to, seconds).SetEase(engine::tween::Ease::Linear);
  PlayOwn(audioRun, false);
}

void AIController::GameWin() {
  PlayOwn(audioWin, false);
  if (m_animator) m_animator->SetEnabled(false);
  isScare = true;
  PlayLoopOnSkeleton("Win");
}

void AIController::GoToGate(Transform* trnPos) {
  isWin = true;
  // Lets Update past the caged branch even for an ally that was never knocked free, so the running
  // state is applied.
  isRecue = true;
  // Shown running on the way; the run logic itself stands still while isWin is set.
  nextState = ToInt(AIState::Run);
  // With no gate to walk to, the ally leaves at once and the level still finishes.
  if (!trnPos) {
    gameObject().SetActive(false);
    if (GameManager::THIS) GameManager::THIS->ShowWinProtect();
    return;
  }
  const Vec2 gate = trnPos->position();
  const Vec2 me = transform().position();
  SetFacingRight(me.x < gate.x);
  // A gate 8 units away takes 2 seconds, whatever the ally's speed.
  const float seconds = (gate - me).Length() * kGateSecondsPerUnit;
  moveTween_.Kill();
  moveTween_ = engine::tween::DOMove(transform(), gate, seconds)
                   .SetEase(engine::tween::Ease::Linear)
                   .OnComplete([this] {
                     gameObject().SetActive(false);
                     if (GameManager::THIS) GameManager::THIS->ShowWinProtect();
                   });
}

void AIController::React(const std::vector<GameObject*>& allies, Reaction reaction) {
  // A copy: a reaction never edits the list, but an ally may be destroyed with its map later.
  const std::vector<GameObject*> list = allies;
  for (GameObject* obj : list) {
    AIController* ai = obj ? obj->GetComponent<AIController>() : nullptr;
    // The order matters: ai is null whenever obj is, so IsDestroyed is called only on an existing
    // object.
    if (!ai || obj->IsDestroyed()) continue;
    switch (reaction) {
      case Reaction::Scare:
        ai->ShowScare();
        break;
      case Reaction::PlayerDead:
        ai->PlayerDead();
        break;
      case Reaction::PlayerRevive:
        ai->PlayerRevive();
        break;
      case Reaction::GameWin:
        ai->GameWin();
        break;
    }
  }
}

int AIController::SendToGate(const std::vector<GameObject*>& allies, Transform* gate) {
  const std::vector<GameObject*> list = allies;
  int sent = 0;
  for (GameObject* obj : list) {
    AIController* ai = obj ? obj->GetComponent<AIController>() : nullptr;
    // Inactive allies are passed over too, so the returned count covers only those given the order
    // to leave.
    if (!ai || obj->IsDestroyed() || !obj->activeInHierarchy()) continue;
    ai->GoToGate(gate);
    ++sent;
  }
  return sent;
}

// ---------------------------------------------------------------------------------------------
// Helpers

bool AIController::IsFacingRight() const {
  if (skeletonAnim) return skeletonAnim->skeleton().scaleX >= 0;
  return facingWithoutSkeleton_ >= 0;
}

void AIController::SetFacingRight(bool right) {
  // Recorded even when a skeleton exists, though IsFacingRight reads it only without one.
  facingWithoutSkeleton_ = right ? 1.0f : -1.0f;
  if (trnShootPoint) {
    Vec2 p = trnShootPoint->localPosition();
    // The muzzle is mirrored with the body: a local x of 0.5 becomes -0.5 facing left. Taking the
    // absolute value first makes repeated calls harmless.
    p.x = right ? std::fabs(p.x) : -std::fabs(p.x);
    if (p != trnShootPoint->localPosition()) trnShootPoint->SetLocalPosition(p);
  }
  if (!skeletonAnim) return;
  auto& s = skeletonAnim->skeleton();
  // Only the sign changes, so a skeleton scaled to 1.2 keeps its size and becomes -1.2 when facing
  // left.
  s.scaleX = right ? std::fabs(s.scaleX) : -std::fabs(s.scaleX);
}

void AIController::PlayLoopOnSkeleton(const char* animation) {
  if (!skeletonAnim) return;
  if (auto* entry = skeletonAnim->animationState().SetAnimation(0, animation, true)) entry->timeScale = 1;
}

void AIController::PlayOwn(const std::string& clip, bool loop) {
  if (clip.empty()) return;
  // Read at each play, with sound on when the setting is absent. With sound off the clip still
  // plays, at volume 0.
  const bool soundOn = engine::io::Preferences::GetInt(StaticValue::Sound, 1) != 0;
  audioSource.SetVolume(soundOn ? 1.0f : 0.0f);
  audioSource.SetLoop(loop);
  audioSource.SetClip(engine::audio::ClipLibrary::Get(clip));
  audioSource.Play();
}

bool AIController::NormalMode() const {
  return FightModeNow() == static_cast<int>(FightMode::Normal);
}

bool AIController::ProtectMode() const {
  return FightModeNow() == static_cast<int>(FightMode::Protect);
}

int AIController::EnemiesAlive() {
  // Without a game manager the count is 0, so UpdateRun takes its no-enemies branch and
  // UpdateAttack does not fire.
  return GameManager::THIS ? GameManager::THIS->numberEnemySpawn : 0;
}

}  // namespace game
