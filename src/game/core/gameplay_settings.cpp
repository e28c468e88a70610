/*
 * Builds the settings by starting from the built-in values and replacing each key whose JSON value
 * passes its check. Load reads the text and hands it to Parse, and Shared keeps the result of the
 * first load for the whole run. Keys are judged separately, so one bad entry does not discard the
 * others.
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
namespace {

using Json = nlohmann::json;

void Bad(const std::string& file, const char* key, const char* why) {
  Log::Error("gameplay settings " + file + ": \"" + key + "\" " + why + "; using the built-in values");
}

// Whole numbers only, never wrapped: 4294967297 is not 1.
bool WholeNumberWithin(const Json& v, long long lo, long long hi) {
  if (!v.is_number_integer()) return false;
  // Values above the signed range are caught while still unsigned; read as signed,
  // 18446744073709551615 would become -1. The cast of hi requires it not to be negative.
  if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(hi)) return false;
  return v.get<long long>() >= lo && v.get<long long>() <= hi;
}

}  // namespace

float GameplaySettings::CountdownFor(int level) const {
  if (countdownSeconds.empty()) return 0;
  // With the ten built-in entries, level 4 reads index 3 and gives 170, while level 12 is held to
  // index 9 and gives 140. Levels below 1 must be caught before the cast, which would turn a
  // negative number into a huge index.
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
  // Without exceptions a syntax error yields a discarded value, tested next.
  const Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error("gameplay settings " + file + ": not a JSON object; using the built-in values");
    return s;
  }
  if (auto it = j.find("countdownSeconds"); it != j.end()) {
    // Entries collect in a local list and replace the built-in one only if all pass, so a list is
    // never half applied.
    std::vector<float> v;
    bool ok = it->is_array() && !it->empty();
    if (ok)
      for (const Json& e : *it) {
        if (!e.is_number() || !(e.get<double>() > 0 && e.get<double>() <= 86400)) {
          ok = false;
          break;
        }
        v.push_back(e.get<float>());
      }
    if (ok) s.countdownSeconds = std::move(v);
    else Bad(file, "countdownSeconds", "must be a non-empty list of numbers of seconds above 0, at most 86400");
  }
  if (auto it = j.find("attackPrices"); it != j.end()) {
    std::vector<int> v;
    // Unlike the countdown list, an empty price list is accepted.
    bool ok = it->is_array();
    if (ok)
      for (const Json& e : *it) {
        if (!WholeNumberWithin(e, 0, 1000000000)) {
          ok = false;
          break;
        }
        v.push_back(e.get<int>());
      }
    if (ok) s.attackPrices = std::move(v);
    else Bad(file, "attackPrices", "must be a list of non-negative whole numbers");
  }
  if (auto it = j.find("testBuildings"); it != j.end()) {
    if (WholeNumberWithin(*it, 1, 1000)) s.testBuildings = it->get<int>();
    else Bad(file, "testBuildings", "must be a whole number from 1 to 1000");
  }
  return s;
}

std::filesystem::path GameplaySettings::DefaultFile() {
  // A variable that is set but empty counts as unset.
  if (const char* dir = std::getenv("RUBBLE_GAME_DATA"); dir && *dir) return std::filesystem::path(dir) / "gameplay.json";
  return std::filesystem::path(RUBBLE_GAME_DATA_DIR) / "gameplay.json";
}

const GameplaySettings& GameplaySettings::Shared() {
  // The file is read on the first call; later changes to it or to the variable have no effect in
  // this run.
  static const GameplaySettings settings = Load(DefaultFile());
  return settings;
}

}  // namespace rubble
