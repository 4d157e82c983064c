#pragma once
// A popup offering one booster for a rewarded advert (CollectBooster). The level flow applies
// dropped boosters at once and never opens it, but the advert's reward still comes back to it.

#include <array>
#include <memory>
#include <string>

#include "engine/render/ShapeDesc.h"
#include "engine/runtime/Component.h"
#include "game/core/BoosterData.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class PopupBooster : public engine::runtime::Component {
 public:
  engine::ui::CanvasGroup* cgThis = nullptr;
  int m_obstacleType = 0;
  std::array<engine::render::ShapeDesc, 4> sprBooster{};  // by ObstacleType 0..3
  engine::ui::Image* imgItem = nullptr;
  engine::ui::Text* txtDesItem = nullptr;
  std::shared_ptr<const BoosterData> boosterData;

  void Start() override;

  void ShowPanel(int obstacleType);
  void ShowAdsBooster();
  void WatchedAdsBooster();
  void ClickNoThanks();

  // The offer's line for a booster kind: its prefix, the kind's factor times 100 and "%".
  static std::string DescriptionFor(int obstacleType, const BoosterData& data);
  bool isShown() const;

 private:
  void LoadTable();
};

}  // namespace game
