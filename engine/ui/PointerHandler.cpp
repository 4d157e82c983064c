/*
 * Records existing handlers by address and serial, so that a stored pair can be checked later.
 */
#include "engine/ui/PointerHandler.h"

#include <unordered_map>

namespace engine::ui {

namespace {
std::unordered_map<const PointerHandler*, uint64_t>& Live() {
  // Never destroyed: handlers may outlive static destruction at exit.
  static auto* live = new std::unordered_map<const PointerHandler*, uint64_t>;
  return *live;
}
uint64_t nextSerial = 1;
}  // namespace

PointerHandler::PointerHandler() : serial_(nextSerial++) {
  Live()[this] = serial_;
}

PointerHandler::~PointerHandler() {
  Live().erase(this);
}

// The pointer serves as a map key and is never dereferenced, so a dangling one may be passed.
bool PointerHandler::IsAlive(const PointerHandler* handler, uint64_t serial) {
  if (!handler) return false;
  auto it = Live().find(handler);
  return it != Live().end() && it->second == serial;
}

}  // namespace engine::ui
