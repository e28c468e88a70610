/*
 * Start-up places a copy of the template building set and publishes this component through
 * DemolishedBuildings. Each call to BuildingDemolished then raises one shared count, from which
 * the bar, the label and the win check follow.
 */
#include "game/core/spawn_buildings.h"

#include <algorithm>

#include "game/core/demolished_buildings.h"
#include "game/core/game_play_manager.h"
#include "platform/core/engine.h"

namespace rubble {

void SpawnBuildings::OnStart() {
  if (const SceneObject* source = ObjectToSpawn.Get()) {
    Engine& engine = Engine::Current();
    SceneObject* at = posToSpawn.Get();
    SceneObject& copy = at ? engine.Copy(*source, at->GetTransform().Position(), at->GetTransform().Rotation())
                           : engine.Copy(*source);
    copy.SetActive(true);  // the template waits inactive in the scene
    spawned = copy;
  }
  DemolishedBuildings::spawnBuildings = this;
}

std::string SpawnBuildings::PercentText(float fillAmount) {
  return std::to_string(static_cast<int>(fillAmount * 100.0f)) + " %";
}

void SpawnBuildings::BuildingDemolished() {
  demolishedBuildings += 1;
  // A total of 0 reads as a full bar instead of dividing by zero. With 3 of 8 demolished the fill
  // is 0.375 and the label "37 %".
  float fill = totallBuildings != 0 ? demolishedBuildings / totallBuildings : 1.0f;
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (Image* bar = barToFill.Get()) {
    bar->SetFillAmount(fill);
    fill = bar->FillAmount();
  }
  if (Text* t = percText.Get()) t->text = PercentText(fill);
  // Exact equality makes only the demolition that reaches the total fire; later ones raise the
  // count past it.
  if (totallBuildings == demolishedBuildings)
    if (GamePlayManager* m = GamePlayManager::instance.Get()) m->LevelComplete();
}

}  // namespace rubble
