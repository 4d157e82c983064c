#include "game/app/AutoplayNavigator.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::runtime::Mathf::Clamp;

namespace {
constexpr float kAlignDeadBand = 0.08f;
constexpr float kAlignGain = 2.5f;
constexpr float kTurnNudge = 0.1f;      // enough stick to turn the hero, hardly a step
constexpr float kRetreatRoom = 1.0f;    // closer than this to a limit, the hero is cornered
constexpr float kSlipClearance = 1.2f;  // rows apart at which the hero can pass an enemy
constexpr float kEdgeMargin = 0.3f;
constexpr float kBoxReach = 10.0f;
constexpr float kPickupReach = 10.0f;
constexpr float kBossRow = -2.0f;          // feet row of a boss fight, below the street's middle
constexpr float kPickupBelowEdge = 0.25f;  // a pickup's trigger reaches this far up to the feet

float Side(float dx) {
  return dx >= 0 ? 1.0f : -1.0f;
}
}  // namespace

float AutoplayNavigator::Keep(EnemyKind kind) {
  switch (kind) {
    case EnemyKind::Brawler:
      return 2.8f;  // past a swing's reach
    case EnemyKind::Runner:
      return 0;  // as fast as the hero: backing off only turns the gun away from it
    case EnemyKind::Gunner:
      return 2.5f;
    case EnemyKind::Lobber:
      return 1.5f;  // it throws from near and far alike; only its body is in the way
    case EnemyKind::Boss:
      return 5.5f;  // past the reach of the train spider's bite
    case EnemyKind::MeleeBoss:
      return 3.6f;  // past the reach of the box monster's close blows
    case EnemyKind::Other:
      break;
  }
  return 2.8f;
}

float AutoplayNavigator::Ideal(EnemyKind kind) {
  switch (kind) {
    case EnemyKind::Runner:
      return 7.0f;
    case EnemyKind::Lobber:
      return 6.0f;
    case EnemyKind::Boss:
      return 8.0f;
    case EnemyKind::MeleeBoss:
      return 5.5f;
    case EnemyKind::Brawler:
    case EnemyKind::Gunner:
    case EnemyKind::Other:
      break;
  }
  return 5.0f;
}

void AutoplayNavigator::Reset() {
  *this = AutoplayNavigator{};
}

float AutoplayNavigator::Align(float dy) {
  if (std::fabs(dy) < kAlignDeadBand) return 0;
  return Clamp(dy * kAlignGain, -1.0f, 1.0f);
}

bool AutoplayNavigator::BestRow(const Situation& s, const Enemy& target, float* row) {
  const float muzzle = s.hero.y + s.muzzleHeight;
  float low = target.feet.y + target.bodyLow + kShotSpread;
  float high = target.feet.y + target.bodyHigh - kShotSpread;
  if (low > high) low = high = target.feet.y + 0.5f * (target.bodyLow + target.bodyHigh);
  const float from = std::min(s.hero.x, target.feet.x);
  const float to = std::max(s.hero.x, target.feet.x);
  auto clear = [&](float y) {
    for (const Blocker& b : s.blockers) {
      if (b.x > from && b.x < to && y > b.low - kShotSpread && y < b.high + kShotSpread) return false;
    }
    return true;
  };
  if (muzzle >= low && muzzle <= high && clear(muzzle)) {
    *row = muzzle;
    return true;
  }
  // Rows across the target's body, nearest the muzzle first; the middle when none is clear.
  constexpr int kRows = 9;
  *row = 0.5f * (low + high);
  bool found = false;
  float bestCost = 0;
  for (int i = 0; i < kRows; ++i) {
    float y = low + (high - low) * static_cast<float>(i) / static_cast<float>(kRows - 1);
    if (!clear(y)) continue;
    float cost = std::fabs(y - muzzle);
    if (!found || cost < bestCost) {
      *row = y;
      bestCost = cost;
      found = true;
    }
  }
  return found;
}

