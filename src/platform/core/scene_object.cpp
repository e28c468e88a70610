/*
 * Keeps the object tree, its transforms and the activity of components in step. Changing an
 * object's own flag or its parent ends in RefreshActive, which walks down the tree and reports
 * components that switch on or off to the engine. Objects without a parent are listed in the
 * engine's roots, so the hierarchy calls edit either that list or a parent's child list.
 */
#include "platform/core/scene_object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace rubble {

SceneObject::SceneObject(std::string n) : name(std::move(n)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int l) {
  if (l < 0 || l > 31) {
    Log::Error("Layer " + std::to_string(l) + " is outside 0..31; '" + name + "' keeps layer " +
               std::to_string(layer) + ".");
    return;
  }
  layer = l;
}

void SceneObject::SetActive(bool on) {
  if (activeSelf == on || destroyed) return;
  activeSelf = on;
  // Under an inactive parent only the own flag changes here; the object wakes later, when the
  // parent's own refresh reaches it.
  RefreshActive(parent ? parent->activeInHierarchy : true);
}

void SceneObject::RefreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf && !destroyed;
  // An unchanged state ends the walk, since the children depend only on this result and their own
  // flags.
  if (now == activeInHierarchy) return;
  activeInHierarchy = now;
  Engine& e = Engine::Current();
  // Index loops: hooks may add components or children.
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component& c = *components[i];
    if (c.destroyed) continue;
    if (now) {
      if (!activeInHierarchy) break;  // a hook switched the object off again
      e.ComponentBecameActive(c);
    } else {
      e.ComponentBecameInactive(c);
      c.StopAllRoutines();
    }
  }
  // A hook flipped the state, and that nested call has already handled the children.
  if (activeInHierarchy != now) return;
  for (std::size_t i = 0; i < children.size(); ++i) children[i]->RefreshActive(activeInHierarchy);
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  c->object = this;
  // The reference is taken before the move empties c. The component is listed before the engine
  // hears of it, so its hooks can already find it through GetComponent.
  Component& ref = *c;
  components.push_back(std::move(c));
  if (activeInHierarchy) Engine::Current().ComponentBecameActive(ref);
}

void SceneObject::SetParent(SceneObject* newParent, Keep keep) {
  if (newParent == parent) return;
  // Walking up from the new parent finds a cycle before anything is changed.
  for (SceneObject* p = newParent; p; p = p->parent) {
    if (p == this) {
      Log::Error("Cannot make '" + name + "' a child of its own descendant '" + newParent->name + "'.");
      return;
    }
  }
  Engine& e = Engine::Current();
  // World values must be read while the old parent is still linked.
  const Vec3 worldPos = transform.Position();
  const Quat worldRot = transform.Rotation();
  const Vec3 worldScale = transform.LossyScale();

  auto& oldList = parent ? parent->children : e.roots;
  oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
  parent = newParent;
  (parent ? parent->children : e.roots).push_back(this);
  if (parent && keepAcrossScenes) keepAcrossScenes = false;  // only roots survive on their own

  if (keep == Keep::World) {
    if (parent) {
      const Transform& pt = parent->transform;
      transform.localPosition = pt.InverseTransformPoint(worldPos);
      transform.localRotation = (Quat::Inverse(pt.Rotation()) * worldRot).Normalized();
      const Vec3 ps = pt.LossyScale();
      // A parent scale of 2 turns world scale 6 into local 3; a zero axis keeps the world value
      // instead of dividing by zero.
      auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
      transform.localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    } else {
      transform.localPosition = worldPos;
      transform.localRotation = worldRot;
      transform.localScale = worldScale;
    }
  }
  transform.dirty = false;  // force MarkDirty to walk the subtree
  transform.MarkDirty();
  RefreshActive(parent ? parent->activeInHierarchy : true);
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* cur = this;
  // "Body/Turret" first finds Body, then searches its children for Turret. The first match at each
  // level is final, and an empty path gives null.
  while (!path.empty() && cur) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const SceneObject* c : cur->children)
      if (!c->destroyed && c->name == part) {
        next = c;
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(cur == this ? nullptr : cur);
}

int SceneObject::SiblingIndex() const {
  const auto& list = parent ? parent->children : Engine::Current().Roots();
  const auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void SceneObject::SetSiblingIndex(int index) {
  auto& list = parent ? parent->children : Engine::Current().roots;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // The object is already out of the list, so among three siblings index 5 becomes 2, the last
  // place.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

std::string SceneObject::Path() const { return parent ? parent->Path() + "/" + name : name; }

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  // Starts at the object itself, so it counts as its own child.
  for (const SceneObject* p = this; p; p = p->parent)
    if (p == &ancestor) return true;
  return false;
}

}  // namespace rubble
