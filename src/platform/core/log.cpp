/*
 * Keeps log lines in one process-wide list and passes each new line to standard error, if echo is
 * on, and to an optional sink. TakeRecent reads from a moving start index, while Lines and the
 * LogCapture lookups see the whole kept list. Trimming and clearing must therefore adjust that
 * index along with the list.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace rubble {
namespace {

struct LogState {
  std::vector<LogLine> lines;
  std::size_t recentStart = 0;
  bool echo = true;
  Log::Sink sink;
};

LogState& State() {
  static LogState s;
  return s;
}

// Long runs must not grow without bound; keep the newest lines.
constexpr std::size_t kMaxKept = 100000;

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (s.lines.size() >= kMaxKept) {
    const std::size_t drop = kMaxKept / 2;
    s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<std::ptrdiff_t>(drop));
    // The index shifts with the erased lines: 70000 becomes 20000, while 30000 becomes 0 and the
    // untaken lines among those dropped are lost.
    s.recentStart = s.recentStart > drop ? s.recentStart - drop : 0;
  }
  s.lines.push_back({level, std::string(text)});
  if (s.echo) {
    const char* mark = level == LogLevel::Error ? "E " : (level == LogLevel::Warning ? "W " : "");
    // The view need not end in a null character, so its length is passed explicitly.
    std::fprintf(stderr, "%s%.*s\n", mark, static_cast<int>(text.size()), text.data());
  }
  // The sink gets a reference into the list, so it must copy whatever it keeps.
  if (s.sink) s.sink(s.lines.back());
}

std::vector<LogLine> Log::TakeRecent() {
  LogState& s = State();
  std::vector<LogLine> out(s.lines.begin() + static_cast<std::ptrdiff_t>(s.recentStart), s.lines.end());
  s.recentStart = s.lines.size();
  return out;
}

const std::vector<LogLine>& Log::Lines() { return State().lines; }

void Log::Clear() {
  State().lines.clear();
  State().recentStart = 0;
}

void Log::SetConsoleEcho(bool on) { State().echo = on; }
void Log::SetSink(Sink sink) { State().sink = std::move(sink); }

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
  for (const LogLine& l : Log::Lines())
    if (l.level == level && l.text == text) return true;
  return false;
}

bool LogCapture::ContainsText(std::string_view text) const {
  for (const LogLine& l : Log::Lines())
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

std::size_t LogCapture::Count(LogLevel level) const {
  std::size_t n = 0;
  for (const LogLine& l : Log::Lines()) n += l.level == level;
  return n;
}

}  // namespace rubble
