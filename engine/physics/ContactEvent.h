#pragma once
// One trigger or collision event between two shapes, as collected after a physics step and
// delivered once the step is over.

#include <cstdint>

#include "engine/runtime/Math.h"

namespace engine::physics {

class PhysicsShape;

enum class ContactEventType : uint8_t {
  None,  // cancelled while queued
  TriggerEnter,
  TriggerStay,
  TriggerExit,
  CollisionEnter,
  CollisionExit,
};

struct ContactEvent {
  static constexpr uint8_t kSideA = 1;
  static constexpr uint8_t kSideB = 2;

  ContactEventType type = ContactEventType::None;
  uint8_t sides = kSideA | kSideB;  // which shapes' owners receive it
  uint8_t pointCount = 0;           // collisions: manifold points when the pair began touching
  PhysicsShape* a = nullptr;
  PhysicsShape* b = nullptr;
  runtime::Vec2 points[2];
  float separations[2] = {0, 0};
  runtime::Vec2 normal;            // from a towards b
  runtime::Vec2 relativeVelocity;  // a's velocity minus b's at first contact
  int32_t pair = -1;               // pair record and its serial, to drop events of ended pairs
  uint32_t serial = 0;

  bool IsExit() const {
    return type == ContactEventType::TriggerExit || type == ContactEventType::CollisionExit;
  }
};

}  // namespace engine::physics
