#pragma once
// Static relay through which a destructible building reports its demolition without knowing
// the scene's SpawnBuildings.
#include "platform/core/handle.h"

namespace rubble {

struct SpawnBuildings;

class DemolishedBuildings {
 public:
  /// The scene's building counter; set by SpawnBuildings when it starts.
  static inline Handle<SpawnBuildings> spawnBuildings;

  /// Counts one demolished building; ignored while no counter is registered.
  static void buildingDemolished();
};

}  // namespace rubble
