#include "game/core/gameplay_settings.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

#ifndef RUBBLE_GAME_DATA_DIR
#define RUBBLE_GAME_DATA_DIR "data/game"
#endif

namespace rubble {
namespace {

using Json = nlohmann::json;

void Bad(const std::filesystem::path& file, const char* key, const char* why) {
  Log::Error("gameplay settings " + file.string() + ": \"" + key + "\" " + why + "; using the built-in values");
}

}  // namespace

float GameplaySettings::CountdownFor(int level) const {
  if (countdownSeconds.empty()) return 0;
  const std::size_t i = level < 1 ? 0 : static_cast<std::size_t>(level - 1);
  return countdownSeconds[std::min(i, countdownSeconds.size() - 1)];
}

GameplaySettings GameplaySettings::Load(const std::filesystem::path& file) {
  GameplaySettings s;
  std::ifstream in(file);
  if (!in) {
    Log::Error("gameplay settings " + file.string() + ": cannot open; using the built-in values");
    return s;
  }
  const Json j = Json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error("gameplay settings " + file.string() + ": not a JSON object; using the built-in values");
    return s;
  }
  if (auto it = j.find("countdownSeconds"); it != j.end()) {
    std::vector<float> v;
    bool ok = it->is_array() && !it->empty();
    if (ok)
      for (const Json& e : *it) {
        if (!e.is_number() || e.get<double>() <= 0) {
          ok = false;
          break;
        }
        v.push_back(e.get<float>());
      }
    if (ok) s.countdownSeconds = std::move(v);
    else Bad(file, "countdownSeconds", "must be a non-empty list of positive numbers");
  }
  if (auto it = j.find("attackPrices"); it != j.end()) {
    std::vector<int> v;
    bool ok = it->is_array();
    if (ok)
      for (const Json& e : *it) {
        if (!e.is_number_integer() || e.get<long long>() < 0 || e.get<long long>() > 1000000000) {
          ok = false;
          break;
        }
        v.push_back(e.get<int>());
      }
    if (ok) s.attackPrices = std::move(v);
    else Bad(file, "attackPrices", "must be a list of non-negative whole numbers");
  }
  if (auto it = j.find("testBuildings"); it != j.end()) {
    if (it->is_number_integer() && it->get<long long>() >= 1 && it->get<long long>() <= 1000) s.testBuildings = it->get<int>();
    else Bad(file, "testBuildings", "must be a whole number from 1 to 1000");
  }
  return s;
}

std::filesystem::path GameplaySettings::DefaultFile() {
  if (const char* dir = std::getenv("RUBBLE_GAME_DATA"); dir && *dir) return std::filesystem::path(dir) / "gameplay.json";
  return std::filesystem::path(RUBBLE_GAME_DATA_DIR) / "gameplay.json";
}

const GameplaySettings& GameplaySettings::Shared() {
  static const GameplaySettings settings = Load(DefaultFile());
  return settings;
}

}  // namespace rubble
