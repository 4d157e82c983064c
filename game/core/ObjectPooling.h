#pragma once
// The global manager: lives for the whole run from the boot scene on. Owns the saved state, the
// object pools and the sound player, and publishes the service components to every other part.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/io/AssetHandle.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "game/core/EffectType.h"
#include "game/core/FightMode.h"
#include "game/core/ObjectPool.h"
#include "game/core/PoolName.h"
#include "game/core/PoolQueue.h"
#include "game/core/SavedState.h"

namespace game {

class FirebaseLogEvent;
class MyFirebaseRemoteConfig;
class GoogleMobileAdsController;
class SoundManager;

class ObjectPooling : public engine::runtime::Component {
 public:
  static inline ObjectPooling* THIS = nullptr;
  static inline game::FirebaseLogEvent* FirebaseLogEvent = nullptr;
  static inline MyFirebaseRemoteConfig* FirebaseRemote = nullptr;
  static inline game::GoogleMobileAdsController* GoogleMobileAdsController = nullptr;

  // Pools.
  std::vector<ObjectPool> items;
  std::array<engine::runtime::Transform*, 2> parrentPooling{};
  std::vector<EffectEnum> listEffectForAll;

  // Saved state (the records live in `state`; these names are how the rest of the game reads them).
  SavedState state;
  game::UserEmpty& UserEmpty = state.UserEmpty;
  DataShop& dataShop = state.dataShop;
  GunDataUpgrade& gunDataUpgrade = state.gunDataUpgrade;
  PlayerDataUpgrade& playerDataUpgrade = state.playerDataUpgrade;

  game::SoundManager* SoundManager = nullptr;
  int fightMode = static_cast<int>(FightMode::Normal);
  std::string versionCode = "1.0.0";

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void LoadUserEmpty() { state.LoadUserEmpty(); }
  void SaveUserEmpty() { state.SaveUserEmpty(); }
  void LoadGunData() { state.LoadGunData(); }
  void SaveGunData() { state.SaveGunData(); }
  void LoadPlayerData() { state.LoadPlayerData(); }
  void SavePlayerData() { state.SavePlayerData(); }
  void LoadShopData() { state.LoadShopData(); }
  void SaveShopData() { state.SaveShopData(); }

  // The next object of pool `name` (ring order), or nullptr when there is no such pool or it is
  // empty. An object still in use is taken anyway (deactivated) while the pool grows by one.
  engine::runtime::GameObject* GetPooledObject(std::string_view name);
  // The same through a name that remembers its pool.
  engine::runtime::GameObject* GetPooledObject(PoolName& pool);
  engine::runtime::GameObject* GetPooledObject(EffectEnum kind) { return GetPooledObject(EnumName(kind)); }
  // Creates `number` inactive objects of `tag` under parent `effectType`; finishes after the
  // template has loaded (or failed).
  engine::runtime::Routine AddMoreObjectPooling(EffectEnum tag, EffectType effectType, int number);
  int GetNumberEffect(EffectEnum kind) const;
  // Creates every pool of listEffectForAll at once and finishes when all have.
  engine::runtime::Routine CreateEffectForAll();
  engine::runtime::Routine CreateObjectByTag(std::string name);
  // Deactivates every pooled object in use; the queues stay as they are.
  void DeactiveChild();

  // Puts an existing object into pool `name` (inactive, under the always-needed parent); with
  // obj null, only makes sure the pool exists.
  void AddToPool(std::string_view name, engine::runtime::GameObject* obj);

  // Replaces the pool configuration (before Start creates the pools).
  void SetPoolConfig(PoolConfig config);

  // True once every always-needed pool has been created (or failed).
  bool poolsReady() const { return poolsReady_; }
  std::size_t PoolSize(std::string_view name) const;
  const PoolQueue* FindPool(std::string_view name) const;

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  PoolQueue* FindQueue(std::string_view name);
  engine::runtime::GameObject* TakeFrom(PoolQueue* q, std::string_view name);
  PoolQueue& QueueFor(std::string_view name);
  // The template of items[tag], loading it on first use; waits until loaded or failed.
  engine::runtime::Routine LoadTemplate(std::size_t index);
  engine::runtime::GameObject* MakeInstance(std::size_t index, engine::runtime::Transform* parent,
                                            bool keepActive);

  std::unordered_map<std::string, PoolQueue, NameHash, std::equal_to<>> objPools_;
  std::vector<engine::io::AssetHandle> templates_;
  engine::runtime::GameObject* staging_ = nullptr;  // inactive: instances are built here
  int pendingCreates_ = 0;
  bool poolsReady_ = false;
  static inline std::uint64_t instances_ = 0;
  const std::uint64_t instance_ = ++instances_;
};

}  // namespace game
