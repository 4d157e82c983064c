/*
 * Matches a queried name to a state by comparing hashes, without needing the state's strings.
 */
#include "engine/anim/AnimatorStateInfo.h"

#include "engine/anim/AnimatorController.h"

namespace engine::anim {

bool AnimatorStateInfo::IsName(std::string_view name) const {
  int h = AnimatorController::StringToHash(name);
  return h == shortNameHash || h == fullPathHash;
}

}  // namespace engine::anim
