#pragma once
// Puts the natural attacks into a city: the lightning and tornado templates, the natural-attacks
// launcher (high above the camera rig, so bolts come down from the sky), its two type buttons
// above the attack's button in the gameplay screen, and the post-processing volume whose vignette
// the launcher pulses (the city's own when it has one).
#include "game/attacks/natural_data.h"
#include "platform/core/handle.h"

namespace rubble {

class Engine;
class SceneObject;
struct GameplayHud;

/// Attack bar slot of the natural attacks in the cities.
inline constexpr int kNaturalAttackSlot = 6;

/// Builds the templates under templates (an inactive holder), the launcher under cameraRig and
/// the type buttons in hud's controls of attackSlot, and makes the launcher the one the attack
/// selection enables for that slot. Returns the launcher object.
SceneObject& AddNaturalAttacks(Engine& engine, SceneObject& templates, SceneObject& cameraRig, GameplayHud& hud,
                               const NaturalAttackData& data, int attackSlot = kNaturalAttackSlot);

/// The tornado template as the cities use it (for tests and benchmarks that need one alone).
SceneObject& BuildTornadoTemplate(Engine& engine, const NaturalAttackData& data, SceneObject* parent);
/// The lightning template as the cities use it.
SceneObject& BuildLightningTemplate(Engine& engine, const NaturalAttackData& data, SceneObject* parent);

}  // namespace rubble
