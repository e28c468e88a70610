#include "platform/core/wall_clock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

namespace rubble {
namespace {

struct State {
  bool fixed = false;
  std::int64_t fixedAt = 0;
  std::int64_t offset = 0;  // added to the system clock
};

State& S() {
  static State s;
  return s;
}

std::int64_t Clamped(std::int64_t t) { return std::clamp(t, WallClock::kEarliest, WallClock::kLatest); }

// Apart from State: Reset() (a script's "wall_clock reset") must not stop a recording.
struct Hooks {
  WallClock::Observer observer;
  WallClock::Source source;
};
Hooks& H() {
  static Hooks h;
  return h;
}

}  // namespace

std::int64_t WallClock::SystemNow() {
  return Clamped(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

// The offset stays within the span of the range (Advance checks every move), so the sum cannot
// overflow.
namespace {
std::int64_t ClockReading() { return S().fixed ? S().fixedAt : Clamped(WallClock::SystemNow() + S().offset); }
}  // namespace

std::int64_t WallClock::Now() {
  const std::int64_t t = H().source ? H().source() : ClockReading();
  if (H().observer) H().observer(t);
  return t;
}

void WallClock::SetObserver(Observer observer) { H().observer = std::move(observer); }
void WallClock::SetSource(Source source) { H().source = std::move(source); }

bool WallClock::SetFixed(std::int64_t t) {
  if (!InRange(t)) return false;
  S().fixed = true;
  S().fixedAt = t;
  return true;
}

std::int64_t WallClock::Moved(std::int64_t t, std::int64_t seconds) {
  constexpr std::int64_t span = kLatest - kEarliest;
  const std::int64_t from = Clamped(t);
  return Clamped(from + std::clamp(seconds, -span, span));
}

bool WallClock::Advance(std::int64_t seconds) {
  constexpr std::int64_t span = kLatest - kEarliest;
  if (seconds < -span || seconds > span || !InRange(ClockReading() + seconds)) return false;
  if (S().fixed) {
    S().fixedAt += seconds;
  } else {
    // A running clock keeps the offset from the system clock, which itself is held to the range.
    S().offset = std::clamp(S().offset + seconds, -span, span);
  }
  return true;
}

void WallClock::Reset() { S() = State{}; }
bool WallClock::IsFixed() { return S().fixed; }

std::string WallClock::Format(std::int64_t t) {
  // Held to the clock's range: a year past what the calendar record holds would overflow it
  // (localtime fails), and every moment in range has a four-digit local year.
  const std::time_t tt = static_cast<std::time_t>(std::clamp(t, kEarliest, kLatest));
  std::tm local{};
  localtime_r(&tt, &local);
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec);
  return buffer;
}

std::optional<std::int64_t> WallClock::Parse(std::string_view text) {
  if (text.size() != 19) return std::nullopt;
  const std::string s(text);
  int year, month, day, hour, minute, second;
  char tail;
  if (std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &tail) != 6)
    return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 || year < 1900 || hour < 0 ||
      minute < 0 || second < 0)
    return std::nullopt;
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;  // the zone's own rule for that date
  const std::time_t t = std::mktime(&local);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  // mktime normalises impossible dates (31 February); such a text names no moment.
  if (local.tm_mday != day || local.tm_mon != month - 1) return std::nullopt;
  // Only moments the clock can show: what Parse returns, Format gives back unchanged.
  if (!InRange(static_cast<std::int64_t>(t))) return std::nullopt;
  return static_cast<std::int64_t>(t);
}

}  // namespace rubble
