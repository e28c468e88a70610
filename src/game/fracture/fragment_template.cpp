/*
 * Prepares what a fracture needs before its pieces are made: a template object to copy, a root to
 * put the copies under, and a check of the parent's scale. The template has no mesh, mass or
 * velocity yet, since those are set on each copy when its piece is known.
 */
#include "game/fracture/fragment_template.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace rubble {

SceneObject* BuildFragmentTemplate(SceneObject& source, const FragmentTemplateSpec& spec, const char* component) {
  auto* renderer = source.GetComponent<MeshRenderer>();
  auto* collider = source.GetComponent<Collider>();
  auto* body = source.GetComponent<RigidBody>();
  if (!renderer || !collider || !body) {
    // Collects all the absent parts before warning, for example "collider, rigid body", so that
    // one attempt names everything to add.
    std::string missing;
    auto add = [&](bool absent, const char* what) {
      if (!absent) return;
      if (!missing.empty()) missing += ", ";
      missing += what;
    };
    add(!renderer, "mesh renderer");
    add(!collider, "collider");
    add(!body, "rigid body");
    Log::Warning(std::string(component) + " on \"" + source.Path() + "\" cannot build fragments: no " + missing + ".");
    return nullptr;
  }
  Engine& engine = Engine::Current();
  SceneObject& t = engine.CreateObject(spec.name);
  // Switched off before it gets its components, so the template itself takes no part in the scene.
  t.SetActive(false);
  t.SetTag(source.Tag());
  t.AddComponent<MeshFilter>();
  // Slot 0 draws the surface and slot 1 the cut faces, so the order matters. Without an inside
  // material the list has one entry.
  std::vector<std::shared_ptr<Material>> materials{renderer->SharedMaterial()};
  if (spec.insideMaterial) materials.push_back(spec.insideMaterial);
  auto& r = t.AddComponent<MeshRenderer>();
  r.SetSharedMaterials(std::move(materials));
  r.castShadows = renderer->castShadows;
  auto& c = t.AddComponent<MeshCollider>();
  c.SetConvex(true);
  c.SetMaterial(collider->Material());
  c.SetTrigger(collider->IsTrigger());
  auto& b = t.AddComponent<RigidBody>();
  b.SetDrag(body->Drag());
  b.SetAngularDrag(body->AngularDrag());
  b.SetUseGravity(body->UseGravity());
  b.SetConstraints(spec.constraints);
  return &t;
}

void WarnIfParentScaleNotUniform(const SceneObject& object) {
  const SceneObject* parent = object.Parent();
  if (!parent) return;
  const Vec3 s = parent->GetTransform().LocalScale();
  // An exact comparison of the direct parent's local scale: 1, 1, 1.001 already warns, while
  // scales further up are not looked at.
  if (s.x != s.y || s.y != s.z) {
    Log::Warning(
        "Warning: Parent transform of fractured object must be uniformly scaled in all axes or fragments will not "
        "render correctly.");
  }
}

SceneObject& CreateFragmentRoot(SceneObject& object, const std::string& suffix) {
  Engine& engine = Engine::Current();
  SceneObject& root = engine.CreateObject(object.Name() + suffix);
  // The root goes beside the object and not under it, because the object is deactivated when the
  // fracture completes and would hide its children.
  root.SetParent(object.Parent(), SceneObject::Keep::World);
  Transform& t = root.GetTransform();
  t.SetPosition(object.GetTransform().Position());
  t.SetRotation(object.GetTransform().Rotation());
  // Each fragment carries the source's local scale itself. A root scaled by 2 as well would
  // enlarge the fragments of an object scaled by 2 four times.
  t.SetLocalScale(Vec3(1, 1, 1));
  return root;
}

}  // namespace rubble
