#pragma once
// Every sound of the game, synthesised: the names the clip library knows them by, and the
// generators behind them. Nothing is read from disk; each clip comes out bit-identical on every
// run. Effects are mono and short; the three music loops are stereo and join end to start
// without a click; the win and lose jingles play once.

#include <string>
#include <vector>

namespace game {

class GameSounds {
 public:
  // Music: loops for the home scene, a level and a boss fight; one-shot jingles for the win and
  // lose panels. Several seconds of stereo each, so they are made when first asked for.
  static constexpr const char* kBgmHome = "BgmHome";
  static constexpr const char* kBgmIngame = "BgmIngame";
  static constexpr const char* kBgBoss = "BgBoss";
  static constexpr const char* kBgmWin = "BgmWin";
  static constexpr const char* kBgLose = "BgLose";

  // Interface and the sound manager's own effects.
  static constexpr const char* kTap = "Tap";                                  // button press
  static constexpr const char* kBackClick = "BackClick";                      // back or close button
  static constexpr const char* kHitObjectDestroy = "HitObjectDestroy";        // an obstacle breaks
  static constexpr const char* kHitObjectNotDestroy = "HitObjectNotDestroy";  // a shot on a hard one
  static constexpr const char* kMainHit1 = "MainHit1";                        // the hero is hit (heavy)
  static constexpr const char* kMainHit2 = "MainHit2";                        // a bullet hits an enemy
  static constexpr const char* kScream = "Scream";                            // a boss hits the hero
  static constexpr const char* kGold1 = "Gold1";
  static constexpr const char* kGold2 = "Gold2";
  static constexpr const char* kGold3 = "Gold3";
  static constexpr const char* kGem1 = "Gem1";
  static constexpr const char* kGem2 = "Gem2";

  // Guns. The laser and the flame are seamless loops (loop flag set) for a gun's own source,
  // which keeps them going while the trigger is held; the rest are single shots.
  static constexpr const char* kShotRifle = "ShotRifle";
  static constexpr const char* kShotSniper = "ShotSniper";
  static constexpr const char* kShotShotgun = "ShotShotgun";
  static constexpr const char* kShotGatling = "ShotGatling";
  static constexpr const char* kShotSmg = "ShotSmg";          // the Bizon: small, snappy, high
  static constexpr const char* kShotPulse = "ShotPulse";      // the pulse rifle's falling zap
  static constexpr const char* kBlastBigJoe = "BlastBigJoe";  // a deep whump of fire
  static constexpr const char* kShotgunPump = "ShotgunPump";  // the pump racked back and forth
  static constexpr const char* kLaserHum = "LaserHum";
  static constexpr const char* kFlame = "Flame";
  static constexpr const char* kElectricZap = "ElectricZap";
  static constexpr const char* kRocketLaunch = "RocketLaunch";
  static constexpr const char* kExplosionBig = "ExplosionBig";
  static constexpr const char* kExplosionSmall = "ExplosionSmall";

  // Enemies, pickups and the level.
  static constexpr const char* kEnemyHit = "EnemyHit";  // wet squelch
  static constexpr const char* kEnemyDeath = "EnemyDeath";
  static constexpr const char* kPickupExp = "PickupExp";
  static constexpr const char* kHeal = "Heal";
  static constexpr const char* kLevelUp = "LevelUp";  // short fanfare
  static constexpr const char* kBoxBreak = "BoxBreak";
  static constexpr const char* kLaserGateHum = "LaserGateHum";  // seamless loop
  static constexpr const char* kLaserGateSwitch = "LaserGateSwitch";
  static constexpr const char* kBossRoar = "BossRoar";
  static constexpr const char* kReelTick = "ReelTick";        // one tick of the spinning ability reels
  static constexpr const char* kReelSpin = "ReelSpin";        // the ability reels spinning down
  static constexpr const char* kRocketReady = "RocketReady";  // the rocket button has cooled down
  static constexpr const char* kWarningSiren = "WarningSiren";
  static constexpr const char* kFootstep = "Footstep";
  static constexpr const char* kDroneShot = "DroneShot";  // the drone's energy bolt
  static constexpr const char* kBombThrow = "BombThrow";  // a lit bomb whooshing off the hand

  // The train spider.
  static constexpr const char* kTrainHorn = "TrainHorn";            // its roar: a steam horn
  static constexpr const char* kSteamHiss = "SteamHiss";            // an attack winds up
  static constexpr const char* kSpiderBite = "SpiderBite";          // the iron jaws shut
  static constexpr const char* kSpiderJumpUp = "SpiderJumpUp";      // leaves the ground
  static constexpr const char* kSpiderJumpDown = "SpiderJumpDown";  // comes down
  static constexpr const char* kBossLanding = "BossLanding";        // tons of iron on the street
  static constexpr const char* kChatBlip = "ChatBlip";              // muttering in its bubble

  // The box monster.
  static constexpr const char* kBoxiSlam = "BoxiSlam";    // both iron fists hit the street
  static constexpr const char* kBoxiPunch = "BoxiPunch";  // a haymaker whooshes and lands
  static constexpr const char* kBoxiQuake = "BoxiQuake";  // the leap lands and the ground rolls
  static constexpr const char* kBoxiClang = "BoxiClang";  // a shot rings off the shut crate
  static constexpr const char* kBoxiLid = "BoxiLid";      // the lid slams shut or bursts open
  static constexpr const char* kBoxiCreak = "BoxiCreak";  // the crate groans as it dies
  // The toilet head.
  static constexpr const char* kToiletFlush = "ToiletFlush";    // its roar: a gurgling flush
  static constexpr const char* kGroundRumble = "GroundRumble";  // it bursts up out of the street
  static constexpr const char* kLaserBlast = "LaserBlast";      // a cannon's laser shot
  static constexpr const char* kGroundSlam = "GroundSlam";      // a fist pounds the street
  static constexpr const char* kBeamBlast = "BeamBlast";        // the beam roars out of its throat

  // Registers every clip with engine::audio::ClipLibrary. Names already registered keep their
  // generator (and any clip made from it), so calling this again is harmless.
  static void RegisterAll();

  static const std::vector<std::string>& MusicNames();   // loops first, then the two jingles
  static const std::vector<std::string>& EffectNames();  // everything else
  static std::vector<std::string> AllNames();
};

}  // namespace game
