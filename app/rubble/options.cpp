/*
 * Turns the command line into a RunOptions in one pass from left to right. Options that need a
 * value take the argument after them, and numbers go through two strict readers that refuse
 * anything left over after the number. The first bad option or value ends the pass with nothing
 * returned and a sentence in error. A repeated option overwrites its earlier value, except for
 * --import, which collects.
 */
#include "options.h"

#include <charconv>
#include <cmath>

namespace rubble {
namespace {

// stod stops at the first character it cannot use and throws when there is no number or it is too
// large. Comparing used with the length refuses "5s" (1 of 2 characters read), and isfinite
// refuses "inf" and "nan", which stod accepts.
bool ParseDouble(const std::string& s, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// from_chars takes no leading space or plus sign and reports overflow through ec, so "", "+5",
// "5x" and a number beyond long long fail. "-5" does parse and is refused by the last test, which
// keeps -1 free to mean "not set" in the options.
bool ParseCount(const std::string& s, long long& out) {
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

}  // namespace

// The ranges and defaults here are typed by hand: they have to follow the constants and default
// values in options.h.
const char* UsageText() {
  return "usage: rubble [options]\n"
         "  --headless               no window: null renderer, driven clock\n"
         "  --fixed-frame-time S     seconds per frame of the driven clock, 0.0001 to 1 (default 1/60)\n"
         "  --frames N | --seconds S run budget\n"
         "  --script FILE|-          JSON-lines automation commands (one answer line each)\n"
         "  --scene NAME             first scene (default: build index 0)\n"
         "  --data-dir DIR           settings store and logs\n"
         "  --import FILE            stand a model file (.obj .gltf .glb .stl .ply) in the Sandbox and\n"
         "                           start there; repeatable\n"
         "  --demo                   play a level by itself\n"
         "  --out-dir DIR            where the demo writes screenshots\n"
         "  --screenshot FILE.png    write the last frame as PNG\n"
         "  --seed N                 seed of the game's random numbers (0..4294967295)\n"
         "  --record FILE            write this run's recording to FILE (the last run's recording\n"
         "                           is always kept as last-run.replay in the data folder)\n"
         "  --replay FILE            play a recording back and check every frame against it\n"
         "                           (with --headless: as fast as possible, without a window)\n"
         "  --size WxH               window or picture size in pixels (default 1280x720)\n";
}

std::optional<RunOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  RunOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i on to the value, so the loop does not read it as an option. The next argument is
    // taken whatever it looks like, which lets --script accept "-".
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--fixed-frame-time") {
      if (!value(v)) return std::nullopt;
      if (!ParseDouble(v, o.frameTime) || o.frameTime < kMinFrameTime || o.frameTime > kMaxFrameTime) {
        error = "--fixed-frame-time must be a number of seconds from 0.0001 to 1, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      if (!ParseCount(v, o.frames)) {
        error = "--frames must be a non-negative integer, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--seconds") {
      if (!value(v)) return std::nullopt;
      if (!ParseDouble(v, o.seconds) || o.seconds < 0 || o.seconds > kMaxRunSeconds) {
        error = "--seconds must be a number from 0 to 100000000, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--script") {
      if (!value(o.script)) return std::nullopt;
    } else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
    } else if (a == "--import") {
      if (!value(v)) return std::nullopt;
      o.imports.push_back(v);
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--out-dir") {
      if (!value(o.outDir)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--record") {
      if (!value(o.record)) return std::nullopt;
    } else if (a == "--replay") {
      if (!value(o.replay)) return std::nullopt;
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      // main narrows the seed to 32 bits: without this limit 4294967296 would wrap round to 0.
      if (!ParseCount(v, o.seed) || o.seed > 4294967295LL) {
        error = "--seed must be a whole number from 0 to 4294967295, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      // Splits at the first x: "1280x720" gives "1280" and "720", while "1280x720x2" leaves
      // "720x2", which ParseCount refuses. The npos test comes first, as without an x there is
      // nothing to split.
      const auto x = v.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !ParseCount(v.substr(0, x), w) || !ParseCount(v.substr(x + 1), h) || w < 64 ||
          h < 64 || w > 8192 || h > 8192) {
        error = "--size must be WIDTHxHEIGHT in pixels (64 to 8192 each), not '" + v + "'";
        return std::nullopt;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace rubble
