#pragma once
// The template a fracture copies its fragments from, built fresh from the breakable object.
#include <memory>
#include <string>

#include "platform/physics/rigid_body.h"

namespace rubble {

class Material;
class SceneObject;

struct FragmentTemplateSpec {
  std::string name = "Fragment";
  std::shared_ptr<Material> insideMaterial;  ///< cut faces; none: they take the surface material
  bool copyMotion = true;                    ///< fragments fly on with the object's motion
  Freeze constraints = Freeze::None;         ///< Freeze::All for frozen (prefractured) fragments
};

/// An inactive object with the source's tag: mesh filter, renderer with [surface, inside]
/// materials, a convex mesh collider with the source collider's physics material and trigger
/// flag, and a rigid body with the source's drag, angular drag and gravity flag. Null, with a
/// warning naming what is missing, when the source lacks a renderer, a collider or a rigid body.
SceneObject* BuildFragmentTemplate(SceneObject& source, const FragmentTemplateSpec& spec, const char* component);

/// Warns when the object's parent is not scaled equally on all three axes.
void WarnIfParentScaleNotUniform(const SceneObject& object);

/// The object under which fragments go: named object's name + suffix, a child of the object's
/// parent, at the object's world position and rotation, with unit local scale.
SceneObject& CreateFragmentRoot(SceneObject& object, const std::string& suffix);

}  // namespace rubble
