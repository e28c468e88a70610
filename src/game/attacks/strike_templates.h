#pragma once
// Builds the templates of the strike attacks from their designer values: the unit templates of
// one launcher (with their models, moving parts, fire points and muzzle flashes), the rocket or
// bullet template with its trail, the explosion template that deactivates itself when played,
// and the dragon's breath, dust and follow camera; and the ring of launch pads of a launcher.
#include <vector>

#include "game/attacks/strike_data.h"
#include "platform/core/handle.h"

namespace rubble {

class Engine;
class SceneObject;

/// Which unit component the templates carry.
enum class StrikeKind { Aircraft, SpaceShip, Dragon };

/// One unit template per type of the launcher, built under holder (which keeps them out of the
/// scene), in the order of the types.
std::vector<Handle<SceneObject>> BuildStrikeUnitTemplates(Engine& engine, StrikeKind kind, const StrikeLauncherData& data,
                                                          SceneObject& holder);

/// The launcher's pads: count points on a circle of the given radius around centre at the given
/// height, each turned to face the centre, under parent.
std::vector<Handle<SceneObject>> BuildStrikePads(Engine& engine, const StrikePads& pads, Vec3 centre, SceneObject& parent,
                                                 const std::string& name);

}  // namespace rubble
