/*
 * Each contact counts as one touch, which either spares the object or, for a tagged piece, starts
 * a delayed deactivation.
 */
#include "game/destruction/scale_down_effect.h"

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"

namespace rubble {

void ScaleDownEffect::OnContactBegin(const Contact& contact) {
  if (contact.collider) Touched(contact.collider->Object());
}

void ScaleDownEffect::Touched(SceneObject& other) {
  ++count;
  // With a skiprate of 3, the third touch spares and restarts the count.
  if (skiprate > 0 && count % skiprate == 0) {
    count = 0;
    other.SetTag("Untagged");
    return;
  }
  if (other.CompareTag("Destroyed")) StartRoutine(ScaleObject(&other));
}

Routine ScaleDownEffect::ScaleObject(Handle<SceneObject> piece) {
  co_await WaitSeconds(duration);
  // The piece may be destroyed during the wait.
  if (SceneObject* p = piece.Get()) p->SetActive(false);
}

}  // namespace rubble
