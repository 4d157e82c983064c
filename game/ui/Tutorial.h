#pragma once
// The first-run tutorial shown when the opening cut scene hands over: a hand drags the stick
// on screen under "Drag to move". Once the player has walked the hero a few steps it ends
// (`EndTutorial`): the opening counts as seen ("CutScene" stored), the first level's gifts
// (double bullets and a lasting x2 attack speed) go to the hero, and the guide removes itself.

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace engine::ui {
class Canvas;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class Tutorial : public engine::runtime::Component {
 public:
  // Canvas order of the guide: over the HUD, under the panels.
  static constexpr int kCanvasOrder = 44;

  // How far the hero walks before the guide is done, in world units.
  float walkToEnd = 1.5f;

  template <class V>
  void Visit(V& v) {
    v("walkToEnd", walkToEnd);
  }

  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  // Ends the first-run tutorial (once).
  void EndTutorial();

  bool isEnded() const { return ended_; }
  float walked() const { return walked_; }

 private:
  void BuildGuide();

  bool ended_ = false;
  bool hasStart_ = false;
  engine::runtime::Vec2 start_;
  float walked_ = 0;
  float clock_ = 0;
  engine::ui::Canvas* canvas_ = nullptr;
  engine::ui::RectTransform* hand_ = nullptr;
  engine::ui::Text* caption_ = nullptr;
};

}  // namespace game
