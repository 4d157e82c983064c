#pragma once
// The hero of the play scene. There is exactly one, published in THIS when it wakes; everything
// else reaches the hero through it. It reads the joystick and the fire button every frame,
// walks through Controller2D, faces the nearest enemy, fires its gun from the pools, takes
// damage, dies and revives, and recomputes its fighting numbers from the tables, the upgrades,
// the abilities taken in this level and the boosters running.
//
// The skeleton has two tracks: track 0 carries the body animation chosen by the animation state
// machine (through the BaseFMS behaviours), track 1 the upper-body attack-while-running overlay
// that the gun routines set and clear.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Coroutine.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Math.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/AbilityData.h"
#include "game/core/BoosterData.h"
#include "game/core/GameSounds.h"
#include "game/core/GunData.h"
#include "game/core/PlayerData.h"

namespace engine::anim {
class Animator;
class SkeletonAnimation;
class TrackEntry;
class Bone;
class HurtFlashEffect;
class SkeletonGhost;
struct Event;
}  // namespace engine::anim

namespace engine::render {
class ParticleSystem;
class Drawable;
class LineRenderer;
}  // namespace engine::render

namespace engine::ui {
class Joystick;
class TypewriterText;
}  // namespace engine::ui

namespace game {

class Controller2D;
class ControlLineAWP;
class ControlLineLaserBullet;

class PlayerController : public engine::runtime::Component {
 public:
  using Vec2 = engine::runtime::Vec2;
  using Vec3 = engine::runtime::Vec3;
  using GameObject = engine::runtime::GameObject;
  using Transform = engine::runtime::Transform;
  using ParticleSystem = engine::render::ParticleSystem;

  static inline PlayerController* THIS = nullptr;

  // State flags.
  bool isUsingSkill = false;
  bool isRunnigSkillRocket = false;
  bool isDead = false;
  bool isCannotTakeDmg = false;
  bool isLockMove = false;

  // Movement and input.
  engine::ui::Joystick* joyStick = nullptr;
  float moveSpeed = 8;
  Vec3 velocity;
  Controller2D* controller = nullptr;
  engine::anim::Animator* m_animator = nullptr;
  engine::anim::SkeletonAnimation* skeletonAnim = nullptr;

  // Shooting.
  float delayTime = 0.5f;
  float timeElapsed = 0;
  bool isShooting = false;
  float timeForceShoot = 0.5f;
  float timeElapsedForceShoot = 0;
  Vec3 directionForceShoot;
  Transform* trnShootPoint = nullptr;
  Transform* trnPosBinoculars = nullptr;
  int layerEnemy = 1 << 6;
  int layerElectro = (1 << 6) | (1 << 8);
  Vec2 input;
  ParticleSystem* parMuzzle = nullptr;
  ParticleSystem* parGatlingun = nullptr;
  ParticleSystem* parBehindRocket = nullptr;
  ParticleSystem* parRocket = nullptr;
  ParticleSystem* parAWP = nullptr;
  ParticleSystem* parPulseRifle = nullptr;
  ParticleSystem* parShortGun = nullptr;
  ParticleSystem* parElectric = nullptr;
  ParticleSystem* parFlame = nullptr;
  ParticleSystem* parLaserGun = nullptr;
  engine::anim::HurtFlashEffect* hurtFlashEffect = nullptr;

  // Stats and counters.
  float damage = 0;
  float attackSpeed = 2;
  float currentHealth = 100;
  float maxHealth = 100;
  int abiMultiShoot = 0;
  int abiDoubleBullet = 0;
  int abiAttackDmgBoost = 0;
  int abiAttackSpeedBoost = 0;
  int abiHealthBoost = 0;
  int abiHeal = 0;
  int boostX2Damage = 0;
  int boostX2MovementSpeed = 0;
  int boostX2AttackSpeed = 0;
  int boostX2HP = 0;
  float baseAttackSpeed = 2;
  float forceSpeed = 0;
  float forceSpeedRocket = 0;
  float startAttackSpeed = 2;
  int numberMultiBullet = 1;
  int numberAttackBooster = 1;
  engine::runtime::WaitForSeconds timeDelayMultiShoot{0.05f};
  Vec2 startPoint{5.67434f, -1.376106f};
  std::shared_ptr<const AbilityData> abilityData;
  std::shared_ptr<const PlayerData> playerData;
  std::shared_ptr<const GunData> gunData;
  std::shared_ptr<const BoosterData> boosterData;
  float speedBullet = 20;
  float speedBulletRocket = 20;
  int indexGunUsing = 0;  // a GunType value
  bool isFirstDead = false;
  std::vector<GameObject*> listObjectAI;

