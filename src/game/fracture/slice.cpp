/*
 * Cuts the object's mesh by building a temporary fragment template and handing it, with the plane
 * in local space, to the Fragmenter. The template may carry a Slice of its own, which is how
 * pieces become cuttable again. It must be complete before the cut and is destroyed right after.
 */
#include "game/fracture/slice.h"

#include "game/fracture/fragment_template.h"
#include "game/fracture/fragmenter.h"
#include "platform/core/engine.h"
#include "platform/render/mesh_filter.h"

namespace rubble {

void Slice::ComputeSlice(Vec3 sliceNormalWorld, Vec3 sliceOriginWorld) {
  // A sweep that meets the object through several colliders asks more than once: it is cut once.
  if (sliced) return;
  auto* filter = Object().GetComponent<MeshFilter>();
  if (!filter || !filter->SharedMesh()) return;
  FragmentTemplateSpec spec;
  spec.name = "Slice";
  spec.insideMaterial = sliceOptions.insideMaterial;
  SceneObject* sliceTemplate = BuildFragmentTemplate(Object(), spec, "Slice");
  if (!sliceTemplate) return;
  // Set only once a template exists, so a call that gave up earlier can be repeated.
  sliced = true;
  if (!fragmentRoot) fragmentRoot = CreateFragmentRoot(Object(), "Slices");
  // With maxResliceCount at 2, objects at counts 0 and 1 pass a Slice on; those at 2 don't.
  if (sliceOptions.enableReslicing && currentSliceCount < sliceOptions.maxResliceCount) {
    Slice& copy = sliceTemplate->AddComponent<Slice>();
    copy.sliceOptions = sliceOptions;
    copy.callbackOptions = callbackOptions;
    copy.currentSliceCount = currentSliceCount + 1;
    copy.fragmentRoot = fragmentRoot;
  }
  const Transform& t = GetTransform();
  const Vec3 normal = t.InverseTransformDirection(sliceNormalWorld);
  const Vec3 origin = t.InverseTransformPoint(sliceOriginWorld);
  Fragmenter::Slice(Object(), normal, origin, sliceOptions, *sliceTemplate, *fragmentRoot);
  Engine::Current().Destroy(sliceTemplate);
  Object().SetActive(false);
  callbackOptions.CallOnCompleted();
}

}  // namespace rubble
