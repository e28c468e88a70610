#pragma once
// Puts the strike attacks (aircraft, helicopter, spaceships, dragon) into a city scene: their
// templates, launch pads, launcher objects, type buttons and their place in the attack bar of the
// gameplay screen. Call after BuildGameplayHud; the attack bar must have a slot at each index.
#include <memory>

#include "game/attacks/strike_data.h"
#include "platform/core/handle.h"
#include "platform/math/vec3.h"

namespace rubble {

class Engine;
class SceneObject;
class SoundSource;
struct GameplayHud;
struct UiMaterial;

/// What the attacks need of the city scene.
struct StrikeScene {
  Engine* engine = nullptr;
  SceneObject* templates = nullptr;   ///< inactive holder that keeps templates out of the scene
  SceneObject* cameraRig = nullptr;   ///< launchers ride with the camera (their fallback launch point)
  SceneObject* padParent = nullptr;   ///< parent of the launch pads
  Vec3 cityCentre;                    ///< the pads ring this point
  GameplayHud* hud = nullptr;
  std::shared_ptr<const UiMaterial> shineMat;  ///< highlight of the selected type's button
  Handle<SoundSource> selectSound;    ///< played when a type is selected
};

/// Attack bar slots of the strike attacks.
struct StrikeSlots {
  int spaceship = 4;
  int helicopter = 5;
  int aircraft = 8;
  int dragon = 9;
};

/// Each returns its launcher object (inactive until the attack is selected), named after the
/// launcher component; a second aircraft launcher (the helicopter's) is named by `name`.
SceneObject& AddAircraftAttack(StrikeScene& scene, const StrikeLauncherData& data, int slot,
                               const char* name = "AircraftLauncher");
SceneObject& AddSpaceShipAttack(StrikeScene& scene, const StrikeLauncherData& data, int slot);
SceneObject& AddDragonAttack(StrikeScene& scene, const StrikeLauncherData& data, int slot);
/// All four, from one strike set.
void AddStrikeAttacks(StrikeScene& scene, const StrikeSet& set, const StrikeSlots& slots = {});

}  // namespace rubble
