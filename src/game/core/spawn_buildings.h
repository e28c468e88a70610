#pragma once
// Places the level's building set and counts demolitions against the level's total; the
// demolition that reaches the total completes the level.
#include <string>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace rubble {

struct SpawnBuildings : ComponentOf<SpawnBuildings> {
  Handle<SceneObject> posToSpawn;     ///< where the building set is placed
  Handle<SceneObject> ObjectToSpawn;  ///< template of the level's whole building set
  Handle<Image> barToFill;            ///< progress bar (filled image)
  Handle<Text> percText;              ///< percentage label next to the bar
  /// Buildings to demolish to win; scene data per level.
  float totallBuildings = 0;
  float demolishedBuildings = 0;

  /// The placed copy of ObjectToSpawn.
  Handle<SceneObject> spawned;

  void OnStart() override;

  /// Counts one demolished building.
  void BuildingDemolished();

  /// "<fill × 100 truncated> %".
  static std::string PercentText(float fillAmount);
};

}  // namespace rubble
