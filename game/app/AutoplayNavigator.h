#pragma once
// The autoplay bot's steering: from a plain picture of the moment (the hero, the enemies, the
// shots in flight, the pickups, how far the hero may walk) it decides what a player's thumbs do
// this frame: the stick's two axes and whether the fire button is held. It knows nothing of the
// scene, so its choices can be checked case by case; AutoplayBot gathers the picture and applies
// the command through the virtual input.
//
// The hero's gun fires along its facing, and the hero turns to the nearest enemy only within its
// short auto-aim radius; beyond that it faces the way the stick last pushed. So the navigator
// lines the hero up on the target's row, keeps a standoff distance, and nudges the stick
// towards the target when the hero faces away.
//
// The picture's positions are feet positions (y up, world units). Deterministic: the same
// sequence of pictures gives the same commands.

#include <span>

#include "engine/runtime/Math.h"

namespace game {

class AutoplayNavigator {
 public:
  using Vec2 = engine::runtime::Vec2;

  // How an enemy fights, which decides how close the hero lets it come.
  // A MeleeBoss strikes only close by and along its own row: it is kept just past its blows.
  enum class EnemyKind { Brawler, Gunner, Lobber, Runner, Boss, MeleeBoss, Other };

  struct Enemy {
    Vec2 feet;
    EnemyKind kind = EnemyKind::Other;
    // The rows its body covers, above its feet: where a shot must fly to hit it.
    float bodyLow = 0;
    float bodyHigh = 1.6f;
    float health = 1;
  };
  // Something that spends a shot without harm (a pickup, a falling body): its x and the rows it
  // covers, in world units.
  struct Blocker {
    float x = 0;
    float low = 0;
    float high = 0;
    bool collectable = false;  // a pickup: walking over it clears the way
  };
  // A shot in flight: straight shots carry their velocity; lobbed ones fall on where the hero
  // stood, so their velocity is not needed.
  struct Shot {
    Vec2 position;
    Vec2 velocity;
    bool lobbed = false;
  };
  // A place about to blow up (a warning marker). A mark that shows how long is left (its disc
  // filling up) gives `secondsLeft`: the hero then only has to be clear of it when it strikes,
  // and picks a way out that is clear of every timed mark at its own moment (0: no time shown,
  // the hero steps straight away from it).
  struct Hazard {
    Vec2 centre;
    float radius = 1;
    float secondsLeft = 0;
  };

  struct Situation {
    Vec2 hero;
    bool facingRight = true;
    // Height of the muzzle above the hero's feet: the row its shots fly along.
    float muzzleHeight = 0.82f;
    // Defense levels: the stick's vertical axis slides the hero along the wall, the gun faces
    // the way the enemies come from.
    bool defense = false;
    // How far the hero can walk along x (walls and closed gates) and the walkable band.
    float leftLimit = 0;
    float rightLimit = 1e9f;
    float bandBottom = -4.0f;
    float bandTop = 1.1f;
    // Units a second the hero walks per unit of stick on each axis.
    float heroSpeed = 4.5f;
    // A chapter is running: more enemies are coming, so the hero waits for them at `goal`
    // instead of walking on.
    bool chapterRunning = false;
    // Where to walk when there is nothing to fight (the next checkpoint, or the place to wait).
    bool hasGoal = false;
    Vec2 goal;
    std::span<const Enemy> enemies;
    std::span<const Shot> shots;
    std::span<const Hazard> hazards;
    std::span<const Blocker> blockers;
    // The hero's own shots in flight and what each one takes off.
    std::span<const Vec2> heroShots;
    float shotDamage = 0;
    std::span<const Vec2> pickups;  // worth walking over, when no enemy is left
    std::span<const Vec2> boxes;    // shootable boxes that hold a booster
  };

  struct Command {
    float horizontal = 0;
    float vertical = 0;
    bool fire = false;
  };

  // Distances the hero keeps from an enemy of each kind: it backs off inside `Keep` and walks
  // closer beyond `Ideal` + kApproachSlack.
  static float Keep(EnemyKind kind);
  static float Ideal(EnemyKind kind);

