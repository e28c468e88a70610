/*
 * Drag input accumulates in two stored angles, which are clamped and then written over the
 * object's Euler y and z. The resulting angles are logged every frame before the other object is
 * turned.
 */
#include "game/camera/clipper.h"

#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"

namespace rubble {

float Clipper::ClampAngle(float angle, float min, float max) {
  // With limits of -45 and 45, 400 wraps to 40 and stays, while 300 is not wrapped and clamps to
  // 45.
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return Clamp(angle, min, max);
}

void Clipper::OnStart() {
  const Vec3 e = GetTransform().EulerAngles();
  currentYRotation = e.y;
  currentZRotation = e.z;
}

void Clipper::OnFrame() {
  const float dt = Time::Delta();
  currentYRotation += Input::GetAxis("Mouse X") * rotationSpeedY * dt;
  currentZRotation -= Input::GetAxis("Mouse Y") * rotationSpeedZ * dt;
  currentYRotation = ClampAngle(currentYRotation, minYRotation, maxYRotation);
  currentZRotation = ClampAngle(currentZRotation, minZRotation, maxZRotation);

  Transform& t = GetTransform();
  // Euler x is read back and passed through, so this component leaves pitch to others.
  t.SetEulerAngles(Vec3(t.EulerAngles().x, currentYRotation, currentZRotation));

  const Vec3 e = t.EulerAngles();
  char line[96];
  std::snprintf(line, sizeof line, "(%.2f, %.2f, %.2f)", e.x, e.y, e.z);
  Log::Info(line);

  if (SceneObject* other = clipper.Get()) other->GetTransform().LookAt(t.Position(), Vec3::Up());
}

}  // namespace rubble
