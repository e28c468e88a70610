#pragma once
// The machines the tank mode drives, read from data/machines.json. The garage sells them and
// the city's tank mode builds the one the player chose (PlayerStore::GetPlayer(), 1-based).
//
// File format (one top-level object, machines in garage order; machine 1 is the free one):
//   {"machines": [
//     {"name": "Scout", "price": 0, "look": "light_tank", "speed": 12, "fireRate": 0.7},
//     ...]}
//   name      text shown in the garage
//   price     coins, 0 to 1000000000
//   look      the procedural model: "light_tank", "heavy_tank", "rocket_truck", "armoured_car"
//   speed     top speed, world units per second, 0.1 to 200
//   fireRate  seconds between two shots, 0.05 to 60
#include <filesystem>
#include <string>
#include <vector>

#include "content/vehicle_meshes.h"

namespace rubble {

enum class MachineLook { LightTank, HeavyTank, RocketTruck, ArmouredCar };

/// The look named in the data file, or nothing for an unknown name.
bool MachineLookFromName(const std::string& name, MachineLook& look);
const char* MachineLookName(MachineLook look);
/// The procedural model that draws a look (the garage and the tank mode build the same one).
content::MachineModel ModelOf(MachineLook look);

struct MachineSpec {
  std::string name = "Scout";
  int price = 0;
  std::string look = "light_tank";
  MachineLook model = MachineLook::LightTank;  ///< look as parsed
  float speed = 12;
  float fireRate = 0.7f;
};

struct MachineCatalog {
  std::vector<MachineSpec> machines;

  /// Reads the file. A missing or malformed file logs an error and gives one default machine;
  /// a malformed entry logs a warning and is left out (a file with no good entry gives the
  /// default machine too).
  static MachineCatalog Load(const std::filesystem::path& file);
  /// The same from JSON text; `source` names it in log lines.
  static MachineCatalog Parse(const std::string& text, const std::string& source);
  /// data/machines.json (RUBBLE_DATA overrides the data folder).
  static std::filesystem::path DefaultFile();

  /// Machine number `player` (1-based). Numbers outside the list log a warning and give
  /// machine 1, so a stale choice never leaves the tank mode without a machine.
  const MachineSpec& ForPlayer(int player) const;
};

}  // namespace rubble
