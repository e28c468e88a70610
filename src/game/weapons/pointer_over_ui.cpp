/*
 * Asks the interface system what lies under a point, if one exists.
 */
#include "game/weapons/pointer_over_ui.h"

#include "platform/ui/ui_system.h"

namespace rubble {

bool PointerOverUi(Vec2 screenPoint) {
  UiSystem* ui = UiSystem::Find();
  return ui && ui->Raycast(screenPoint) != nullptr;
}

}  // namespace rubble
