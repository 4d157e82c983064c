#pragma once
// A floating number over the battlefield (damage, "Miss", health restored, coins collected),
// taken from the "DmgPopup" pool: it rises, fades and switches itself off after a second.

#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Coroutine.h"
#include "engine/runtime/Math.h"
#include "engine/tween/TweenHandle.h"

namespace engine::render {
class TextMesh;
}

namespace game {

class PopupText : public engine::runtime::Component {
 public:
  static constexpr int kSortingOrder = 20;
  static constexpr float kGoldFontSize = 7.0f;
  // World height of the text per unit of font size.
  static constexpr float kWorldPerFontUnit = 0.1f;
  static constexpr engine::runtime::Color kMissColor{0, 1, 0, 1};
  static constexpr engine::runtime::Color kDamageColor{1, 0, 0, 1};
  static constexpr engine::runtime::Color kGoldColor{1, 0.92156863f, 0.015686275f, 1};

  float waitSec = 1.0f;
  engine::render::TextMesh* txtDmg = nullptr;
  float startSizeFont = 5.0f;
  engine::render::TextMesh* mesh = nullptr;

  template <class V>
  void Visit(V& v) {
    v("txtDmg", txtDmg);
    v("startSizeFont", startSizeFont);
    v("mesh", mesh);
  }

  void Awake() override;
  void OnDisable() override;

  void ShowDmg(float dmg, bool isPlayer);
  void ShowHpRestore(float hpRestore);
  void ShowGoldCollected(float gold);

  // The font size last applied, in the units of startSizeFont.
  float fontSize() const { return fontSize_; }

 private:
  void Prepare(engine::runtime::Color color, float size);
  void Float(float rise, float moveTime, float fadeTime);
  engine::runtime::Routine IEDisable();

  engine::tween::TweenHandle sequence_;
  engine::runtime::CoroutineId disable_{};
  float fontSize_ = 0;
};

}  // namespace game
