/*
 * Publishes a scene object's placement and basic state as two named sets of fields, so that they
 * can be read and written as Json like component fields. Each field pairs a getter with, where
 * writing is allowed, a setter that parses and checks the whole value before it touches the
 * object. The helpers build these pairs, and the registration function hands the finished lists to
 * Reflection under the names "Transform" and "Object".
 */
#include "platform/automation/object_parts.h"

#include <cmath>

#include "platform/core/reflection.h"
#include "platform/core/scene_object.h"

namespace rubble {
namespace {

// NaN fails every comparison, so a vector with a NaN or an infinite component is refused here
// without a separate test.
bool Sensible(Vec3 v, float limit) {
  return std::fabs(v.x) <= limit && std::fabs(v.y) <= limit && std::fabs(v.z) <= limit;
}

// A writable vector of the transform: finite and within limit, else refused untouched.
ObjectFieldInfo VectorField(const char* name, Vec3 (Transform::*get)() const, void (Transform::*set)(Vec3),
                            float limit) {
  // The member pointers are captured by value, so the closures stay valid after this call and one
  // helper serves every vector property.
  return {name, [get](const SceneObject& o) { return ToJson((o.GetTransform().*get)()); },
          [set, limit](SceneObject& o, const Json& j) {
            Vec3 v;
            // Parsing goes into a local, so a malformed or oversized vector returns false before
            // the setter runs. With limit 10000, [1, 20000, 1] is refused whole; no component is
            // clamped.
            if (!FromJson(j, v) || !Sensible(v, limit)) return false;
            (o.GetTransform().*set)(v);
            return true;
          },
          FieldRange{-limit, limit}};
}

// The empty setter is what marks a field as read-only, and nullopt says that it has no range.
ObjectFieldInfo ReadOnly(const char* name, std::function<Json(const SceneObject&)> get) {
  return {name, std::move(get), {}, std::nullopt};
}

}  // namespace

// Limits apply to the value as given. Rotations share the coordinate limit, so 720 degrees is
// accepted, while localScale has its own smaller limit of 10000.
void RegisterObjectParts() {
  Reflection::RegisterObjectPart(
      "Transform",
      {
          VectorField("position", &Transform::Position, &Transform::SetPosition, kMaxScriptedCoordinate),
          VectorField("rotation", &Transform::EulerAngles, &Transform::SetEulerAngles, kMaxScriptedCoordinate),
          VectorField("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition, kMaxScriptedCoordinate),
          VectorField("localRotation", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles,
                      kMaxScriptedCoordinate),
          VectorField("localScale", &Transform::LocalScale, &Transform::SetLocalScale, 1e4f),
          ReadOnly("lossyScale", [](const SceneObject& o) { return ToJson(o.GetTransform().LossyScale()); }),
          ReadOnly("forward", [](const SceneObject& o) { return ToJson(o.GetTransform().Forward()); }),
          ReadOnly("up", [](const SceneObject& o) { return ToJson(o.GetTransform().Up()); }),
          ReadOnly("right", [](const SceneObject& o) { return ToJson(o.GetTransform().Right()); }),
      });
  Reflection::RegisterObjectPart(
      "Object", {
                    ReadOnly("name", [](const SceneObject& o) { return Json(o.Name()); }),
                    ReadOnly("path", [](const SceneObject& o) { return Json(o.Path()); }),
                    ReadOnly("tag", [](const SceneObject& o) { return Json(o.Tag()); }),
                    ReadOnly("layer", [](const SceneObject& o) { return Json(o.Layer()); }),
                    ReadOnly("activeSelf", [](const SceneObject& o) { return Json(o.ActiveSelf()); }),
                    ReadOnly("activeInHierarchy", [](const SceneObject& o) { return Json(o.ActiveInHierarchy()); }),
                    ReadOnly("childCount", [](const SceneObject& o) { return Json(o.Children().size()); }),
                });
}

}  // namespace rubble
