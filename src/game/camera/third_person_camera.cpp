#include "game/camera/third_person_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"

namespace rubble {
namespace {

// Below this length a direction carries no usable heading.
constexpr float kTinyLength = 1e-6f;

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
float FiniteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

void ThirdPersonCamera::SetFollow(SceneObject* o) { follow = Handle<SceneObject>(o); }
void ThirdPersonCamera::SetLookAt(SceneObject* o) { lookAt = Handle<SceneObject>(o); }

void ThirdPersonCamera::SetOrbitRing(OrbitPosition position, const OrbitRing& ring) {
  switch (position) {
    case OrbitPosition::Top: topRing = ring; break;
    case OrbitPosition::Middle: middleRing = ring; break;
    case OrbitPosition::Bottom: bottomRing = ring; break;
  }
}

void ThirdPersonCamera::OnStart() { referenceHeight = middleRing.height; }

void ThirdPersonCamera::OnFixedStep() {
  if (Time::Scale() > 0) Step();
}

void ThirdPersonCamera::Step(Inputs inputs) {
  SceneObject* target = follow.Get();
  SceneObject* faced = lookAt.Get();
  if (!target || !faced) return;
  Transform& followT = target->GetTransform();

  // 1. Orbit basis.
  up = useTargetNormal ? followT.Up() : Vec3::Up();
  if (!Finite(up) || up.SqrLength() < kTinyLength) up = Vec3::Up();
  right = Vec3::Cross(up, Vec3::Right());
  // An up along world x has no right from that cross product: take world z instead, so the
  // orbit keeps a plane to move in.
  if (right.SqrLength() < kTinyLength) right = Vec3::Cross(up, Vec3::Forward());
  forward = Vec3::Cross(up, right);

  // 2, 3. Inputs and the ring for the resulting height.
  if (inputs == Inputs::Read) ReadInputs();
  cameraRing = GetCameraRing();
  referenceHeight = cameraRing.height;

  // 5. Distance: the ring's radius, pulled back with speed.
  const float border = cameraRing.GetBorderDistanceToReference();
  // Rounding can leave b² − h² a hair below zero on a ring of radius 0.
  referenceDistance = std::sqrt(std::max(0.0f, border * border - referenceHeight * referenceHeight));
  RigidBody* body = target->GetComponent<RigidBody>();
  float speed = 0;
  if (body) {
    speed = FiniteOr(body->Velocity().Length(), 0);
    referenceDistance *= zoomOutOnMotion.GetDistanceIncreaseForSpeed(speed);
  }

  // 7. Clipping.
  if (avoidClipping) CorrectClipping(border);
  const float h = avoidClipping ? noClippingHeight : referenceHeight;
  const float d = avoidClipping ? noClippingDistance : referenceDistance;

  // 8. Position on the ring, turned about up through the followed object.
  Transform& t = GetTransform();
  const Vec3 pivot = followT.Position();
  const Vec3 placed = pivot + up * h - forward * d;
  if (!Finite(placed)) return;
  t.SetPosition(placed);
  t.RotateAround(pivot, up, cameraTranslation);

  // 9. Face the looked-at object. The world rotation is set (the local one at the root), so a
  // camera placed under a moving parent still faces its target.
  const Vec3 toTarget = faced->GetTransform().Position() - t.Position();
  if (toTarget.SqrLength() > kTinyLength) {
    const Quat look = Quat::LookRotation(toTarget.Normalized(), up);
    if (Finite(look)) t.SetRotation(look);
  }

  // 10. Tilt in the camera's own frame.
  const Vec3 tilt = forward * verticalTilt + up * horizontalTilt;
  if (Finite(tilt)) t.Rotate(tilt, Space::Self);

  // 11, 12.
  ApplyPositionOffset();
  ApplyEffects(speed, body != nullptr);
}

void ThirdPersonCamera::ReadInputs() {
  if (lockHeight) {
    referenceHeight = fixedHeight;
  } else {
    referenceHeight += Input::GetAxis(verticalAxis) * verticalSensitivity * (invertY ? -1.0f : 1.0f);
  }
  if (lockTranslation) {
    cameraTranslation = fixedTranslation;
  } else {
    cameraTranslation += (invertX ? -1.0f : 1.0f) * Input::GetAxis(horizontalAxis) * verticalMultiplier * horizontalSensitivity;
  }
  if (cameraTranslation > 360) {
    cameraTranslation -= 360;
  } else if (cameraTranslation < 0) {
    cameraTranslation += 360;
  }
  // A non-finite input would stay in the state for good; start over from the middle ring.
  if (!std::isfinite(referenceHeight)) referenceHeight = middleRing.height;
  if (!std::isfinite(cameraTranslation)) cameraTranslation = 0;
}

OrbitRing ThirdPersonCamera::GetCameraRing() const {
  const float h = referenceHeight;
  if (h >= topRing.height) return OrbitRing(topRing.radius, topRing.height);
  if (h >= middleRing.height) return OrbitRing(EaseLerpRingRadius(middleRing, topRing), h);
  if (h >= bottomRing.height) return OrbitRing(EaseLerpRingRadius(bottomRing, middleRing), h);
  return OrbitRing(bottomRing.radius, bottomRing.height);
}

float ThirdPersonCamera::EaseLerpRingRadius(const OrbitRing& r1, const OrbitRing& r2) const {
  const float t = InverseLerp(r1.height, r2.height, referenceHeight);
  if (r1.radius > r2.radius) return Lerp(r1.radius, r2.radius, t * t);
  return Lerp(r1.radius, r2.radius, std::sqrt(t));
}

void ThirdPersonCamera::CorrectClipping(float borderDistance) {
  noClippingHeight = referenceHeight;
  noClippingDistance = referenceDistance;
  const float length = std::min(borderDistance, clipDistance);
  // A zero-length ray has nothing to scale against.
  if (!(length > kTinyLength)) return;
  SceneObject* target = follow.Get();
  if (!target) return;
  const Vec3 origin = target->GetTransform().Position();
  const Vec3 toCamera = GetTransform().Position() - origin;
  // A camera on top of its target gives no direction to look along.
  if (toCamera.SqrLength() < kTinyLength) return;
  if (auto hit = Physics::Raycast(origin, toCamera.Normalized(), length, avoidClippingLayerMask, QueryTriggers::Ignore)) {
    const float scale = (hit->distance - clippingOffset) / length;
    noClippingHeight = referenceHeight * scale;
    noClippingDistance = referenceDistance * scale;
  }
}

void ThirdPersonCamera::ApplyPositionOffset() {
  Transform& t = GetTransform();
  const Vec3 moved = t.Position() + t.Right() * horizontalOffset + t.Up() * verticalOffset;
  if (Finite(moved)) t.SetPosition(moved);
}

void ThirdPersonCamera::ApplyEffects(float speed, bool hasBody) {
  if (!motionShake.enabled || !hasBody) return;
  const Vec3 sway = motionShake.Update(speed, Time::FixedDelta());
  Transform& t = GetTransform();
  const Vec3 moved = t.Position() + t.Right() * sway.x + t.Up() * sway.y;
  if (Finite(moved)) t.SetPosition(moved);
}

}  // namespace rubble
