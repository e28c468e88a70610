#pragma once
// Placement of a scene object: local position/rotation/scale relative to the parent, with the
// world placement computed on demand and cached until something up the chain changes.
#include <vector>

#include "platform/math/mat4.h"

namespace rubble {

class SceneObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(SceneObject& owner) : object(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Object() const { return *object; }

  Vec3 LocalPosition() const { return localPosition; }
  Quat LocalRotation() const { return localRotation; }
  Vec3 LocalScale() const { return localScale; }
  Vec3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat r);
  void SetLocalScale(Vec3 s);
  void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }

  /// World-space placement.
  Vec3 Position() const;
  Quat Rotation() const;
  /// World scale ignoring skew from rotated, non-uniformly scaled parents.
  Vec3 LossyScale() const;
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetPosition(Vec3 p);
  void SetRotation(Quat r);
  void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
  void SetPositionAndRotation(Vec3 p, Quat r);

  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }
  /// Turns the object so that its forward axis points along dir.
  void SetForward(Vec3 dir) { SetRotation(Quat::LookRotation(dir, Vec3::Up())); }

  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().MultiplyPoint3x4(local); }
  Vec3 InverseTransformPoint(Vec3 world) const;
  /// Rotates a direction (no scale).
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return Quat::Inverse(Rotation()) * world; }
  /// Transforms a vector with rotation and scale, no translation.
  Vec3 TransformVector(Vec3 local) const { return LocalToWorld().MultiplyVector(local); }

  void Translate(Vec3 delta, Space space = Space::Self);
  /// Rotates by Euler angles in degrees around the object's own axes or the world axes.
  void Rotate(Vec3 eulerDeg, Space space = Space::Self);
  void Rotate(Vec3 axis, float angleDeg, Space space = Space::Self);
  /// Rotates about a world axis through a world point, moving the position too.
  void RotateAround(Vec3 point, Vec3 axis, float angleDeg);
  void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::Up());
  void LookAt(const Transform& target, Vec3 worldUp = Vec3::Up()) { LookAt(target.Position(), worldUp); }

  /// Parent's transform, or nullptr at the root.
  Transform* Parent() const;
  /// Set when the world placement changed; cleared by whoever consumes it (physics).
  bool hasChanged = true;

 private:
  friend class SceneObject;
  friend class Engine;
  void MarkDirty();

  SceneObject* object;
  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale{1, 1, 1};
  mutable Mat4 worldMatrix;
  mutable Quat worldRotation;
  mutable bool dirty = true;
  void Refresh() const;
};

}  // namespace rubble
