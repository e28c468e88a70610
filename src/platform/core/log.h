#pragma once
// The debug log: plain text lines at three levels. The game adds no prefix or timestamp; the
// console sink marks warnings and errors only for people reading a terminal.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rubble {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  /// Lines written since the last call (kept for the automation protocol and tests).
  static std::vector<LogLine> TakeRecent();
  /// Lines written since the last Clear (tests read this).
  static const std::vector<LogLine>& Lines();
  static void Clear();
  /// Whether lines also go to standard error (on by default; tests may turn it off).
  static void SetConsoleEcho(bool on);
  /// Extra sink called for each line, for example a file or the on-screen console.
  using Sink = std::function<void(const LogLine&)>;
  static void SetSink(Sink sink);
};

/// Scoped capture for tests: clears the log on construction and offers lookups.
class LogCapture {
 public:
  LogCapture() { Log::Clear(); }
  bool Contains(std::string_view text, LogLevel level) const;
  bool ContainsText(std::string_view text) const;
  std::size_t Count(LogLevel level) const;
  const std::vector<LogLine>& Lines() const { return Log::Lines(); }
};

const char* ToString(LogLevel level);

}  // namespace rubble
