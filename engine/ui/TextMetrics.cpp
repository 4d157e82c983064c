/*
 * Holds the installed metrics and a counter that moves on with every SetCurrent call.
 */
#include "engine/ui/TextMetrics.h"

#include "engine/ui/FixedTextMetrics.h"

namespace engine::ui {

namespace {
struct Installed {
  std::shared_ptr<const TextMetrics> metrics;
  uint32_t generation = 1;
};
Installed& I() {
  static Installed i;
  return i;
}
}  // namespace

// The reference can dangle once SetCurrent drops the last owner, so fetch it again rather than
// keeping it.
const TextMetrics& TextMetrics::Current() {
  static const FixedTextMetrics fixed;
  const auto& m = I().metrics;
  return m ? *m : fixed;
}

void TextMetrics::SetCurrent(std::shared_ptr<const TextMetrics> metrics) {
  I().metrics = std::move(metrics);
  ++I().generation;
}

uint32_t TextMetrics::generation() {
  return I().generation;
}

}  // namespace engine::ui
