/*
 * Keeps the log's switch and sink as static state; Write doesn't test the switch, because the
 * header's templates do so before formatting.
 */
#include "engine/runtime/Log.h"

#include <cstdio>

namespace engine::runtime {

namespace {
bool gEnabled = true;
Log::Sink gSink = nullptr;
}  // namespace

bool Log::enabled() {
  return gEnabled;
}
void Log::SetEnabled(bool on) {
  gEnabled = on;
}
void Log::SetSink(Sink sink) {
  gSink = sink;
}

void Log::Write(std::string_view level, const std::string& line) {
  if (gSink) {
    gSink(level, line);
    return;
  }
  // The precision is passed because a string_view need not end in a null.
  std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(level.size()), level.data(), line.c_str());
}

}  // namespace engine::runtime
