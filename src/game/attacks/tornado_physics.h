#pragma once
// The tornado: a hidden object with a trigger volume and a swirling effect. Launch sets it down
// at the tapped spot; it circles there, breaks every building whose piece its volume touches,
// pulls the bodies it caught toward its centre every frame and gives each one a sideways push
// and the tag "Destroyed" when it leaves the volume.
#include <vector>

#include "game/core/attack_info.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vec3.h"

namespace rubble {

class Collider;
class RigidBody;
class SceneObject;
struct RaycastHit;

struct TornadoPhysics : ComponentOf<TornadoPhysics> {
  AttackInfo attackInfo;             ///< receives the hit point at each launch (no record damage)
  Handle<SceneObject> centerPoint;   ///< where bodies are pulled to; the tornado itself when empty at start
  float force = 10;                  ///< pull strength (N); half of it is the push on leaving
  float radius = 5;                  ///< distance at which the pull falls to zero, world units
  float lifeTime = 5;                ///< seconds of game time the volume is on
  float rotationSpeed = 10;          ///< circling in radians per second, own spin in degrees per second
  float circleRadius = 2;            ///< radius of the circle around the tapped spot, world units
  Vec3 shakeForce;                   ///< camera-shake power at launch
  std::vector<Handle<Collider>> colliders;     ///< caught colliders; kept while hidden
  std::vector<Handle<RigidBody>> rigidBodies;  ///< their bodies, pulled every frame; kept while hidden
  float angle = 0;                   ///< position on the circle, radians in [0, 2 pi)
  Vec3 originalPosition;             ///< centre of the circle: the position when last enabled

  /// The pull on a body at bodyPosition: toward center, force at the centre, zero at radius,
  /// outward beyond. Zero for a body at the centre itself (it has no direction to be pulled in).
  static Vec3 PullForce(Vec3 center, Vec3 bodyPosition, float force, float radius);

  /// Settles at the tapped spot (called while the tornado is hidden).
  void Launch(const RaycastHit& hitInfo);
  /// One step along the circle and of the spin, by the frame time.
  void RotateInCircle();
  /// Volume off for 1 s, on for lifeTime seconds, then the tornado hides.
  Routine LifeTime();

  void OnStart() override;
  void OnEnable() override;
  void OnFrame() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  Collider* Volume() const;
  void DropLostBodies();
};

}  // namespace rubble
