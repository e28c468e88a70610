/*
 * Turns a key press, a contact, a trigger entry or a direct call into one fracture. Each route
 * fires onFracture and then calls ComputeFracture, which builds a fragment template, has the mesh
 * cut at once or over several frames, and ends in Complete. The fracturing flag is shared by the
 * routes and stops a second break. Fragments that may break again carry a copy of this component
 * with the count raised by one.
 */
#include "game/fracture/fracture.h"

#include <cstdio>

#include "game/fracture/fragment_template.h"
#include "game/fracture/fragmenter.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"

namespace rubble {

void Fracture::CauseFracture() {
  callbackOptions.CallOnFracture(nullptr, &Object(), GetTransform().Position());
  ComputeFracture();
}

void Fracture::OnValidate() { WarnIfParentScaleNotUniform(Object()); }

void Fracture::OnFrame() {
  if (triggerOptions.triggerType != TriggerType::Keyboard || triggerOptions.triggerKey == Key::Unknown) return;
  if (Input::GetKeyDown(triggerOptions.triggerKey)) {
    callbackOptions.CallOnFracture(nullptr, &Object(), GetTransform().Position());
    ComputeFracture();
  }
}

void Fracture::OnContactBegin(const Contact& contact) {
  // The flag is tested here as well as in ComputeFracture because onFracture fires first and would
  // be repeated for later contacts. The check for points protects the use of points[0] below.
  if (triggerOptions.triggerType != TriggerType::Collision || contact.points.empty() || fracturing) return;
  const float force = CollisionForce(contact);
  const std::string& tag = contact.collider ? contact.collider->Object().Tag() : std::string();
  // The comparison is strict: a force equal to the minimum does not break the object.
  if (force > triggerOptions.minimumCollisionForce && triggerOptions.Passes(tag)) {
    callbackOptions.CallOnFracture(contact.collider, &Object(), contact.points[0].point);
    ComputeFracture();
  }
}

void Fracture::OnTriggerEnter(Collider& other) {
  if (triggerOptions.triggerType != TriggerType::Trigger || fracturing) return;
  if (triggerOptions.Passes(other.Object().Tag())) {
    callbackOptions.CallOnFracture(&other, &Object(), GetTransform().Position());
    ComputeFracture();
  }
}

void Fracture::ComputeFracture() {
  // Several contacts in one step, or contacts while an asynchronous fracture runs, would break
  // the object again into a second set of fragments: it breaks once.
  if (fracturing) return;
  auto* filter = Object().GetComponent<MeshFilter>();
  if (!filter || !filter->SharedMesh()) return;
  FragmentTemplateSpec spec;
  spec.insideMaterial = fractureOptions.insideMaterial;
  SceneObject* fragmentTemplate = BuildFragmentTemplate(Object(), spec, "Fracture");
  if (!fragmentTemplate) return;
  // Set only once the mesh and the template are there, so an attempt that fails earlier can be
  // repeated. Nothing here clears it again.
  fracturing = true;
  // A fragment that breaks again already holds the root copied below, so later generations gather
  // under the same one.
  if (!fragmentRoot) fragmentRoot = CreateFragmentRoot(Object(), "Fragments");
  // With a maximum of 2, objects at count 0 and 1 pass the component on. One at count 2 still
  // breaks, but its fragments get no component and cannot break further.
  if (refractureOptions.enableRefracturing && currentRefractureCount < refractureOptions.maxRefractureCount) {
    Fracture& copy = fragmentTemplate->AddComponent<Fracture>();
    copy.triggerOptions = triggerOptions;
    copy.fractureOptions = fractureOptions;
    copy.refractureOptions = refractureOptions;
    copy.callbackOptions = callbackOptions;
    copy.currentRefractureCount = currentRefractureCount + 1;
    copy.fragmentRoot = fragmentRoot;
  }
  const Handle<SceneObject> t(*fragmentTemplate);
  if (fractureOptions.asynchronous) {
    // The routine may run for many frames, so it holds handles and checks that this component
    // still exists before completing.
    const Handle<Fracture> self(*this);
    StartRoutine(Fragmenter::FractureAsync(Handle<SceneObject>(Object()), fractureOptions, t, fragmentRoot,
                                           [self, t] {
                                             if (self) self->Complete(t);
                                           }));
  } else {
    Fragmenter::Fracture(Object(), fractureOptions, *fragmentTemplate, *fragmentRoot);
    Complete(t);
  }
}

// Runs once the fragments are made, directly or as the routine's callback. Deactivating the object
// does not hide them, because their root is a sibling of the object and not its child.
void Fracture::Complete(Handle<SceneObject> fragmentTemplate) {
  if (fragmentTemplate) Engine::Current().Destroy(fragmentTemplate.Get());
  Object().SetActive(false);
  // The object placed in the scene reports completion in any case, its fragments only when
  // invokeCallbacks is set.
  if (currentRefractureCount == 0 || (currentRefractureCount > 0 && refractureOptions.invokeCallbacks)) {
    callbackOptions.CallOnCompleted();
  }
}

void Fracture::PrintMeshInfo() {
  auto* filter = Object().GetComponent<MeshFilter>();
  Mesh* mesh = filter ? filter->GetMesh() : nullptr;
  if (!mesh) return;
  Log::Info("Positions");
  const MeshData& d = mesh->Data();
  char line[160];
  for (std::size_t i = 0; i < d.positions.size(); ++i) {
    const Vec3 p = d.positions[i];
    // Normals and uvs may be fewer than the positions; missing ones print as default values.
    const Vec3 n = i < d.normals.size() ? d.normals[i] : Vec3();
    const Vec2 uv = i < d.uvs.size() ? d.uvs[i] : Vec2();
    Log::Info("Vertex " + std::to_string(i));
    std::snprintf(line, sizeof line, "POS | X: %g Y: %g Z: %g", p.x, p.y, p.z);
    Log::Info(line);
    std::snprintf(line, sizeof line, "NRM | X: %g Y: %g Z: %g LEN: %g", n.x, n.y, n.z, n.Length());
    Log::Info(line);
    std::snprintf(line, sizeof line, "UV  | U: %g V: %g", uv.x, uv.y);
    Log::Info(line);
    Log::Info("");
  }
}

}  // namespace rubble
