/*
 * Forwards each demolition to the registered counter, if it still exists.
 */
#include "game/core/demolished_buildings.h"

#include "game/core/spawn_buildings.h"

namespace rubble {

void DemolishedBuildings::buildingDemolished() {
  if (SpawnBuildings* s = spawnBuildings.Get()) s->BuildingDemolished();
}

}  // namespace rubble
