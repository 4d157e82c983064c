#pragma once
// Engine log with one global switch. The game switches it off for the whole run when its global
// manager wakes; tests and tools turn it on to see diagnostics. Lines go to stderr.

#include <sstream>
#include <string>
#include <string_view>

namespace engine::runtime {

class Log {
 public:
  static bool enabled();
  static void SetEnabled(bool on);

  // Writes one line when the log is on. Parts are streamed in order.
  template <class... Args>
  static void Info(const Args&... parts) {
    if (!enabled()) return;
    std::ostringstream s;
    (s << ... << parts);
    Write("info", s.str());
  }
  template <class... Args>
  static void Warning(const Args&... parts) {
    if (!enabled()) return;
    std::ostringstream s;
    (s << ... << parts);
    Write("warning", s.str());
  }
  template <class... Args>
  static void Error(const Args&... parts) {
    if (!enabled()) return;
    std::ostringstream s;
    (s << ... << parts);
    Write("error", s.str());
  }

  // Tests capture lines here instead of stderr when a sink is set (nullptr restores stderr).
  using Sink = void (*)(std::string_view level, std::string_view line);
  static void SetSink(Sink sink);

 private:
  static void Write(std::string_view level, const std::string& line);
};

}  // namespace engine::runtime