  static constexpr float kAutoAimRadius = 2.0f;  // the hero turns to enemies this near by itself
  static constexpr float kFireRange = 13.0f;     // a shot's reach, a little short of it
  static constexpr float kApproachSlack = 1.0f;
  static constexpr float kPickupSafeDistance = 0.8f;  // from the target, for a pickup in the way
  static constexpr float kBodyCentre = 0.7f;          // hero's body centre above its feet
  static constexpr float kShotLane = 0.95f;           // a straight shot this near the centre hits
  static constexpr float kShotWarnSeconds = 0.9f;     // time to impact that starts a dodge
  static constexpr float kLobWarnDistance = 7.0f;
  static constexpr int kDodgeFrames = 18;
  // A shot strays this far off the muzzle's row (its aim plus its own size).
  static constexpr float kShotSpread = 0.3f;
  static constexpr float kBlockedPenalty = 5.0f;
  // An enemy the shots already on their way will finish: more shots at it would only hit the
  // falling body, so the next one is lined up instead.
  static constexpr float kDoomedPenalty = 8.0f;

  // A retreat goes on until the enemy is this many times its keeping distance away.
  static constexpr float kRetreatHysteresis = 1.25f;
  // Frames of pushing without moving that reveal an edge of the street, and how long that
  // knowledge is trusted.
  static constexpr int kStuckFrames = 3;
  static constexpr int kBandMemoryFrames = 180;
  // Frames without any enemy losing health that count as stuck, and how long the way out (to
  // open ground, or over the pickups in the way) is followed.
  static constexpr int kStallFrames = 240;
  static constexpr int kEscapeFrames = 40;
  static constexpr int kCollectFrames = 120;
  // Room kept from a timed mark's edge at the moment it strikes, and from the edges of the
  // street while stepping out (a hero pinned at the kerb has half the ways out).
  static constexpr float kHazardMargin = 0.45f;
  static constexpr float kHazardEdgeRoom = 1.0f;

  // One frame's thumbs for this picture. Keeps a little memory between frames (a dodge under
  // way, a retreat, the edges it ran into, how long nothing has been hurt).
  Command Decide(const Situation& s);
  void Reset();

 private:
  Command Choose(const Situation& s);
  // Notices the rows the hero cannot leave (pushing against the edge of the street).
  void LearnBand(const Situation& s);
  void WatchProgress(const Situation& s);
  static Vec2 OpenGround(const Situation& s);
  static const Blocker* NearestCollectable(const Situation& s, const Enemy& target);
  Command Fight(const Situation& s, const Enemy& target);
  Command Defend(const Situation& s);
  Command Walk(const Situation& s);
  // Starts or keeps a vertical dodge; returns its direction (0: none).
  float Dodge(const Situation& s);
  // A unit step away from the nearest untimed hazard the hero stands in, or zero.
  static Vec2 AwayFromHazards(const Situation& s);
  // Where the stick takes the hero in `seconds`, inside the walkable area.
  static Vec2 After(const Situation& s, Vec2 stick, float seconds);
  // What holding the stick costs against the timed marks: being inside one when it strikes,
  // ending up against an edge, leaving the way out already taken.
  float EscapeCost(const Situation& s, Vec2 stick, Vec2 wanted, bool* hit) const;
  // Changes the stick when the command would leave the hero inside a timed mark as it strikes;
  // false when the command is already safe.
  bool EscapeTimedHazards(const Situation& s, Command& c);
  static const Enemy* PickTarget(const Situation& s);
  static bool Doomed(const Situation& s, const Enemy& e);
  static float Align(float dy);
  // The stick's vertical axis that brings the muzzle onto a row where shots reach the target
  // and nothing in between spends them; 0 when it already is.
  static float Aim(const Situation& s, const Enemy& target);
  // The row nearest the muzzle where a shot reaches the target; false (and the body's middle)
  // when something in between spends every shot.
  static bool BestRow(const Situation& s, const Enemy& target, float* row);
  static Command Towards(const Situation& s, Vec2 to, float stopAt);

  int dodgeFrames_ = 0;
  float dodgeDir_ = 0;
  bool retreating_ = false;
  float cornerSide_ = 0;  // the side the hero was cornered on, while it runs past (0: none)
  bool haveLast_ = false;
  Vec2 lastHero_;
  float lastVertical_ = 0;
  int stuckUp_ = 0;
  int stuckDown_ = 0;
  float topSeen_ = 1e9f;
  float bottomSeen_ = -1e9f;
  int topAge_ = 0;
  int bottomAge_ = 0;
  int stallFrames_ = 0;
  int escapeFrames_ = 0;
  bool collecting_ = false;
  Vec2 escape_;
  Vec2 escapeStick_;  // the way out of timed marks last taken
  int lastEnemyCount_ = 0;
  float lastEnemyHealth_ = 0;
};

}  // namespace game
