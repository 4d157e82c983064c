#include "game/enemies/bosses/BossesComponents.h"

#include "engine/io/ComponentRegistry.h"
#include "game/enemies/bosses/RocketWarning.h"
#include "game/enemies/bosses/SpiderTrainBoxAttack.h"
#include "game/enemies/bosses/SpiderTrainController.h"
#include "game/enemies/bosses/WarningFill.h"

namespace game {

void RegisterBossesComponents() {
  using engine::io::ComponentRegistry;
  ComponentRegistry::Register<SpiderTrainController>("SpiderTrainController");
  ComponentRegistry::Register<SpiderTrainBoxAttack>("SpiderTrainBoxAttack");
  ComponentRegistry::Register<RocketWarning>("RocketWarning");
  ComponentRegistry::Register<WarningFill>("WarningFill");
}

}  // namespace game
