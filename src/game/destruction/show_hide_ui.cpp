/*
 * Polls the key each frame and inverts the container's own active flag on a press.
 */
#include "game/destruction/show_hide_ui.h"

#include "platform/core/scene_object.h"
#include "platform/input/input.h"

namespace rubble {

void ShowHideUi::OnFrame() {
  if (Input::GetKeyDown(keyCode)) Toggle();
}

void ShowHideUi::Toggle() {
  if (container) container->SetActive(!container->ActiveSelf());
}

}  // namespace rubble
