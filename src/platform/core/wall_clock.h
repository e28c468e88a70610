#pragma once
// The device's calendar clock: local date and time to whole seconds, as the daily rewards need
// it. Tests and automation fix it to a moment or move it forward; otherwise it follows the
// system clock. Times are seconds since 1970 (UTC); their text form is local time,
// "YYYY-MM-DD HH:MM:SS", which the parser reads back to the same second.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rubble {

class WallClock {
 public:
  /// Seconds since 1970, whole seconds.
  static std::int64_t Now();
  /// Stops the clock at t (seconds since 1970).
  static void SetFixed(std::int64_t t);
  /// Moves the clock forward (or back, for a negative value) by whole seconds.
  static void Advance(std::int64_t seconds);
  /// Back to the system clock.
  static void Reset();
  static bool IsFixed();

  /// Recording and replaying runs: the observer sees every reading Now() hands out; a source,
  /// while set, hands out the readings in place of the clock (empty function: none).
  using Observer = std::function<void(std::int64_t reading)>;
  using Source = std::function<std::int64_t()>;
  static void SetObserver(Observer observer);
  static void SetSource(Source source);

  /// Local date and time of t as "YYYY-MM-DD HH:MM:SS".
  static std::string Format(std::int64_t t);
  /// The moment a Format text names; nothing for any other text.
  static std::optional<std::int64_t> Parse(std::string_view text);
};

}  // namespace rubble
