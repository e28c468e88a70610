/*
 * Polls the key every frame and flips the text object's own active flag; an empty handle is
 * ignored.
 */
#include "game/fracture/toggle_text.h"

#include "platform/core/scene_object.h"
#include "platform/input/input.h"

namespace rubble {

void ToggleText::OnFrame() {
  if (Input::GetKeyDown(toggleKey)) Toggle();
}

void ToggleText::Toggle() {
  if (textObject) textObject->SetActive(!textObject->ActiveSelf());
}

}  // namespace rubble
