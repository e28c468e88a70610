/*
 * Walks a chain of objects by showing one at a time. A checkpoint touched by the player reports to
 * the manager on its parent object and then hides itself; the manager counts the report and shows
 * the next checkpoint, or the goal after the last.
 */
#include "game/world/check_points.h"

#include "game/core/sound_controller.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace rubble {
namespace {
void Show(const Handle<SceneObject>& o, bool on) {
  if (SceneObject* s = o.Get()) s->SetActive(on);
}
}  // namespace

void CheckPointsManager::OnStart() {
  Show(Target, false);
  // Returning here keeps front() below from being called on an empty list.
  if (checkPoints.empty()) {
    Log::Warning("CheckPointsManager on " + Object().Name() + ": no checkpoints; the chain does not start.");
    return;
  }
  for (const auto& c : checkPoints) Show(c, false);
  Show(checkPoints.front(), true);
}

void CheckPointsManager::CheckpointCollected() {
  ++count;
  if (SoundController* s = SoundController::instance.Get()) s->PlayCollectSound();
  // count has already been raised, so it is the index of the next checkpoint: with three, the
  // first collection shows index 1 and the third, at count 3, shows Target.
  if (count < static_cast<int>(checkPoints.size())) {
    Show(checkPoints[static_cast<std::size_t>(count)], true);
    Show(Target, false);
  } else {
    Show(Target, true);
  }
}

void CheckPoint::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("Player")) Collect();
}

void CheckPoint::Collect() {
  if (SceneObject* parent = Object().Parent())
    if (auto* manager = parent->GetComponent<CheckPointsManager>()) manager->CheckpointCollected();
  Object().SetActive(false);
}

}  // namespace rubble
