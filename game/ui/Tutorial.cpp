#include "game/ui/Tutorial.h"

#include <cmath>

#include "engine/io/Preferences.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ObjectPooling.h"
#include "game/core/StaticValue.h"
#include "game/hero/PlayerController.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/FirebaseLogEvent.h"
#include "game/ui/HudWidgets.h"

namespace game {

using engine::io::Preferences;
using engine::runtime::GameObject;
using engine::runtime::Time;
using engine::ui::RectTransform;
using namespace game::hud;

namespace {

// Where the stick's ring rests on the HUD (bottom-left), and how far the hand drags it.
constexpr Vec2 kStick{260, 230};
constexpr float kDrag = 150;
constexpr float kDragPeriod = 1.4f;

void NoRaycast(engine::ui::Image* img) {
  if (img) img->raycastTarget = false;
}

}  // namespace

void Tutorial::OnEnable() {
  if (!canvas_) BuildGuide();
  hasStart_ = false;
  walked_ = 0;
}

void Tutorial::OnDestroy() {
  canvas_ = nullptr;
}

void Tutorial::BuildGuide() {
  canvas_ = engine::ui::Canvas::Create("TutorialCanvas", kCanvasOrder);
  canvas_->transform().SetParent(&transform(), false);
  RectTransform* root = canvas_->rectTransform();

  // A caption over the stick, and a hand that drags an arrow's length to the right and back.
  RectTransform* caption = Box("Caption", root, {0, 0}, {520, 96}, {kStick.x + 40, kStick.y + 250});
  NoRaycast(RoundedShape(caption, Color::Hex(kPanel, 0.92f), 40, Color::Hex(kGold), 6));
  caption_ = Label(Fill("TxtCaption", caption), "DRAG TO MOVE", 52, Color::Hex(kGold));

  RectTransform* arrow = Box("Arrow", root, {0, 0}, {220, 90}, {kStick.x + 90, kStick.y + 150});
  NoRaycast(PolygonShape(arrow, {{-100, 16}, {40, 16}, {40, 40}, {100, 0}, {40, -40}, {40, -16}, {-100, -16}},
                         Color::Hex(kWhite, 0.9f), Color::Hex(kInk), 5));

  hand_ = Box("Hand", root, {0, 0}, {120, 150}, kStick);
  // A pointing hand: the palm, a raised index finger and the tip's nail, in the HUD's ink.
  RectTransform* palm = Box("Palm", hand_, {0.5f, 0.5f}, {92, 84}, {6, -26});
  NoRaycast(RoundedShape(palm, Color::Hex(0xffe0bd), 30, Color::Hex(kInk), 6));
  RectTransform* finger = Box("Finger", hand_, {0.5f, 0.5f}, {34, 90}, {-14, 34});
  NoRaycast(RoundedShape(finger, Color::Hex(0xffe0bd), 16, Color::Hex(kInk), 6));
  RectTransform* nail = Box("Nail", finger, {0.5f, 1}, {18, 18}, {0, -14});
  NoRaycast(RoundedShape(nail, Color::Hex(0xfff4ea), 6, Color::Hex(kInk, 0.6f), 3));

  RectTransform* fire = Box("FireHint", root, {1, 0}, {380, 80}, {-220, 380});
  NoRaycast(RoundedShape(fire, Color::Hex(kPanel, 0.85f), 34, Color::Hex(kRed), 5));
  Label(Fill("TxtFire", fire), "HOLD TO FIRE", 42, Color::Hex(kWhite));
}

void Tutorial::Update() {
  if (ended_) return;
  // The hand loops: press, drag right, lift, come back.
  clock_ += Time::unscaledDeltaTime();
  if (hand_) {
    float u = std::fmod(clock_, kDragPeriod) / kDragPeriod;
    float drag = u < 0.6f ? std::sin(u / 0.6f * 1.5707963f) : 1.0f - (u - 0.6f) / 0.4f;
    hand_->SetAnchoredPosition({kStick.x + 40 + kDrag * drag, kStick.y - 40 + (u < 0.6f ? 0.0f : 18.0f)});
  }

  PlayerController* hero = PlayerController::THIS;
  if (!hero || !hero->gameObject().activeInHierarchy() || hero->isLockMove || hero->isDead) return;
  const Vec2 at = hero->transform().position();
  if (!hasStart_) {
    hasStart_ = true;
    start_ = at;
    return;
  }
  walked_ = (at - start_).Length();
  if (walked_ >= walkToEnd) EndTutorial();
}

void Tutorial::EndTutorial() {
  if (ended_) return;
  ended_ = true;
  if (FirebaseLogEvent* a = ObjectPooling::FirebaseLogEvent) {
    std::string_view version =
        ObjectPooling::THIS ? std::string_view(ObjectPooling::THIS->versionCode) : "1.0.0";
    a->LogEventWithString(AnalyticsEvents::TutorialComplete(version, 1));
  }
  Preferences::SetInt(StaticValue::CutScene, 1);
  Preferences::Save();
  // The first level's gifts; this attack-speed boost has no countdown and lasts with the hero.
  if (PlayerController* hero = PlayerController::THIS) {
    hero->abiDoubleBullet = 1;
    hero->boostX2AttackSpeed = 1;
    hero->CaculatorStat();
  }
  GameObject::Destroy(&gameObject());
}

}  // namespace game
