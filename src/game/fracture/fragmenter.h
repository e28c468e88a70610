#pragma once
// Fracture of scene objects: the mesh of a source object is cut by the fracture library and every
// part becomes a fragment object copied from a template, under a parent that sits where the
// source sits. Fragments get the part's mesh (named by a new unique id), a convex mesh collider
// sharing it, and the source's mass shared out by bounding-box volume.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fracture/fragment_data.h"
#include "game/fracture/fracture_options.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/math/mesh_data.h"
#include "platform/math/vec3.h"

namespace rubble {

class SceneObject;

struct Fragmenter {
  /// Cuts sourceObject's shared mesh into options.fragmentCount pieces at once. saveToDisk and
  /// saveFolderPath are accepted without effect (rubble-fracture writes sets ahead of time).
  static void Fracture(SceneObject& sourceObject, const FractureOptions& options, SceneObject& fragmentTemplate,
                       SceneObject& parent, bool saveToDisk = false, const std::string& saveFolderPath = "");

  /// The same with one cut per frame, then the fragments' collision hulls a bounded amount per
  /// frame (a big mesh's hulls would stall a frame); the fragments appear together in the last
  /// frame, then onCompletion (may be empty) runs. Start it on a component. Stops quietly when the source, the template or
  /// the parent is destroyed meanwhile.
  static Routine FractureAsync(Handle<SceneObject> sourceObject, FractureOptions options,
                               Handle<SceneObject> fragmentTemplate, Handle<SceneObject> parent,
                               std::function<void()> onCompletion);

  /// One cut by a plane in the source's local space; the top piece's fragments come first.
  static void Slice(SceneObject& sourceObject, Vec3 sliceNormal, Vec3 sliceOrigin, const SliceOptions& options,
                    SceneObject& fragmentTemplate, SceneObject& parent);

  /// The fragment objects of one piece (its connected parts with detectFloatingFragments); i is
  /// the running fragment number of the call, read and advanced.
  static std::vector<SceneObject*> CreateFragment(const fracture::FragmentData& fragmentMeshData,
                                                  SceneObject& sourceObject, SceneObject& fragmentTemplate,
                                                  SceneObject& parent, bool detectFloatingFragments, std::int32_t& i);

  /// Hull vertices (mesh vertices whose convex hull is built) an asynchronous fracture works
  /// through per frame: a few milliseconds on a small machine.
  static constexpr std::size_t kHullVerticesPerFrame = 4000;

  /// Fragment objects for finished part meshes (named "Fragment{i}" by the library). `hulls`,
  /// when given, holds each part's MeshCollider::HullCornersOf, in order.
  static std::vector<SceneObject*> CreateFragmentObjects(
      std::vector<MeshData> parts, SceneObject& sourceObject, SceneObject& fragmentTemplate, SceneObject& parent,
      const std::vector<std::shared_ptr<const std::vector<Vec3>>>& hulls = {});

  /// A new globally unique identifier in its standard text form (8-4-4-4-12 hex digits).
  static std::string NewGuid();
};

}  // namespace rubble
