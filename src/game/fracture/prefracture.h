#pragma once
// Frozen fragments made ahead of time. In the running game Prefracture.ComputeFracture returns at
// once; sets are made before play instead: by a scene builder (PrefractureAhead, the same steps
// on the object as the builder assembles the scene) or by rubble-fracture, whose set a scene loads
// with LoadPrefracturedSet. Either way the fragments stay frozen until an UnfreezeFragment on them
// is hit.
#include <memory>
#include <string>

#include "game/fracture/callback_options.h"
#include "game/fracture/fracture_options.h"
#include "game/fracture/prefracture_options.h"
#include "game/fracture/trigger_options.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rubble {

class Material;
class SceneObject;

struct Prefracture : ComponentOf<Prefracture> {
  TriggerOptions triggerOptions;
  FractureOptions fractureOptions;
  PrefractureOptions prefractureOptions;
  CallbackOptions callbackOptions;
  Handle<SceneObject> fragmentRoot;

  /// The scene-editor command: in the running game it returns at once.
  void ComputeFracture() {}
  /// The settings check run when the settings change (and when the component is created).
  void OnValidate();
  void OnCreate() override { OnValidate(); }
};

/// Fractures the object now into frozen fragments under "<name>Fragments", each with an
/// UnfreezeFragment set from the object's Prefracture, deactivates the object and fires its
/// onCompleted. Returns the fragment root, or null (with a warning) when the object has no
/// Prefracture, no mesh, or lacks a renderer, collider or rigid body.
SceneObject* PrefractureAhead(SceneObject& object);

/// Places the set that rubble-fracture wrote where object stands: folder holds prefractured.json
/// and its OBJ files (or, without it, prefractured.glb or .gltf), or names a .glb or .gltf set
/// itself. The fragments stand frozen, with the object's materials, tag and Prefracture settings
/// (or the defaults), and the object is deactivated. Returns the fragment root, or null with an
/// error line naming the file when the set is missing or broken.
SceneObject* LoadPrefracturedSet(SceneObject& object, const std::string& folder);

}  // namespace rubble
