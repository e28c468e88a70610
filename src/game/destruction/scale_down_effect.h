#pragma once
// A collector: loose building pieces (tag "Destroyed") that touch it vanish duration seconds
// later, except every skiprate-th touch, whose object is spared and untagged. A skiprate of 0
// or less spares nothing.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rubble {

struct ScaleDownEffect : ComponentOf<ScaleDownEffect> {
  float duration = 1;
  int skiprate = 3;
  int count = 0;

  void OnContactBegin(const Contact& contact) override;
  /// What one touch by the object does.
  void Touched(SceneObject& other);

 private:
  Routine ScaleObject(Handle<SceneObject> piece);
};

}  // namespace rubble