float AutoplayNavigator::Aim(const Situation& s, const Enemy& target) {
  float row = 0;
  BestRow(s, target, &row);
  return Align(row - (s.hero.y + s.muzzleHeight));
}

bool AutoplayNavigator::Doomed(const Situation& s, const Enemy& e) {
  if (s.shotDamage <= 0) return false;
  const float from = std::min(s.hero.x, e.feet.x);
  const float to = std::max(s.hero.x, e.feet.x);
  float coming = 0;
  for (const Vec2& shot : s.heroShots) {
    if (shot.x > from && shot.x < to && shot.y > e.feet.y + e.bodyLow && shot.y < e.feet.y + e.bodyHigh)
      coming += s.shotDamage;
  }
  return coming >= e.health;
}

const AutoplayNavigator::Enemy* AutoplayNavigator::PickTarget(const Situation& s) {
  const Enemy* best = nullptr;
  float bestScore = 0;
  for (const Enemy& e : s.enemies) {
    Vec2 d = e.feet - s.hero;
    // Rows count double: lining up costs more than waiting for an enemy to walk in. A runner
    // goes first, since it must not arrive.
    float score = std::fabs(d.x) + 2.0f * std::fabs(d.y);
    if (e.kind == EnemyKind::Runner) score -= 4.0f;
    if (s.defense) {
      // The one nearest the wall; a runner first, before it gets there.
      score = e.feet.x + 0.5f * std::fabs(d.y);
      if (e.kind == EnemyKind::Runner) score -= 3.0f;
    }
    // One that cannot be reached past what lies in between waits its turn.
    float row = 0;
    if (!BestRow(s, e, &row)) score += kBlockedPenalty;
    if (Doomed(s, e)) score += kDoomedPenalty;
    if (!best || score < bestScore) {
      best = &e;
      bestScore = score;
    }
  }
  return best;
}

void AutoplayNavigator::LearnBand(const Situation& s) {
  // A push that moves the hero nowhere means a wall the picture does not show.
  const float moved = s.hero.y - lastHero_.y;
  if (haveLast_ && lastVertical_ > 0.3f && moved < 0.002f) {
    if (++stuckUp_ >= kStuckFrames) {
      topSeen_ = s.hero.y;
      topAge_ = 0;
    }
  } else {
    stuckUp_ = 0;
  }
  if (haveLast_ && lastVertical_ < -0.3f && moved > -0.002f) {
    if (++stuckDown_ >= kStuckFrames) {
      bottomSeen_ = s.hero.y;
      bottomAge_ = 0;
    }
  } else {
    stuckDown_ = 0;
  }
  // What was learned goes stale: a push that failed once (the hero held for a moment) is tried
  // again later.
  if (s.hero.y > topSeen_ + 0.05f || ++topAge_ > kBandMemoryFrames) {
    topSeen_ = 1e9f;
    topAge_ = 0;
  }
  if (s.hero.y < bottomSeen_ - 0.05f || ++bottomAge_ > kBandMemoryFrames) {
    bottomSeen_ = -1e9f;
    bottomAge_ = 0;
  }
}

AutoplayNavigator::Command AutoplayNavigator::Decide(const Situation& picture) {
  LearnBand(picture);
  Situation s = picture;
  s.bandTop = std::min(s.bandTop, topSeen_);
  s.bandBottom = std::max(s.bandBottom, bottomSeen_);
  Command c = Choose(s);
  haveLast_ = true;
  lastHero_ = s.hero;
  lastVertical_ = s.defense ? 0 : c.vertical;
  return c;
}

void AutoplayNavigator::WatchProgress(const Situation& s) {
  // Shots that keep landing somewhere harmless leave every enemy's health as it was.
  float total = 0;
  for (const Enemy& e : s.enemies) total += e.health;
  const int count = static_cast<int>(s.enemies.size());
  if (count > 0 && count == lastEnemyCount_ && total == lastEnemyHealth_) {
    ++stallFrames_;
  } else {
    stallFrames_ = 0;
  }
  lastEnemyCount_ = count;
  lastEnemyHealth_ = total;
}

