#pragma once
// The damage entry point of a car. Sits on the car's root object next to its rigid body; callers
// find it through the rigid body attached to the collider they hit:
//   if (RigidBody* rb = collider.AttachedRigidBody())
//     if (auto* car = rb->Object().GetComponent<CarHealth>()) car->RecieveDamage(damage);
#include <memory>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rubble {

class SceneObject;
class MeshRenderer;
class Material;
class RigidBody;

struct CarHealth : ComponentOf<CarHealth> {
  /// Health of an intact car; below it the car burns.
  static constexpr float kFullHealth = 40.0f;
  /// At or below this the car is wrecked.
  static constexpr float kWreckHealth = 10.0f;
  /// Seconds of game time a wreck stays before its object is deactivated.
  static constexpr float kBurnSeconds = 5.0f;

  float carHealth = kFullHealth;
  Handle<SceneObject> fire;           ///< fire effect, hidden until the car is damaged; may be empty
  Handle<MeshRenderer> _renderer;     ///< the car body's renderer
  bool isDetroyed = false;            ///< wrecked: damage is ignored
  std::shared_ptr<Material> material1;  ///< the renderer's own material, taken at start
  Handle<RigidBody> rigidBody;        ///< the car's rigid body, taken at start

  CarHealth() = default;
  /// A copy takes its own renderer's material at start instead of sharing the source's.
  CarHealth(const CarHealth& o);

  void RecieveDamage(float damage);
  /// Waits kBurnSeconds of game time, then deactivates the car's object.
  Routine BurnCar();

  void OnEnable() override;
  void OnStart() override;
};

}  // namespace rubble
