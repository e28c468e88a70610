/*
 * Turns the machine list's JSON into checked specs and answers which one a player drives. Load
 * reads the text and hands it to Parse, which runs each entry through ReadEntry and keeps the good
 * ones. Both replace an unusable result with a single default machine, so the catalogs they return
 * are never empty. ForPlayer relies on that when it falls back to the first machine.
 */
#include "game/vehicles/machine_catalog.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/data_file.h"
#include "platform/core/log.h"

#ifndef RUBBLE_DATA_DIR
// Used when the build defines no folder; being relative, it is resolved against the working
// directory.
#define RUBBLE_DATA_DIR "data"
#endif

namespace rubble {
namespace {

struct LookName {
  MachineLook look;
  const char* name;
};
// Serves both lookup directions. A new look needs a row here, or its name is refused and
// MachineLookName answers with the first row's name.
constexpr LookName kLooks[] = {{MachineLook::LightTank, "light_tank"},
                               {MachineLook::HeavyTank, "heavy_tank"},
                               {MachineLook::RocketTruck, "rocket_truck"},
                               {MachineLook::ArmouredCar, "armoured_car"}};

MachineCatalog Fallback() {
  MachineCatalog c;
  // The default machine is made of MachineSpec's member initialisers, so changing those changes
  // the fallback too.
  c.machines.emplace_back();
  return c;
}

// Writes out only on success, so a refused value leaves the spec's default in place.
bool PositiveNumber(const nlohmann::json& j, const char* key, float& out) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return false;
  const double v = it->get<double>();
  if (!std::isfinite(v) || v <= 0) return false;
  out = static_cast<float>(v);
  return true;
}

// The reason an entry is refused, or empty when it is good.
std::string ReadEntry(const nlohmann::json& j, MachineSpec& m) {
  if (!j.is_object()) return "is not an object";
  const auto name = j.find("name");
  if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) return "needs a \"name\" text";
  m.name = name->get<std::string>();
  const auto price = j.find("price");
  // The range is checked as long long before the cast, so the price is sure to fit an int. A price
  // written as 100.0 is a floating-point number in JSON and is refused.
  if (price == j.end() || !price->is_number_integer() || price->get<long long>() < 0 ||
      price->get<long long>() > 1000000000)
    return "needs a whole \"price\" of 0 or more";
  m.price = static_cast<int>(price->get<long long>());
  const auto look = j.find("look");
  if (look == j.end() || !look->is_string()) return "needs a \"look\" text";
  m.look = look->get<std::string>();
  if (!MachineLookFromName(m.look, m.model)) return "has an unknown look \"" + m.look + "\"";
  if (!PositiveNumber(j, "speed", m.speed)) return "needs a \"speed\" above 0";
  if (!PositiveNumber(j, "fireRate", m.fireRate)) return "needs a \"fireRate\" above 0";
  return {};
}

}  // namespace

bool MachineLookFromName(const std::string& name, MachineLook& look) {
  for (const LookName& l : kLooks)
    if (name == l.name) {
      look = l.look;
      return true;
    }
  return false;
}

const char* MachineLookName(MachineLook look) {
  for (const LookName& l : kLooks)
    if (l.look == look) return l.name;
  return kLooks[0].name;
}

MachineCatalog MachineCatalog::Load(const std::filesystem::path& file) {
  std::string text, problem;
  if (!ReadDataFile(file, text, problem)) {
    Log::Error("Machines: " + file.string() + ": " + problem + "; using one default machine");
    return Fallback();
  }
  return Parse(text, file.string());
}

MachineCatalog MachineCatalog::Parse(const std::string& text, const std::string& source) {
  // The false turns exceptions off: broken JSON comes back as a discarded value, which the next
  // line tests first.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("machines") || !root["machines"].is_array()) {
    Log::Error("Machines: " + source + " needs an object with a \"machines\" list; using one default machine");
    return Fallback();
  }
  MachineCatalog c;
  const nlohmann::json& list = root["machines"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    // A fresh spec for each entry, because ReadEntry may fill some fields before it refuses the
    // rest.
    MachineSpec m;
    const std::string fault = ReadEntry(list[i], m);
    if (!fault.empty()) {
      // The number is the position in the file. Leaving an entry out moves later ones up: if the
      // second of three is refused, the third becomes machine 2 for ForPlayer.
      Log::Warning("Machines: " + source + ": machine " + std::to_string(i + 1) + " " + fault + "; left out");
      continue;
    }
    c.machines.push_back(std::move(m));
  }
  if (c.machines.empty()) {
    Log::Error("Machines: " + source + " has no usable machine; using one default machine");
    return Fallback();
  }
  if (c.machines.front().price != 0)
    Log::Warning("Machines: " + source + ": machine 1 is owned from the start, its price is never asked");
  return c;
}

std::filesystem::path MachineCatalog::DefaultFile() {
  // An empty RUBBLE_DATA counts as unset.
  if (const char* dir = std::getenv("RUBBLE_DATA"); dir && *dir) return std::filesystem::path(dir) / "machines.json";
  return std::filesystem::path(RUBBLE_DATA_DIR) / "machines.json";
}

const MachineSpec& MachineCatalog::ForPlayer(int player) const {
  // The lower bound is tested before the cast, since a negative number would turn into a huge
  // index. With four machines, 4 gives the last one, while 0 and 5 fall through to machine 1. The
  // returned reference points into the list, so it must not outlive the catalog.
  if (player >= 1 && static_cast<std::size_t>(player) <= machines.size()) return machines[static_cast<std::size_t>(player) - 1];
  Log::Warning("Machines: no machine " + std::to_string(player) + "; driving machine 1");
  return machines.front();
}

}  // namespace rubble