AutoplayNavigator::Vec2 AutoplayNavigator::OpenGround(const Situation& s) {
  // Of eight ways, the one whose end lies farthest from every enemy, inside the walkable area.
  constexpr float kStep = 2.0f;
  Vec2 best{};
  float bestRoom = -1;
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * 0.785398f;
    const Vec2 dir{std::cos(a), std::sin(a)};
    const Vec2 end = s.hero + dir * kStep;
    if (end.x < s.leftLimit || end.x > s.rightLimit || end.y < s.bandBottom || end.y > s.bandTop) continue;
    float room = 1e9f;
    for (const Enemy& e : s.enemies) room = std::min(room, Vec2::Distance(e.feet, end));
    if (room > bestRoom) {
      bestRoom = room;
      best = dir;
    }
  }
  return best;
}

AutoplayNavigator::Command AutoplayNavigator::Choose(const Situation& s) {
  Command c;
  WatchProgress(s);
  if (s.defense) {
    c = Defend(s);
  } else if (const Enemy* target = PickTarget(s)) {
    c = Fight(s, *target);
    if (stallFrames_ >= kStallFrames) {
      // Nothing has been hurt for a while: shots are spent on pickups in the way, which are now
      // worth walking near the target for, or an enemy stands too near the muzzle, so walk off
      // to open ground and line up afresh.
      stallFrames_ = 0;
      collecting_ = NearestCollectable(s, *target) != nullptr;
      escapeFrames_ = collecting_ ? kCollectFrames : kEscapeFrames;
      escape_ = OpenGround(s);
    }
    if (escapeFrames_ > 0) {
      --escapeFrames_;
      if (collecting_) {
        // The next pickup in the way, each frame, until the way is clear.
        if (const Blocker* b = NearestCollectable(s, *target)) {
          escape_ = (Vec2{b->x, b->low} - s.hero).Normalized();
        } else {
          escapeFrames_ = 0;
        }
      }
      if (escapeFrames_ > 0 || !collecting_) {
        c.horizontal = escape_.x;
        c.vertical = escape_.y;
      }
    }
  } else {
    c = Walk(s);
  }

  // Behind the wall every step off the row costs more than the odd shot that lands, and what is
  // lobbed falls on the wall in front of the hero, not where it stands.
  if (s.defense) return c;
  if (float dir = Dodge(s); dir != 0) c.vertical = dir;
  if (!EscapeTimedHazards(s, c)) escapeStick_ = {};
  if (Vec2 away = AwayFromHazards(s); away.SqrLength() > 0) {
    c.horizontal = away.x;
    c.vertical = away.y;
  }
  c.horizontal = Clamp(c.horizontal, -1.0f, 1.0f);
  c.vertical = Clamp(c.vertical, -1.0f, 1.0f);
  return c;
}

