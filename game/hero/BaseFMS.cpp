#include "game/hero/BaseFMS.h"

namespace game {

std::string BaseFMS::GunPrefix(int) {
  return {};
}
void BaseFMS::OnStateEnter(engine::anim::Animator&, const engine::anim::AnimatorStateInfo&, int) {}

}  // namespace game
