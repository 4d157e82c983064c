#pragma once
// One event key of an animation, as delivered to listeners: its declaration, the time it is keyed
// at within the animation, and its payload (the key's own values, or the declaration's defaults).

#include <string>

#include "engine/anim/EventData.h"

namespace engine::anim {

struct Event {
  const EventData* data = nullptr;
  float time = 0;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;

  const std::string& name() const { return data->name; }
};

}  // namespace engine::anim