AutoplayNavigator::Command AutoplayNavigator::Fight(const Situation& s, const Enemy& target) {
  Command c;
  const float dx = target.feet.x - s.hero.x;
  const float side = Side(dx);
  c.fire = std::fabs(dx) < kFireRange;
  c.vertical = Aim(s, target);
  if (target.kind == EnemyKind::Boss || target.kind == EnemyKind::MeleeBoss) {
    // A boss chases the hero's row and its blows land around the hero, so the fight is held low
    // in the street, with room to step away up, down or along it: the lowest row that still hits
    // its body, or the fighting row below the middle when that is higher.
    const float lowest = target.feet.y + target.bodyLow + kShotSpread - s.muzzleHeight;
    const float row = std::min(std::max(kBossRow, lowest), s.bandTop - kEdgeMargin);
    c.vertical = Align(row - s.hero.y);
  }

  // The enemy pressing hardest, measured against the distance its kind is allowed. A retreat
  // under way goes on a little past that distance, so the hero does not dither at its edge.
  const Enemy* press = nullptr;
  float worst = retreating_ ? kRetreatHysteresis : 1.0f;
  for (const Enemy& e : s.enemies) {
    if (Keep(e.kind) <= 0) continue;
    float ratio = Vec2::Distance(e.feet, s.hero) / Keep(e.kind);
    if (ratio < worst) {
      worst = ratio;
      press = &e;
    }
  }
  retreating_ = press != nullptr;
  if (!press) cornerSide_ = 0;
  if (press) {
    const float away = s.hero.x >= press->feet.x ? 1.0f : -1.0f;
    const float room = away > 0 ? s.rightLimit - s.hero.x : s.hero.x - s.leftLimit;
    // Once cornered, the hero runs past the enemy until it stands on the enemy's other side: a
    // retreat taken up again at the edge of the room would only step it back into the corner.
    if (cornerSide_ != away) cornerSide_ = 0;
    if (room <= kRetreatRoom) cornerSide_ = away;
    if (cornerSide_ == 0) {
      c.horizontal = away;
      return c;
    }
    // Cornered: step off the enemy's row, and once clear of it (or against the band's edge) run
    // past it to the open side.
    const float dy = press->feet.y - s.hero.y;
    float dir = dy >= 0 ? -1.0f : 1.0f;
    const bool edge = dir < 0 ? s.hero.y < s.bandBottom + kEdgeMargin : s.hero.y > s.bandTop - kEdgeMargin;
    if (!edge) c.vertical = dir;
    if (edge || std::fabs(dy) > kSlipClearance) c.horizontal = -away;
    return c;
  }

  float row = 0;
  if (!BestRow(s, target, &row)) {
    // Every shot would be spent on something in between: a pickup the hero walks over, or a
    // falling body that will be gone in a moment.
    const Blocker* b = NearestCollectable(s, target);
    if (b && std::fabs(b->x - target.feet.x) > std::max(Keep(target.kind), kPickupSafeDistance)) {
      Command walk = Towards(s, {b->x, b->low}, 0.05f);
      walk.fire = c.fire;
      return walk;
    }
  }
  if (std::fabs(dx) > Ideal(target.kind) + kApproachSlack) {
    c.horizontal = side;
  } else if ((side > 0) != s.facingRight && std::fabs(dx) > kAutoAimRadius - 0.2f) {
    c.horizontal = side * kTurnNudge;
  }
  return c;
}

const AutoplayNavigator::Blocker* AutoplayNavigator::NearestCollectable(const Situation& s,
                                                                        const Enemy& target) {
  const float from = std::min(s.hero.x, target.feet.x);
  const float to = std::max(s.hero.x, target.feet.x);
  const float low = target.feet.y + target.bodyLow - kShotSpread;
  const float high = target.feet.y + target.bodyHigh + kShotSpread;
  const Blocker* best = nullptr;
  for (const Blocker& b : s.blockers) {
    if (!b.collectable || b.x <= from || b.x >= to || b.high < low || b.low > high) continue;
    if (!best || std::fabs(b.x - s.hero.x) < std::fabs(best->x - s.hero.x)) best = &b;
  }
  return best;
}

AutoplayNavigator::Command AutoplayNavigator::Defend(const Situation& s) {
  Command c;
  if (const Enemy* target = PickTarget(s)) {
    c.vertical = Aim(s, *target);
    c.fire = true;
  }
  return c;
}

AutoplayNavigator::Command AutoplayNavigator::Towards(const Situation& s, Vec2 to, float stopAt) {
  Command c;
  Vec2 d = to - s.hero;
  if (std::fabs(d.x) > stopAt) c.horizontal = Clamp(d.x * 1.5f, -1.0f, 1.0f);
  if (std::fabs(d.y) > stopAt) c.vertical = Clamp(d.y * 2.0f, -1.0f, 1.0f);
  return c;
}

