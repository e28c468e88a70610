/*
 * Steers a rigid body by writing its velocities each physics step rather than applying forces.
 * OnFixedStep reads both axes, moves the speed along the flattened heading toward the throttle's
 * target, then advances the wanted yaw and derives the turn rate that closes the gap. OnCreate
 * records the resting pose that OnDisable restores.
 */
#include "game/vehicles/vehicle_drive.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigid_body.h"

namespace rubble {
namespace {

// A NaN let through here would stay in heading, which is summed from step to step.
float AxisInput(const std::string& name) {
  const float v = Input::GetAxis(name);
  return std::isfinite(v) ? Clamp(v, -1.0f, 1.0f) : 0.0f;
}

Vec3 Heading(const Transform& t) {
  Vec3 f = t.Forward();
  f.y = 0;
  return f.SqrLength() > 1e-8f ? f.Normalized() : Vec3::Forward();
}

float Repeat360(float degrees) {
  const float r = std::fmod(degrees, 360.0f);
  return r < 0 ? r + 360.0f : r;
}

}  // namespace

void VehicleDrive::OnCreate() {
  body = Object().GetComponent<RigidBody>();
  startLocalPosition = GetTransform().LocalPosition();
  startLocalRotation = GetTransform().LocalRotation();
}

void VehicleDrive::OnDisable() {
  throttle = steer = 0;
  // Makes the next step read the yaw afresh; the old heading would turn a newly placed body back
  // toward its last drive.
  headingSet = false;
  GetTransform().SetLocalPosition(startLocalPosition);
  GetTransform().SetLocalRotation(startLocalRotation);
  if (RigidBody* rb = body.Get()) {
    rb->SetVelocity({});
    rb->SetAngularVelocity({});
  }
}

float VehicleDrive::ForwardSpeed() const {
  const RigidBody* rb = body.Get();
  return rb ? Vec3::Dot(rb->Velocity(), Heading(GetTransform())) : 0.0f;
}

void VehicleDrive::OnFixedStep() {
  RigidBody* rb = body.Get();
  if (!rb || rb->IsKinematic()) return;
  throttle = AxisInput(verticalAxis);
  steer = AxisInput(horizontalAxis);
  const float dt = Time::FixedDelta();

  const Vec3 heading3 = Heading(GetTransform());
  const Vec3 v = rb->Velocity();
  const float target = throttle * maxSpeed * (throttle < 0 ? reverseFactor : 1.0f);
  const float along = MoveTowards(Vec3::Dot(v, heading3), target, acceleration * dt);
  // Vertical speed is carried over unchanged, so falling is not cancelled.
  rb->SetVelocity(heading3 * along + Vec3(0, v.y, 0));

  const float yaw = std::atan2(heading3.x, heading3.z) * kRadToDeg;
  if (!headingSet) {
    heading = yaw;
    headingSet = true;
  }
  // Backing up turns the other way round, as a driver expects from a steering wheel.
  const float direction = along < -0.1f ? -1.0f : 1.0f;
  // With the default 70 degrees per second, full steering and a 0.02 s step, heading gains 1.4
  // degrees, so 359 wraps to 0.4.
  heading = Repeat360(heading + steer * direction * turnSpeed * dt);
  // Turn toward the wanted heading within a step, but never faster than three times the
  // steering rate (a shove by a wall is undone gently).
  const float limit = 3 * turnSpeed;
  const float rate = Clamp(DeltaAngle(yaw, heading) / dt, -limit, limit);
  rb->SetAngularVelocity({0, rate * kDegToRad, 0});
}

}  // namespace rubble
