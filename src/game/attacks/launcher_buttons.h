#pragma once
// What the strike launchers share with each other: the highlight of the selected type's button
// (its image drawn with the shine material) and the tap's ray from the main camera.
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/handle.h"
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"

namespace rubble {

class SceneObject;
struct UiMaterial;

/// Draws the image of buttons[index] with shine (on) or its default material (off). An index
/// without a button (or -1) is left alone.
void SetButtonHighlight(const std::vector<Handle<SceneObject>>& buttons, int index,
                        const std::shared_ptr<const UiMaterial>& shine, bool on);

/// The world point that a ray from the main camera through the screen point (pixels, top-left
/// origin) first hits, over unlimited length on the default layers; nothing without a hit or
/// without a main camera.
std::optional<Vec3> TapPoint(Vec2 screen);

}  // namespace rubble