  // Clips, by name in the clip library.
  std::string gunBizon = GameSounds::kShotSmg;
  std::string gunAk = GameSounds::kShotRifle;
  std::string gunRocket = GameSounds::kRocketLaunch;
  std::string audioRevive = GameSounds::kHeal;
  std::string audioRocket = GameSounds::kRocketLaunch;
  std::string audioJumpDown = GameSounds::kExplosionSmall;
  std::string audioCollectBooster = GameSounds::kLevelUp;
  std::string mainVoiceChat = GameSounds::kTap;
  std::string mainVoiceChat2 = GameSounds::kTap;
  std::string footL = GameSounds::kFootstep;
  std::string footR = GameSounds::kFootstep;
  std::string audioGatlingun = GameSounds::kShotGatling;
  std::string audioAWP = GameSounds::kShotSniper;
  std::string electro = GameSounds::kElectricZap;
  std::string flame = GameSounds::kFlame;
  std::string laser = GameSounds::kLaserHum;
  std::string pulser = GameSounds::kShotPulse;
  std::string shortGun = GameSounds::kShotShotgun;
  std::string shortGunReload = GameSounds::kShotgunPump;
  std::string bigjoe = GameSounds::kBlastBigJoe;

  // Effects and user interface.
  GameObject* objTalk = nullptr;
  GameObject* objArrow = nullptr;
  GameObject* objText = nullptr;
  engine::ui::TypewriterText* textAnimator = nullptr;
  engine::anim::SkeletonAnimation* skeletonChatBox = nullptr;
  GameObject* meshPlayer = nullptr;  // the skeleton's drawing (hidden while the level resets)
  bool isFirstPlay = false;
  std::array<GameObject*, 3> objParBooster{};
  GameObject* objParLevelUp = nullptr;
  engine::anim::SkeletonGhost* skeletonGhostPlayer = nullptr;
  engine::audio::AudioSource audioSource;
  ControlLineAWP* controlLineAWP = nullptr;
  ControlLineLaserBullet* controlLineElectro = nullptr;
  std::string boneNameIK;
  engine::anim::Bone* bone = nullptr;
  int layerMaskLaser = 0;
  Vec3 targetPosition;
  bool isTutorialRocket = false;
  GameObject* objMask = nullptr;
  Transform* trnSpriteMask = nullptr;
  int prevShoot = -1;
  engine::anim::TrackEntry* trackEntry = nullptr;
  float timeDPSLaser = 0;
  float radius = 2;
  std::vector<Vec3> trnTagetElectro;
  float radiusElectro = 10;
  float timeCaculatorDmg = 0;
  Vec3 offset{0, 0.5f, 0};
  float slowdownFactor = 0.005f;

  template <class V>
  void Visit(V& v) {
    v("moveSpeed", moveSpeed);
    v("timeForceShoot", timeForceShoot);
    v("trnShootPoint", trnShootPoint);
    v("trnPosBinoculars", trnPosBinoculars);
    v("layerEnemy", layerEnemy);
    v("layerElectro", layerElectro);
    v("parMuzzle", parMuzzle);
    v("parGatlingun", parGatlingun);
    v("parAWP", parAWP);
    v("parPulseRifle", parPulseRifle);
    v("parShortGun", parShortGun);
    v("parElectric", parElectric);
    v("parFlame", parFlame);
    v("parLaserGun", parLaserGun);
    v("numberMultiBullet", numberMultiBullet);
    v("numberAttackBooster", numberAttackBooster);
    v("startPoint", startPoint);
    v("gunAk", gunAk);
    v("audioRevive", audioRevive);
    v("audioJumpDown", audioJumpDown);
    v("audioCollectBooster", audioCollectBooster);
    v("footL", footL);
    v("footR", footR);
    v("mainVoiceChat", mainVoiceChat);
    v("mainVoiceChat2", mainVoiceChat2);
    v("objTalk", objTalk);
    v("objArrow", objArrow);
    v("objText", objText);
    v("textAnimator", textAnimator);
    v("meshPlayer", meshPlayer);
    v("objParBooster", objParBooster);
    v("objParLevelUp", objParLevelUp);
    v("boneNameIK", boneNameIK);
    v("layerMaskLaser", layerMaskLaser);
    v("objMask", objMask);
    v("trnSpriteMask", trnSpriteMask);
    v("radius", radius);
    v("radiusElectro", radiusElectro);
    v("slowdownFactor", slowdownFactor);
    v("parBehindRocket", parBehindRocket);
    v("parRocket", parRocket);
  }

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focus) override;

  // Hero controller.
  void ResetState();
  void ChangeSkinPlayer();
  void GetGun();
  void Move();
  GameObject* GetNearestEnemy();
  void LockMove();
  void TalkShow(Vec3 posMove);
  void ShowWinAnim();
  void ResetAnimator();
  void HandleAnimationStateEvent(engine::anim::TrackEntry& entry, const engine::anim::Event& e);
  void OnEvent(const std::string& message);
  void PlayLoop(const std::string& clip);
  void PlaySound(const std::string& clip);
  // Facing is the sign of the skeleton's horizontal scale: 1 right, -1 left.
  bool IsFacingRight() const;
  void SetFacingRight(bool right);

