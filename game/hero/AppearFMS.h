#pragma once
// The hero's appear state; plays like any other state.

#include "game/hero/BaseFMS.h"

namespace game {

class AppearFMS : public BaseFMS {};

}  // namespace game
