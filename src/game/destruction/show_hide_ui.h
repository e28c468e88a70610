#pragma once
// Flips a container between shown and hidden when a key goes down.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/input/key.h"

namespace rubble {

class SceneObject;

struct ShowHideUi : ComponentOf<ShowHideUi> {
  Key keyCode = Key::U;
  Handle<SceneObject> container;  ///< may be empty

  void OnFrame() override;
  void Toggle();
};

/// Accepts a message of the destruction extension and does nothing with it.
struct NvLogger {
  static void Log(const char* /*msg*/) {}
};

}  // namespace rubble
