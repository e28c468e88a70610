#pragma once
// Where the game keeps its files (settings database, event log, service configuration).
#include <filesystem>

namespace rubble {

/// $XDG_DATA_HOME/rubble when that is set to an absolute path, else ~/.local/share/rubble
/// ($HOME, or the account's home folder), else ./rubble-data as a last resort.
std::filesystem::path DefaultDataDir();

/// The same rule over given values (null or empty means unset); DefaultDataDir reads the
/// environment and passes it here.
std::filesystem::path DataDirFrom(const char* xdgDataHome, const char* home);

}  // namespace rubble
