/*
 * Stateless helpers that look up the button, image, camera and hit anew at each call and treat a
 * missing one as a normal case: no change, or an empty result.
 */
#include "game/attacks/launcher_buttons.h"

#include "platform/core/scene_object.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"

namespace rubble {

void SetButtonHighlight(const std::vector<Handle<SceneObject>>& buttons, int index,
                        const std::shared_ptr<const UiMaterial>& shine, bool on) {
  // The range is tested on the signed value, so -1 for "none selected" never reaches the cast,
  // where it would become a huge index.
  if (index < 0 || index >= static_cast<int>(buttons.size())) return;
  if (SceneObject* button = buttons[static_cast<std::size_t>(index)].Get())
    if (auto* image = button->GetComponent<Image>()) image->material = on ? shine : nullptr;
}

std::optional<Vec3> TapPoint(Vec2 screen) {
  Camera* camera = Camera::Main();
  if (!camera) return std::nullopt;
  const auto hit = Physics::Raycast(camera->ScreenPointToRay(screen));
  if (!hit) return std::nullopt;
  return hit->point;
}

}  // namespace rubble
