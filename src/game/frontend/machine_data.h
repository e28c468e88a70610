#pragma once
// The ground machines of the tank mode, as the machine picker offers them (data/machines.json):
// name, price in coins, look (body and accent colours), speed and fire rate.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/math/color.h"

namespace rubble {

struct MachineData {
  std::string name;
  int price = 0;
  Color body{0.4f, 0.5f, 0.3f, 1};
  Color accent{0.2f, 0.25f, 0.15f, 1};
  float speed = 8;     ///< world units per second
  float fireRate = 1;  ///< seconds between shots
};

/// Reads the machine list. A missing or malformed file, or a bad entry, is logged as an error
/// naming the file and the entry; the entries that read well are kept, and an empty result
/// becomes one free machine so the picker always has something to offer. Machine 1 is free.
std::vector<MachineData> LoadMachines(const std::filesystem::path& file);

}  // namespace rubble
