#pragma once
// Breaks its object into fragments when something hits it hard enough, when a trigger volume is
// entered, on a key, or when asked. The object carries a mesh filter (mesh with normals and uvs),
// a mesh renderer, a collider and a rigid body. When the fracture completes the object is
// deactivated and its fragments live under fragmentRoot.
#include <cstdint>

#include "game/fracture/callback_options.h"
#include "game/fracture/fracture_options.h"
#include "game/fracture/refracture_options.h"
#include "game/fracture/trigger_options.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rubble {

class SceneObject;

struct Fracture : ComponentOf<Fracture> {
  TriggerOptions triggerOptions;
  FractureOptions fractureOptions;
  RefractureOptions refractureOptions;
  CallbackOptions callbackOptions;
  /// 0 for an object placed in the scene, n for a fragment of the n-th generation.
  std::int32_t currentRefractureCount = 0;
  /// Where fragments go; created on first use.
  Handle<SceneObject> fragmentRoot;

  /// Fracture now (scene events and scripts).
  void CauseFracture();
  /// Debug dump of the object's own mesh to the log.
  void PrintMeshInfo();
  /// The settings check run when the settings change (and when the component is created).
  void OnValidate();
  /// True from the moment a fracture starts: later triggers do nothing.
  bool Fracturing() const { return fracturing; }

  void OnCreate() override { OnValidate(); }
  void OnFrame() override;
  void OnContactBegin(const Contact& contact) override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void ComputeFracture();
  void Complete(Handle<SceneObject> fragmentTemplate);
  bool fracturing = false;
};

}  // namespace rubble
