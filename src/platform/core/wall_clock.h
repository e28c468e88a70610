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
  /// The moments the clock can show: 1970-01-01 00:00:00 UTC through 9999-12-30 23:59:59 UTC.
  /// The text form has four digits for the year; a day short of the end of 9999 keeps the
  /// local date within four digits in every time zone (the farthest is 14 hours ahead), so every
  /// moment in range formats and parses back. Sums of a moment and a countdown stay far from
  /// the 64-bit limit.
  static constexpr std::int64_t kEarliest = 0;
  static constexpr std::int64_t kLatest = 253402214399;
  static constexpr bool InRange(std::int64_t t) { return t >= kEarliest && t <= kLatest; }

  /// Seconds since 1970, whole seconds, within [kEarliest, kLatest] (a system clock outside
  /// that range reads as its nearest end).
  static std::int64_t Now();
  /// Stops the clock at t (seconds since 1970). Refuses (false, nothing changes) a t out of range.
  static bool SetFixed(std::int64_t t);
  /// Moves the clock forward (or back, for a negative value) by whole seconds. Refuses (false,
  /// nothing changes) a move that would leave the range.
  static bool Advance(std::int64_t seconds);
  /// t moved by seconds, held to the range (no overflow for any arguments).
  static std::int64_t Moved(std::int64_t t, std::int64_t seconds);
  /// The system clock with no offset, held to the range.
  static std::int64_t SystemNow();
  /// Back to the system clock.
  static void Reset();
  static bool IsFixed();

  /// Recording and replaying runs: the observer sees every reading Now() hands out; a source,
  /// while set, hands out the readings in place of the clock (empty function: none).
  using Observer = std::function<void(std::int64_t reading)>;
  using Source = std::function<std::int64_t()>;
  static void SetObserver(Observer observer);
  static void SetSource(Source source);

  /// Local date and time of t as "YYYY-MM-DD HH:MM:SS" (t held to the range).
  static std::string Format(std::int64_t t);
  /// The moment a Format text names; nothing for any other text or a moment out of range.
  static std::optional<std::int64_t> Parse(std::string_view text);
};

}  // namespace rubble
