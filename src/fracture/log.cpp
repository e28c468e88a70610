/*
 * Passes each line to one process-wide handler, or to stderr while none is set.
 */
#include "fracture/log.h"

#include <cstdio>
#include <utility>

namespace rubble::fracture {
namespace {

LogHandler& Handler() {
  static LogHandler handler;
  return handler;
}

}  // namespace

void SetLogHandler(LogHandler handler) { Handler() = std::move(handler); }

void Log(LogLevel level, std::string_view message) {
  if (const LogHandler& h = Handler()) {
    h(level, message);
    return;
  }
  // A string_view need not end in a null character, so its length limits the print.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace rubble::fracture