AutoplayNavigator::Command AutoplayNavigator::Walk(const Situation& s) {
  // Nothing to fight: pick up what lies near, then go on (or wait where the enemies come).
  const Vec2* nearest = nullptr;
  float best = 0;
  for (const Vec2& p : s.pickups) {
    if (p.x < s.leftLimit || p.x > s.rightLimit) continue;
    // One that came to rest below the street's edge is out of the feet's reach for good.
    if (p.y < s.bandBottom - kPickupBelowEdge) continue;
    float d = Vec2::Distance(p, s.hero);
    if (d < kPickupReach && (!nearest || d < best)) {
      nearest = &p;
      best = d;
    }
  }
  if (nearest) return Towards(s, *nearest, 0.1f);
  if (!s.hasGoal) return {};

  Command c = Towards(s, s.goal, s.chapterRunning ? 0.4f : 0.2f);
  if (s.chapterRunning) return c;
  // On the way, break the boxes ahead for their boosters: slow down and shoot along their row.
  for (const Vec2& b : s.boxes) {
    float dx = b.x - s.hero.x;
    if (dx < kAutoAimRadius || dx > kBoxReach || b.x > s.rightLimit) continue;
    c.vertical = Align(b.y - s.hero.y);
    c.horizontal = std::min(c.horizontal, 0.3f);
    if (c.horizontal < 0.05f) c.horizontal = s.facingRight ? 0 : kTurnNudge;
    c.fire = s.facingRight;
    break;
  }
  return c;
}

float AutoplayNavigator::Dodge(const Situation& s) {
  const float centre = s.hero.y + kBodyCentre;
  for (const Shot& shot : s.shots) {
    float dir = 0;
    if (shot.lobbed) {
      if (Vec2::Distance(shot.position, {s.hero.x, centre}) > kLobWarnDistance) continue;
      // It falls where the hero stood: any step off the spot will do, towards the roomier side.
      dir = s.hero.y > 0.5f * (s.bandBottom + s.bandTop) ? -1.0f : 1.0f;
    } else {
      if (std::fabs(shot.velocity.x) < 0.1f) continue;
      float t = (s.hero.x - shot.position.x) / shot.velocity.x;
      if (t < 0 || t > kShotWarnSeconds) continue;
      if (std::fabs(shot.position.y - centre) > kShotLane) continue;
      dir = centre >= shot.position.y ? 1.0f : -1.0f;
      if (dir > 0 && s.hero.y > s.bandTop - kEdgeMargin) dir = -1;
      if (dir < 0 && s.hero.y < s.bandBottom + kEdgeMargin) dir = 1;
    }
    // A dodge under way keeps its direction, so two shots do not make the hero dither.
    if (dodgeFrames_ <= 0) dodgeDir_ = dir;
    dodgeFrames_ = kDodgeFrames;
    break;
  }
  if (dodgeFrames_ <= 0) return 0;
  --dodgeFrames_;
  if (dodgeDir_ > 0 && s.hero.y > s.bandTop - 0.05f) dodgeDir_ = -1;
  if (dodgeDir_ < 0 && s.hero.y < s.bandBottom + 0.05f) dodgeDir_ = 1;
  return dodgeDir_;
}

