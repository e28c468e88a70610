#include "game/services/clock_commands.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/automation/automation.h"
#include "platform/core/wall_clock.h"

namespace rubble {
namespace {

const char* const kSetForm = "set must be \"YYYY-MM-DD HH:MM:SS\" or seconds since 1970";

std::string RangeText() {
  return "between " + WallClock::Format(WallClock::kEarliest) + " and " + WallClock::Format(WallClock::kLatest) + " (" +
         std::to_string(WallClock::kEarliest) + " to " + std::to_string(WallClock::kLatest) + " s since 1970)";
}

// The moment "set" names, or nothing when the request has no "set"; refused when out of range.
std::optional<std::int64_t> SetTarget(const Json& r) {
  if (!r.contains("set")) return std::nullopt;
  const Json& v = r["set"];
  std::optional<std::int64_t> t;
  if (v.is_string()) {
    t = WallClock::Parse(v.get<std::string>());
    if (!t) throw AutomationError{kSetForm};
  } else if (v.is_number_unsigned()) {
    // Above the signed range get<int64_t> would wrap to a negative moment.
    if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(WallClock::kLatest))
      throw AutomationError{"set must be " + RangeText()};
    t = static_cast<std::int64_t>(v.get<std::uint64_t>());
  } else if (v.is_number_integer()) {
    t = v.get<std::int64_t>();
  } else {
    throw AutomationError{kSetForm};
  }
  if (!WallClock::InRange(*t)) throw AutomationError{"set must be " + RangeText()};
  return t;
}

// Whole seconds "advance" names (0 without one); any value farther than the whole range is
// refused before it is rounded, since rounding a huge double to an integer is undefined.
std::int64_t AdvanceSeconds(const Json& r) {
  if (!r.contains("advance")) return 0;
  const Json& v = r["advance"];
  constexpr double span = static_cast<double>(WallClock::kLatest - WallClock::kEarliest);
  if (!v.is_number() || !std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > span)
    throw AutomationError{"advance must be a number of seconds that keeps the clock " + RangeText()};
  return static_cast<std::int64_t>(std::llround(v.get<double>()));
}

}  // namespace

void RegisterClockCommands() {
  // Every argument is checked before anything changes, so a refused request leaves the clock
  // as it was.
  Automation::Register("wall_clock", [](const Json& r) {
    const bool reset = r.contains("reset") && r["reset"] == true;
    const std::optional<std::int64_t> set = SetTarget(r);
    const std::int64_t advance = AdvanceSeconds(r);
    if (advance != 0) {
      const std::int64_t from = set ? *set : reset ? WallClock::SystemNow() : WallClock::Now();
      if (!WallClock::InRange(from + advance))
        throw AutomationError{"advance must be a number of seconds that keeps the clock " + RangeText()};
    }
    if (reset) WallClock::Reset();
    if (set) WallClock::SetFixed(*set);
    WallClock::Advance(advance);
    const std::int64_t now = WallClock::Now();
    return Json{{"now", WallClock::Format(now)}, {"epoch", now}, {"fixed", WallClock::IsFixed()}};
  });
}

}  // namespace rubble
