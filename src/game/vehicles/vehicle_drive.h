#pragma once
// Drives a ground body by two named axes: the vertical axis is the throttle (forward and back
// along the body's heading), the horizontal one steers (turns about the world up). Sits next
// to the body's RigidBody, whose tilt should be frozen so the vehicle stays upright.
//
// Speed changes toward the throttle's target by `acceleration`, starting from the body's real
// speed along its heading, so a vehicle held by a wall does not build up speed it never had.
// Sideways sliding is taken out each step (tracks and feet grip), and the heading is held:
// steering moves a wanted heading, and the body is turned toward it each step, so contact
// friction cannot make it wander while the stick is straight. While the object is hidden
// its body goes back to where the template put it, so every launch starts in the same spot
// relative to the copy's root.
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/quat.h"
#include "platform/math/vec3.h"

namespace rubble {

class RigidBody;

struct VehicleDrive : ComponentOf<VehicleDrive> {
  std::string horizontalAxis = "Horizontal";  ///< steering, -1 left .. 1 right
  std::string verticalAxis = "Vertical";      ///< throttle, -1 back .. 1 forward
  float maxSpeed = 10;        ///< world units per second at full throttle
  float reverseFactor = 0.5f; ///< share of maxSpeed when backing up
  float acceleration = 14;    ///< world units per second per second
  float turnSpeed = 70;       ///< degrees per second at full steering
  float throttle = 0;         ///< last step's throttle input
  float steer = 0;            ///< last step's steering input
  float heading = 0;          ///< wanted yaw, degrees about the world up
  bool headingSet = false;    ///< heading taken from the body (at the first step after a show)
  Handle<RigidBody> body;     ///< own rigid body, taken at creation
  Vec3 startLocalPosition;    ///< taken at creation
  Quat startLocalRotation;    ///< taken at creation

  /// Speed along the heading, world units per second.
  float ForwardSpeed() const;

  void OnCreate() override;
  void OnDisable() override;
  void OnFixedStep() override;
};

}  // namespace rubble
