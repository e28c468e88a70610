#pragma once
// The work of rubble-fracture: read, check, fracture or slice, write, summarise.
#include <ostream>

#include "tool_options.h"

namespace rubble::tool {

enum ExitCode : int { kOk = 0, kUsage = 1, kBadInput = 2, kCannotWrite = 3, kInternal = 4 };

/// Runs the tool; the JSON summary goes to out, error lines to err. Never throws.
int Run(const ToolOptions& options, std::ostream& out, std::ostream& err);

}  // namespace rubble::tool
