/*
 * Loads the machine list from JSON and answers lookups by player number. Load reads the text and
 * hands it to Parse, which checks each entry through ReadEntry and keeps the good ones. When
 * nothing usable results, both return Fallback's single default machine, so a loaded catalog is
 * never empty, and ForPlayer relies on that.
 */
#include "game/vehicles/machine_catalog.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/core/data_file.h"
#include "platform/core/log.h"

#ifndef RUBBLE_DATA_DIR
#define RUBBLE_DATA_DIR "data"
#endif

namespace rubble {
namespace {

struct LookName {
  MachineLook look;
  const char* name;
};
// Read in both directions, by name and by look, so a new MachineLook needs a row here and a case
// in ModelOf.
constexpr LookName kLooks[] = {{MachineLook::LightTank, "light_tank"},
                               {MachineLook::HeavyTank, "heavy_tank"},
                               {MachineLook::RocketTruck, "rocket_truck"},
                               {MachineLook::ArmouredCar, "armoured_car"}};

MachineCatalog Fallback() {
  MachineCatalog c;
  c.machines.emplace_back();
  return c;
}

// Every value has a range: a machine that drives or fires without bound is not a machine the
// tank mode can play.
void ReadEntry(const DataFields& f, MachineSpec& m) {
  f.Need("name");
  f.Text("name", m.name, /*nonEmpty=*/true);
  f.Need("price");
  f.Integer("price", m.price, 0, 1000000000);
  f.Need("look");
  f.Text("look", m.look);
  // Sets m.model as a side effect; an unknown name leaves it unchanged and fails the entry.
  if (!MachineLookFromName(m.look, m.model)) f.Fail("unknown \"look\" \"" + m.look + "\"");
  f.Need("speed");
  f.Number("speed", m.speed, 0.1, 200);
  f.Need("fireRate");
  f.Number("fireRate", m.fireRate, 0.05, 60);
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

content::MachineModel ModelOf(MachineLook look) {
  switch (look) {
    case MachineLook::LightTank: return content::MachineModel::LightTank;
    case MachineLook::HeavyTank: return content::MachineModel::HeavyTank;
    case MachineLook::RocketTruck: return content::MachineModel::RocketTruck;
    case MachineLook::ArmouredCar: return content::MachineModel::ArmouredCar;
  }
  return content::MachineModel::LightTank;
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
  // The false argument turns off exceptions: bad JSON comes back as a discarded value, which is
  // tested first below.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("machines") || !root["machines"].is_array()) {
    Log::Error("Machines: " + source + " needs an object with a \"machines\" list; using one default machine");
    return Fallback();
  }
  MachineCatalog c;
  const nlohmann::json& list = root["machines"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    MachineSpec m;
    try {
      ReadEntry(DataFields(list[i], "machine " + std::to_string(i + 1)), m);
    } catch (const DataFieldError& e) {
      Log::Warning("Machines: " + source + ": " + e.what() + "; left out");
      // A skipped entry leaves no gap: if entry 2 of 3 fails, entry 3 becomes machine 2.
      continue;
    }
    c.machines.push_back(std::move(m));
  }
  if (c.machines.empty()) {
    Log::Error("Machines: " + source + " has no usable machine; using one default machine");
    return Fallback();
  }
  // A price on machine 1 is only warned about; the entry stays as read.
  if (c.machines.front().price != 0)
    Log::Warning("Machines: " + source + ": machine 1 is owned from the start, its price is never asked");
  return c;
}

std::filesystem::path MachineCatalog::DefaultFile() {
  // An empty variable counts as unset, so the built-in folder is used.
  if (const char* dir = std::getenv("RUBBLE_DATA"); dir && *dir) return std::filesystem::path(dir) / "machines.json";
  return std::filesystem::path(RUBBLE_DATA_DIR) / "machines.json";
}

const MachineSpec& MachineCatalog::ForPlayer(int player) const {
  // Player 1 maps to index 0. The first test also keeps zero and negative numbers away from the
  // unsigned cast, where -1 would become a huge index.
  if (player >= 1 && static_cast<std::size_t>(player) <= machines.size()) return machines[static_cast<std::size_t>(player) - 1];
  Log::Warning("Machines: no machine " + std::to_string(player) + "; driving machine 1");
  return machines.front();
}

}  // namespace rubble
