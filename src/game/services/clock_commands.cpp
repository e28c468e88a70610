/*
 * Registers one command that can reset, set and advance the clock in a single request, in that
 * order, and then reports the resulting time. A bad value throws, but steps that came before it
 * stay applied.
 */
#include "game/services/clock_commands.h"

#include <cmath>
#include <cstdint>

#include "platform/automation/automation.h"
#include "platform/core/wall_clock.h"

namespace rubble {

void RegisterClockCommands() {
  Automation::Register("wall_clock", [](const Json& r) {
    if (r.contains("reset") && r["reset"] == true) WallClock::Reset();
    if (r.contains("set")) {
      const Json& v = r["set"];
      if (v.is_string()) {
        const auto t = WallClock::Parse(v.get<std::string>());
        if (!t) throw AutomationError{"set must be \"YYYY-MM-DD HH:MM:SS\" or seconds since 1970"};
        WallClock::SetFixed(*t);
      } else if (v.is_number_integer()) {
        WallClock::SetFixed(v.get<std::int64_t>());
      } else {
        throw AutomationError{"set must be \"YYYY-MM-DD HH:MM:SS\" or seconds since 1970"};
      }
    }
    if (r.contains("advance")) {
      const Json& v = r["advance"];
      if (!v.is_number() || !std::isfinite(v.get<double>())) throw AutomationError{"advance must be a number of seconds"};
      // Fractions round to the nearest second, halves away from zero: 1.5 advances by 2 and 0.4 by
      // 0.
      WallClock::Advance(static_cast<std::int64_t>(std::llround(v.get<double>())));
    }
    // One reading feeds both "now" and "epoch", so they describe the same second.
    const std::int64_t now = WallClock::Now();
    return Json{{"now", WallClock::Format(now)}, {"epoch", now}, {"fixed", WallClock::IsFixed()}};
  });
}

}  // namespace rubble
