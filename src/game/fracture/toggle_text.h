#pragma once
// Shows or hides a text object when a key goes down.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/input/key.h"

namespace rubble {

class SceneObject;

struct ToggleText : ComponentOf<ToggleText> {
  Key toggleKey = Key::H;
  Handle<SceneObject> textObject;  ///< may be empty

  void OnFrame() override;
  void Toggle();
};

}  // namespace rubble
