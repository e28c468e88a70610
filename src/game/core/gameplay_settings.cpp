/*
 * Builds a GameplaySettings value from JSON text and falls back to the struct's built-in numbers
 * where that fails. Shared runs Load once on the path from DefaultFile, Load reads the text, and
 * Parse fills the fields. Callers get a value either way, so the log is the only sign of a bad
 * file.
 */
#include "game/core/gameplay_settings.h"

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/core/data_file.h"
#include "platform/core/log.h"

#ifndef RUBBLE_GAME_DATA_DIR
#define RUBBLE_GAME_DATA_DIR "data/game"
#endif

namespace rubble {
// The level is clamped at both ends: with the ten built-in entries, level 0 reads index 0 (180 s)
// and level 12 reads index 9 (140 s). The empty check must come first, because size() - 1 would
// wrap on an empty list.
float GameplaySettings::CountdownFor(int level) const {
  if (countdownSeconds.empty()) return 0;
  const std::size_t i = level < 1 ? 0 : static_cast<std::size_t>(level - 1);
  return countdownSeconds[std::min(i, countdownSeconds.size() - 1)];
}

GameplaySettings GameplaySettings::Load(const std::filesystem::path& file) {
  std::string text, problem;
  if (!ReadDataFile(file, text, problem)) {
    Log::Error("gameplay settings " + file.string() + ": " + problem + "; using the built-in values");
    return GameplaySettings();
  }
  return Parse(text, file.string());
}

GameplaySettings GameplaySettings::Parse(const std::string& text, const std::string& file) {
  GameplaySettings s;
  nlohmann::json j;
  std::string problem;
  if (!ParseDataObject(text, j, problem)) {
    Log::Error("gameplay settings " + file + ": " + problem + "; using the built-in values");
    return s;
  }
  // The rest of the file is used when one field is bad: that field keeps its built-in value.
  const DataFields f = DataFields::Warning(j, "gameplay settings " + file, "using the built-in value");
  f.NumberList("countdownSeconds", s.countdownSeconds, 0.001, 86400, 1);
  f.IntegerList("attackPrices", s.attackPrices, 0, 1000000000);
  f.Integer("testBuildings", s.testBuildings, 1, 1000);
  return s;
}

std::filesystem::path GameplaySettings::DefaultFile() {
  // A variable that is set but empty counts as unset.
  if (const char* dir = std::getenv("RUBBLE_GAME_DATA"); dir && *dir) return std::filesystem::path(dir) / "gameplay.json";
  return std::filesystem::path(RUBBLE_GAME_DATA_DIR) / "gameplay.json";
}

const GameplaySettings& GameplaySettings::Shared() {
  // Loaded on the first call; later changes to the file or the variable are not seen in this run.
  static const GameplaySettings settings = Load(DefaultFile());
  return settings;
}

}  // namespace rubble
