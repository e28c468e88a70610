#pragma once
// Replaceable warning sink of the fracture library. The library has no engine dependency, so the
// engine (or a test) installs a handler that routes lines to its own log.
#include <functional>
#include <string_view>

namespace rubble::fracture {

enum class LogLevel { Info, Warning, Error };

using LogHandler = std::function<void(LogLevel, std::string_view)>;

/// Installs the handler for every later line; an empty handler restores the default (stderr).
void SetLogHandler(LogHandler handler);

/// Sends one plain text line to the current handler.
void Log(LogLevel level, std::string_view message);

}  // namespace rubble::fracture
