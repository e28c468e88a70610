#pragma once
// Small stateless operations on vectors, colours, components, meshes and boxes. Several fix
// conventions callers rely on: the corner order of GetVertices, ToBounds of nothing (infinite
// extremes), the empty box of GetCompositeMeshBounds, and Volume's sign.
#include <unordered_set>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/math/bounds.h"
#include "platform/math/color.h"
#include "platform/math/mesh_data.h"
#include "platform/math/vec3.h"

namespace rubble {

class Transform;

struct Extensions {
  static Color SetAlpha(Color color, float value) { return Color(color.r, color.g, color.b, value); }
  static Vec3 SetX(Vec3 v, float x) { return Vec3(x, v.y, v.z); }
  static Vec3 SetY(Vec3 v, float y) { return Vec3(v.x, y, v.z); }
  static Vec3 SetZ(Vec3 v, float z) { return Vec3(v.x, v.y, z); }
  static Vec3 Multiply(Vec3 a, Vec3 b) { return Vec3(a.x * b.x, a.y * b.y, a.z * b.z); }
  static Vec3 Abs(Vec3 v);
  /// Per component the first value if strictly smaller, else the second.
  static Vec3 Min(Vec3 a, Vec3 b) { return Vec3(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z); }
  /// Per component the first value if strictly larger, else the second.
  static Vec3 Max(Vec3 a, Vec3 b) { return Vec3(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z); }

  /// The object's component of type T, or a new one (changes the object).
  template <class T>
  static T& GetOrAddComponent(SceneObject& go) {
    if (T* t = go.GetComponent<T>()) return *t;
    return go.AddComponent<T>();
  }
  template <class T>
  static T& GetOrAddComponent(const Component& component) {
    return GetOrAddComponent<T>(component.Object());
  }
  template <class T>
  static std::unordered_set<T> ToSet(const std::vector<T>& items) {
    return std::unordered_set<T>(items.begin(), items.end());
  }

  /// |sum of signed tetrahedron volumes (origin, triangle)| over all sub-meshes (local units).
  static float Volume(const MeshData& mesh);
  /// The 8 corners: lower four first (y = min), x fastest, then z.
  static std::vector<Vec3> GetVertices(const Bounds& bounds);
  /// Box around the points; of no points, a box with infinite extremes.
  static Bounds ToBounds(const std::vector<Vec3>& vertices);
  /// A point in t's local space expressed in dest's local space.
  static Vec3 TransformPoint(const Transform& t, Vec3 position, const Transform& dest);
  /// bounds (in from's space) re-expressed in to's space.
  static Bounds TransformBounds(const Transform& from, const Transform& to, const Bounds& bounds);
  /// Bounds in go's space of every mesh under it; empty box (centre and size zero) for none.
  static Bounds GetCompositeMeshBounds(SceneObject& go, bool includeInactive = false, bool isSharedMesh = true);
};

}  // namespace rubble
