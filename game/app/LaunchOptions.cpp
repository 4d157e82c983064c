/*
 * Turns argv into a LaunchOptions value or a one-line error. The words prefs and validate-data are
 * subcommands only as the first argument; they have their own argument rules and return early.
 * Otherwise one loop reads the flags, and a flag that takes a value consumes the argument after
 * it. The parse ends at the first fault, and whatever was read before it is dropped. The test for
 * headless-only options comes after the loop, so flags may stand in any order.
 */
#include "game/app/LaunchOptions.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace game {

namespace {

// from_chars accepts neither leading spaces nor a plus sign and reports a number too big for 64
// bits through ec. The end-pointer test refuses trailing text, so "12x" fails although 12 was
// read.
bool ParseInt64(std::string_view s, int64_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// std::stod throws on text that is no number and on overflow, and the catch turns both into false.
// Comparing used with the full length refuses "1.5s"; isfinite refuses "inf" and "nan", which stod
// itself accepts.
bool ParseDouble(std::string_view s, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(std::string(s), &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

}  // namespace

const char* UsageText() {
  return "usage:\n"
         "  gunner [--data-dir DIR]\n"
         "  gunner --headless [--data-dir DIR] [--seed N] [--frames N] [--max-seconds S] [--autoplay]\n"
         "         [--level N] [--report FILE] [--analytics-out FILE] [--screenshot FILE@T]...\n"
         "  gunner --demo [--headless ...]\n"
         "  gunner prefs dump --data-dir DIR\n"
         "  gunner prefs set --data-dir DIR KEY VALUE [--string]\n"
         "  gunner validate-data\n";
}

std::optional<LaunchOptions> ParseCommandLine(int argc, const char* const* argv, std::string* error) {
  LaunchOptions o;
  // Skips the program name, so argc must be at least 1. The views point into argv; what goes into
  // the result is copied to std::string.
  std::vector<std::string_view> args(argv + 1, argv + argc);
  std::size_t i = 0;
  auto fail = [&](std::string msg) -> std::optional<LaunchOptions> {
    if (error) *error = std::move(msg);
    return std::nullopt;
  };

  if (!args.empty() && args[0] == "prefs") {
    if (args.size() < 2) return fail("prefs needs a subcommand: dump or set");
    if (args[1] == "dump") {
      o.command = LaunchCommand::PrefsDump;
    } else if (args[1] == "set") {
      o.command = LaunchCommand::PrefsSet;
    } else {
      return fail("unknown prefs subcommand: " + std::string(args[1]));
    }
    // Collected first and judged after the loop, so --data-dir and --string may stand before,
    // between or after KEY and VALUE. Only a leading "--" marks an option here, so a value such as
    // -5 is accepted.
    std::vector<std::string_view> positional;
    for (i = 2; i < args.size(); ++i) {
      if (args[i] == "--data-dir") {
        if (i + 1 >= args.size()) return fail("--data-dir needs a folder");
        o.app.dataDir = std::string(args[++i]);
        o.dataDirGiven = true;
      } else if (args[i] == "--string" && o.command == LaunchCommand::PrefsSet) {
        o.prefIsString = true;
      } else if (args[i].starts_with("--")) {
        return fail("unknown option: " + std::string(args[i]));
      } else {
        positional.push_back(args[i]);
      }
    }
    if (!o.dataDirGiven) return fail("prefs needs --data-dir DIR");
    if (o.command == LaunchCommand::PrefsDump && !positional.empty())
      return fail("unexpected argument: " + std::string(positional[0]));
    if (o.command == LaunchCommand::PrefsSet) {
      if (positional.size() != 2) return fail("prefs set needs KEY VALUE");
      o.prefKey = std::string(positional[0]);
      o.prefValue = std::string(positional[1]);
      if (o.prefKey.empty()) return fail("prefs set needs a non-empty KEY");
    }
    return o;
  }
  if (!args.empty() && args[0] == "validate-data") {
    if (args.size() > 1) return fail("unexpected argument: " + std::string(args[1]));
    o.command = LaunchCommand::ValidateData;
    return o;
  }

  for (i = 0; i < args.size(); ++i) {
    std::string_view a = args[i];
    // Moves the loop's own index, so the value is not read again as a flag. The next argument is
    // taken as it stands, even if it starts with "--".
    auto value = [&](std::string_view& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string_view v;
    if (a == "--help" || a == "-h") {
      o.command = LaunchCommand::Help;
    } else if (a == "--headless") {
      o.app.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--data-dir") {
      if (!value(v)) return fail("--data-dir needs a folder");
      o.app.dataDir = std::string(v);
      o.dataDirGiven = true;
    } else if (a == "--seed") {
      int64_t n = 0;
      // Parsed as signed and then tested, so -1 is refused instead of wrapping to a huge unsigned
      // seed. Zero is accepted.
      if (!value(v) || !ParseInt64(v, n) || n < 0) return fail("--seed needs a non-negative integer");
      o.app.seed = static_cast<uint64_t>(n);
    } else if (a == "--frames") {
      int64_t n = 0;
      if (!value(v) || !ParseInt64(v, n) || n < 0) return fail("--frames needs a non-negative integer");
      o.app.maxFrames = n;
    } else if (a == "--max-seconds") {
      double s = 0;
      if (!value(v) || !ParseDouble(v, s) || s < 0) return fail("--max-seconds needs a non-negative number");
      o.app.maxSeconds = s;
    } else if (a == "--level") {
      int64_t n = 0;
      // The upper bound keeps the cast to int lossless; whether such a level exists is not tested
      // here.
      if (!value(v) || !ParseInt64(v, n) || n < 0 || n > 1000)
        return fail("--level needs a level index from 0");
      o.level = static_cast<int>(n);
    } else if (a == "--report") {
      if (!value(v) || v.empty()) return fail("--report needs a file");
      o.app.reportPath = std::string(v);
    } else if (a == "--analytics-out") {
      if (!value(v) || v.empty()) return fail("--analytics-out needs a file");
      o.analyticsOut = std::string(v);
    } else if (a == "--screenshot") {
      if (!value(v)) return fail("--screenshot needs FILE@SECONDS");
      std::size_t at = v.rfind('@');
      double t = 0;
      if (at == std::string_view::npos || at == 0 || !ParseDouble(v.substr(at + 1), t) || t < 0)
        return fail("--screenshot needs FILE@SECONDS, got " + std::string(v));
      o.app.screenshots.push_back({std::string(v.substr(0, at)), t, false});
    } else {
      return fail("unknown option: " + std::string(a));
    }
  }
  // A limit of zero or more counts as given, which includes an explicit --frames 0.
  if (!o.app.headless && (o.app.maxFrames >= 0 || o.app.maxSeconds >= 0 || !o.app.screenshots.empty())) {
    // Limits and screenshots are defined on the headless clock; a window run has none of them.
    return fail("--frames, --max-seconds and --screenshot need --headless");
  }
  return o;
}

}  // namespace game
