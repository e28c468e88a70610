#pragma once
// Substring match on captured log lines of one level (LogCapture::Contains matches whole lines).
#include <string_view>

#include "platform/core/log.h"

namespace rubble::test {

inline bool Logged(const LogCapture& log, std::string_view part, LogLevel level) {
  for (const LogLine& l : log.Lines())
    if (l.level == level && l.text.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace rubble::test
