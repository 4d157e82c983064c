/*
 * Creates an empty sequence record in the shared manager and returns its handle.
 */
#include "engine/tween/Tweens.h"

namespace engine::tween {

Sequence Tweens::NewSequence() {
  return Sequence(TweenManager::Instance().Create(TweenKind::Sequence));
}

}  // namespace engine::tween
