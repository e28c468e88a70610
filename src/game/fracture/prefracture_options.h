#pragma once
#include <string>

namespace rubble {

struct PrefractureOptions {
  bool unfreezeAll = true;          ///< one hit releases the whole set
  bool saveFragmentsToDisk = false; ///< accepted; rubble-fracture writes sets ahead of time
  std::string saveLocation;         ///< accepted, without effect in the game
};

}  // namespace rubble
