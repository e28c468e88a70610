#pragma once
// Shows or hides its own object; bound to simple close buttons.
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace rubble {

struct PanelToggle : ComponentOf<PanelToggle> {
  void Show() { Object().SetActive(true); }
  void Hide() { Object().SetActive(false); }
};

}  // namespace rubble