  // Guns.
  void Shoot();
  void ShootAK();
  void ShootBizon();
  void ShootPulseRifle();
  void ShootGatlingGun();
  void ShootShotGun();
  void ShootBigJoe();
  void ShootAWP();
  void ShootElectroGun();
  void ShotLaser();
  void ShootFlame();
  engine::runtime::Routine IEShotMultipleAK();
  engine::runtime::Routine IEShootMultipleBizon();
  engine::runtime::Routine IEShotMultiplePulseRifle();
  engine::runtime::Routine IEShootAWP();
  engine::runtime::Routine IEShootGatlingGun();
  void ShootShotGunBullet();
  void ShootBigJoeBullet();
  // The lightning's points this frame; damages its targets on the ticks of 0.1 s.
  std::vector<Vec3>& GetTargetElectro();
  void ShotLaserHit();
  float GetScaleTimeShootInAnim();
  void StopGunEffect();
  // Pulls the laser's aiming bone to targetPosition, in the hero's local space.
  void SkeletonAnimation_UpdateLocal();
  // Gun objects of the hero found at wake: the flame's damage area and the laser's beam.
  GameObject* objFlameBox = nullptr;
  engine::render::LineRenderer* laserBeam = nullptr;

  // Damage, death and revive.
  void TakeDmg(float dmg);
  void WinGameNotRecieveDmg();
  void ReviveCharacter();
  void NotReviveCharacter();
  void DoSlowMotion();
  void DisappearMaskProtect();

  // Stats and boosters.
  void CaculatorStat();
  void IncreaseBooster(int type);
  void ResetBooster(int indexBooster);
  void ResetAllBooster();
  void RegenHpAbility();
  void UsingSkillRocket();
  void OutStateSkillRocket();
  static float GetDmgSkillRocket();
  // Fired by the "ShootRocket" event of the rocket animation: one rocket and its recoil.
  void ShootRocket();
  engine::runtime::Routine IEForceRocket();

 private:
  engine::runtime::Routine IEAppear();
  engine::runtime::Routine IEWaitTalk(Vec3 posMove);
  engine::runtime::Routine IEStopGunEffectNextFrame();
  engine::runtime::Routine IERevive();
  engine::runtime::Routine IENotRevive();
  engine::runtime::Routine IELoseAfterDeath();
  engine::runtime::Routine IESlowMotion();
  // Tweens the main camera's orthographic size; `then` runs when it completes.
  template <class F>
  void TweenCameraSize(float size, float duration, F&& then);
  void SetAnimatorFloat(const char* name, float value);
  void SetAnimatorBool(const char* name, bool value);
  void SetAnimatorInt(const char* name, int value);
  void SetAnimatorTrigger(const char* name);
  void ResetAnimatorTrigger(const char* name);
  void ClearTrack1();
  void PlaySoundFX(const std::string& clip);
  void ShakeCamera(int preset, bool stopFirst = false);
  void SetMeshVisible(bool visible);
  void LoadTables();
  // Guns: one pooled bullet placed, fired along `direction` at `speed` and its height tweened to
  // `targetHeight` (no tween when it is NaN); the pulse guns' shared frame step; burst A; a beam's
  // damage to what it touches; the gun objects of the hero and the laser's drawn beam.
  GameObject* FireBullet(const char* pool, Vec3 from, Vec3 direction, float speed, float targetHeight);
  void FireAKBullet(Vec3 from, Vec3 direction, float targetHeight);
  // True in the frame the pulse gun fires (its volley is the caller's to start).
  bool PulseGunStep(ParticleSystem* muzzle, const char* runAnimation, const std::string& sound);
  engine::runtime::Routine BurstA(const char* pool, int shakePreset, bool randomAim);
  void DamageBeamTarget(GameObject& target, Vec3 from);
  void FindGunObjects();
  void UpdateLaserBeam(bool shown);
  bool StickAtRest() const { return input.x * input.x + input.y * input.y < 1e-10f; }
  Vec3 Facing() const { return IsFacingRight() ? Vec3{1, 0, 0} : Vec3{-1, 0, 0}; }
  // Keeps the muzzle on the gun's side of the body when the facing flips.
  void PlaceShootPoint();

  engine::tween::TweenHandle cameraTween_;
  ParticleSystem* parShell_ = nullptr;  // spent casings thrown from the ejection port
  engine::runtime::Event<>::Token winToken_{};
  bool subscribedWin_ = false;
  Vec2 shootPointRest_;
  bool shootPointKnown_ = false;
  float facingWithoutSkeleton_ = 1;
};

}  // namespace game
