/*
 * Works out the data folder from the environment without creating it: an absolute XDG_DATA_HOME
 * wins, then the home folder, then a folder relative to the working directory.
 */
#include "platform/store/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace rubble {

std::filesystem::path DataDirFrom(const char* xdgDataHome, const char* home) {
  // Relative XDG paths are invalid by the base-directory rules and are ignored.
  if (xdgDataHome && *xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute())
    return std::filesystem::path(xdgDataHome) / "rubble";
  if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "rubble";
  return std::filesystem::path("rubble-data");
}

std::filesystem::path DefaultDataDir() {
  const char* home = std::getenv("HOME");
  // An unset or empty HOME falls back to the user's passwd entry.
  if (!home || !*home) {
    if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
  }
  return DataDirFrom(std::getenv("XDG_DATA_HOME"), home);
}

}  // namespace rubble
