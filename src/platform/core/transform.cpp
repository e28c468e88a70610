/*
 * Stores local placement and derives the world matrix and rotation when they are asked for.
 * Setters change local values and mark the subtree dirty; a read then refreshes the ancestors
 * first and caches the result. World setters convert into the parent's space and go through the
 * local setters.
 */
#include "platform/core/transform.h"

#include "platform/core/scene_object.h"

namespace rubble {

Transform* Transform::Parent() const {
  SceneObject* p = object->Parent();
  return p ? &p->GetTransform() : nullptr;
}

void Transform::MarkDirty() {
  hasChanged = true;
  // This relies on a dirty transform never having a clean descendant. Refresh keeps that true by
  // cleaning the parents before the child.
  if (dirty) return;  // children are already dirty
  dirty = true;
  for (SceneObject* c : object->Children()) c->GetTransform().MarkDirty();
}

void Transform::Refresh() const {
  if (!dirty) return;
  const Mat4 local = Mat4::TRS(localPosition, localRotation, localScale);
  if (const Transform* p = Parent()) {
    worldMatrix = p->LocalToWorld() * local;
    worldRotation = p->Rotation() * localRotation;
  } else {
    worldMatrix = local;
    worldRotation = localRotation;
  }
  dirty = false;
}

const Mat4& Transform::LocalToWorld() const {
  Refresh();
  return worldMatrix;
}

Vec3 Transform::Position() const { return LocalToWorld().GetTranslation(); }

Quat Transform::Rotation() const {
  Refresh();
  return worldRotation;
}

Vec3 Transform::LossyScale() const {
  const Transform* p = Parent();
  // Multiplied up the chain on each call, not cached: parent 2 and local 3 give 6.
  return p ? Vec3::Scale(p->LossyScale(), localScale) : localScale;
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition = p;
  MarkDirty();
}

void Transform::SetLocalRotation(Quat r) {
  localRotation = r.Normalized();
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale = s;
  MarkDirty();
}

void Transform::SetPosition(Vec3 p) {
  const Transform* parent = Parent();
  SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat r) {
  const Transform* parent = Parent();
  // World rotation is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(parent ? Quat::Inverse(parent->Rotation()) * r : r);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat r) {
  SetPosition(p);
  SetRotation(r);
}

Vec3 Transform::InverseTransformPoint(Vec3 w) const { return WorldToLocal().MultiplyPoint3x4(w); }

void Transform::Translate(Vec3 delta, Space space) {
  // TransformDirection leaves out scale, so a Self delta is turned but keeps its length in world
  // units.
  SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vec3 eulerDeg, Space space) {
  const Quat q = Quat::Euler(eulerDeg);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    SetLocalRotation(localRotation * q);
  } else {
    SetRotation(q * Rotation());
  }
}

void Transform::Rotate(Vec3 axis, float angleDeg, Space space) {
  if (space == Space::Self) {
    SetLocalRotation(localRotation * Quat::AngleAxis(angleDeg, axis));
  } else {
    SetRotation(Quat::AngleAxis(angleDeg, axis) * Rotation());
  }
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float angleDeg) {
  const Quat q = Quat::AngleAxis(angleDeg, axis);
  // Turns the offset from the point: position (3,0,0) about (1,0,0) by 180 degrees around Y ends
  // at (-1,0,0).
  SetPosition(point + q * (Position() - point));
  SetRotation(q * Rotation());
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
  const Vec3 dir = target - Position();
  // A target closer than about 1e-6 units gives no direction, so the rotation stays.
  if (dir.SqrLength() < 1e-12f) return;
  SetRotation(Quat::LookRotation(dir, worldUp));
}

}  // namespace rubble