AutoplayNavigator::Vec2 AutoplayNavigator::AwayFromHazards(const Situation& s) {
  const Hazard* in = nullptr;
  float best = 0;
  for (const Hazard& h : s.hazards) {
    if (h.secondsLeft > 0) continue;
    float d = Vec2::Distance(h.centre, s.hero);
    float margin = h.radius + 0.6f - d;
    if (margin > 0 && (!in || margin > best)) {
      in = &h;
      best = margin;
    }
  }
  if (!in) return {};
  Vec2 away = (s.hero - in->centre).Normalized();
  if (away.SqrLength() == 0) away = {-1, 0};
  // Against an edge of the street the way out is along it: a bomb falling on a hero at the
  // kerb must not pin it there.
  const bool topBlocked = away.y > 0 && s.hero.y > s.bandTop - kEdgeMargin;
  const bool bottomBlocked = away.y < 0 && s.hero.y < s.bandBottom + kEdgeMargin;
  if (topBlocked || bottomBlocked) {
    float side = away.x;
    if (std::fabs(side) < 0.2f) side = s.rightLimit - s.hero.x > s.hero.x - s.leftLimit ? 1.0f : -1.0f;
    away = {Side(side), 0};
  }
  const bool leftBlocked = away.x < 0 && s.hero.x < s.leftLimit + kEdgeMargin;
  const bool rightBlocked = away.x > 0 && s.hero.x > s.rightLimit - kEdgeMargin;
  if (leftBlocked || rightBlocked) {
    away.x = 0;
    if (std::fabs(away.y) < 0.2f) away.y = s.hero.y > 0.5f * (s.bandBottom + s.bandTop) ? -1.0f : 1.0f;
    away = away.Normalized();
  }
  return away;
}

AutoplayNavigator::Vec2 AutoplayNavigator::After(const Situation& s, Vec2 stick, float seconds) {
  const Vec2 to = s.hero + stick * (s.heroSpeed * seconds);
  return {Clamp(to.x, s.leftLimit, s.rightLimit), Clamp(to.y, s.bandBottom, s.bandTop)};
}

float AutoplayNavigator::EscapeCost(const Situation& s, Vec2 stick, Vec2 wanted, bool* hit) const {
  float cost = 0;
  float latest = 0;
  *hit = false;
  for (const Hazard& h : s.hazards) {
    if (h.secondsLeft <= 0) continue;
    latest = std::max(latest, h.secondsLeft);
    const float depth = h.radius + kHazardMargin - Vec2::Distance(After(s, stick, h.secondsLeft), h.centre);
    if (depth > 0) {
      *hit = true;
      cost += 100.0f + 10.0f * depth;
    }
  }
  // Marks keep coming where the hero stands: an edge of the street or a closed gate behind it
  // leaves only half the ways out of the next one.
  const Vec2 end = After(s, stick, latest);
  auto crowd = [](float room) { return room < kHazardEdgeRoom ? kHazardEdgeRoom - room : 0.0f; };
  cost += 4.0f * (crowd(end.y - s.bandBottom) + crowd(s.bandTop - end.y));
  cost += 2.0f * (crowd(end.x - s.leftLimit) + crowd(s.rightLimit - end.x));
  // A way out once taken is kept, so the hero does not dither between two; short of that the
  // fight's own steps are preferred.
  if (escapeStick_.SqrLength() > 0 && Vec2::Distance(stick, escapeStick_) < 0.01f) cost -= 1.5f;
  cost += 0.25f * Vec2::Distance(stick, wanted);
  return cost;
}

bool AutoplayNavigator::EscapeTimedHazards(const Situation& s, Command& c) {
  const Vec2 wanted{c.horizontal, c.vertical};
  bool hit = false;
  bool any = false;
  for (const Hazard& h : s.hazards) any = any || h.secondsLeft > 0;
  if (!any) return false;
  EscapeCost(s, wanted, wanted, &hit);
  if (!hit) return false;
  // The eight full pushes of the stick and standing still.
  Vec2 best = wanted;
  float bestCost = 1e9f;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      const Vec2 stick{static_cast<float>(dx), static_cast<float>(dy)};
      const float cost = EscapeCost(s, stick, wanted, &hit);
      if (cost < bestCost) {
        bestCost = cost;
        best = stick;
      }
    }
  }
  escapeStick_ = best;
  c.horizontal = best.x;
  c.vertical = best.y;
  return true;
}

}  // namespace game
