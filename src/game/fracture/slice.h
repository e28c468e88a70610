#pragma once
// Cuts its object once along a plane (asked by ComputeSlice, e.g. from a PlaneSlicer). The two
// halves live under fragmentRoot ("<name>Slices"); the object is deactivated.
#include <cstdint>

#include "game/fracture/callback_options.h"
#include "game/fracture/fracture_options.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vec3.h"

namespace rubble {

class SceneObject;

struct Slice : ComponentOf<Slice> {
  SliceOptions sliceOptions;
  CallbackOptions callbackOptions;
  std::int32_t currentSliceCount = 0;
  Handle<SceneObject> fragmentRoot;

  /// Cuts along the plane through sliceOriginWorld with normal sliceNormalWorld (world space).
  void ComputeSlice(Vec3 sliceNormalWorld, Vec3 sliceOriginWorld);
  bool Sliced() const { return sliced; }

 private:
  bool sliced = false;
};

}  // namespace rubble
