#pragma once
// Events the fracture components fire. Both may be absent; copies of the record (fragments that
// break again) share the same events.
#include <memory>

#include "platform/core/event.h"
#include "platform/math/vec3.h"

namespace rubble {

class Collider;
class SceneObject;

struct CallbackOptions {
  /// (instigator collider or null, fractured object, point in world space)
  std::shared_ptr<Event<Collider*, SceneObject*, Vec3>> onFracture;
  std::shared_ptr<Event<>> onCompleted;

  void CallOnFracture(Collider* instigator, SceneObject* fracturedObject, Vec3 point) const {
    if (onFracture) onFracture->Invoke(instigator, fracturedObject, point);
  }
  void CallOnCompleted() const {
    if (onCompleted) onCompleted->Invoke();
  }
};

}  // namespace rubble
