/*
 * Styles a pooled text, floats it upward and switches its object off again. Each Show call has
 * Prepare set colour and size, writes the string, then calls Float, which starts both the tween
 * and the timer that ends the popup. The object must be in place before a Show call, since Float
 * starts from its current position.
 */
#include "game/ui/PopupText.h"

#include <charconv>
#include <cmath>

#include "engine/render/TextMesh.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {

constexpr float kDriftX = 0.2f;
constexpr double kMaxShown = 1e15;  // beyond this a number is shown clamped

// Writes the number as an integer (truncated toward zero) into a reused buffer.
std::string_view Truncated(float value, char (&buf)[32]) {
  // NaN and infinity become 0, and the clamp keeps the cast to long long in range: 1e20 is written
  // as 1000000000000000, and -3.7 as -3.
  double v = std::isfinite(value) ? std::trunc(static_cast<double>(value)) : 0.0;
  if (v > kMaxShown) v = kMaxShown;
  if (v < -kMaxShown) v = -kMaxShown;
  auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
  return {buf, static_cast<std::size_t>(res.ptr - buf)};
}

// "+" and the amount in its shortest decimal form (12, 2.5).
std::string_view Plus(float value, char (&buf)[32]) {
  buf[0] = '+';
  float v = std::isfinite(value) ? value : 0.0f;
  auto res = std::to_chars(buf + 1, buf + sizeof buf, v);
  return {buf, static_cast<std::size_t>(res.ptr - buf)};
}

}  // namespace

void PopupText::Awake() {
  if (!txtDmg) txtDmg = GetComponent<engine::render::TextMesh>();
  if (!txtDmg) txtDmg = GetComponentInChildren<engine::render::TextMesh>(true);
  if (!mesh) mesh = txtDmg;
}

// The object can be switched off midway, so the tween is killed here; otherwise it could go on
// moving the popup in its next use.
void PopupText::OnDisable() {
  sequence_.Kill();
  disable_ = {};
}

void PopupText::ShowDmg(float dmg, bool /*isPlayer*/) {
  char buf[32];
  // Exactly zero or non-finite damage reads as a miss; 0.4 still counts as a hit and shows as 0.
  if (dmg != 0 && std::isfinite(dmg)) {
    Prepare(kDamageColor, startSizeFont);
    if (txtDmg) txtDmg->SetText(Truncated(dmg, buf));
  } else {
    Prepare(kMissColor, startSizeFont);
    if (txtDmg) txtDmg->SetText("Miss");
  }
  Float(1.0f, 1.0f, 0.8f);
}

void PopupText::ShowHpRestore(float hpRestore) {
  char buf[32];
  Prepare(kMissColor, startSizeFont);
  if (txtDmg) txtDmg->SetText(Plus(hpRestore, buf));
  Float(1.0f, 1.0f, 0.8f);
}

void PopupText::ShowGoldCollected(float gold) {
  char buf[32];
  Prepare(kGoldColor, kGoldFontSize);
  if (txtDmg) txtDmg->SetText(Plus(gold, buf));
  Float(0.5f, 0.3f, 0.7f);
}

void PopupText::Prepare(engine::runtime::Color color, float size) {
  fontSize_ = size;
  if (!txtDmg) return;
  // The colours passed in have alpha 1, which undoes the fade left by the previous use.
  txtDmg->color = color;
  int px = txtDmg->fontSize > 0 ? txtDmg->fontSize : 48;
  // Dividing by the pixel size keeps the height independent of it: size 5 at 48 px gives 5 * 0.1 /
  // 48, about 0.0104.
  txtDmg->characterSize = size * kWorldPerFontUnit / static_cast<float>(px);
  if (mesh) mesh->sortingOrder = kSortingOrder;
}

void PopupText::Float(float rise, float moveTime, float fadeTime) {
  sequence_.Kill();
  engine::runtime::Transform& t = transform();
  engine::runtime::Vec2 p = t.position();
  engine::runtime::Vec2 end{p.x + engine::runtime::Random::Range(-kDriftX, kDriftX), p.y + rise};
  // One timeline, eased as a whole: the move, then the fade.
  engine::tween::Sequence seq = engine::tween::Tweens::NewSequence();
  seq.Append(engine::tween::DOMove(t, end, moveTime).SetEase(engine::tween::Ease::Linear));
  if (engine::render::TextMesh* text = txtDmg) {
    seq.Append(engine::tween::Tweens::To([text] { return text->color.a; },
                                         [text](float a) { text->color.a = a; }, 0.0f, fadeTime)
                   .SetEase(engine::tween::Ease::Linear));
  }
  // OutQuint over the whole timeline rushes the start. For damage (1 s move, 0.8 s fade) the move
  // is done after about 0.27 s, and at 1 s, the default waitSec, alpha is down to about 0.04.
  seq.SetEase(engine::tween::Ease::OutQuint).SetTarget(&t);
  sequence_ = seq;
  // A timer left from an earlier Show would switch this one off too soon.
  if (disable_.valid()) StopCoroutine(disable_);
  disable_ = StartCoroutine(IEDisable());
}

engine::runtime::Routine PopupText::IEDisable() {
  co_await engine::runtime::WaitForSeconds{waitSec};
  disable_ = {};
  gameObject().SetActive(false);
}

}  // namespace game
