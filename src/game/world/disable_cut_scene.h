#pragma once
// The opening cut scene: the stick hides while it plays; after 7 s a fade covers the switch
// back to play, and lifts half a second later.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rubble {

struct DisableCutScene : ComponentOf<DisableCutScene> {
  Handle<SceneObject> cutScene;
  Handle<SceneObject> joystick;
  Handle<SceneObject> fadeImage;

  void OnStart() override { StartRoutine(Play()); }

 private:
  Routine Play();
};

}  // namespace rubble
