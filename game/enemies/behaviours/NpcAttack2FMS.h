#pragma once
// Kept for the controller assets that name it on a second attack state; it does nothing.

#include "engine/runtime/Component.h"

namespace game {

class NpcAttack2FMS : public engine::runtime::Component {};

}  // namespace game
