#pragma once
// A scene object: name, tag, layer, active flag, a transform and an ordered list of components.
// Objects are created, copied and destroyed through the Engine, which owns them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace rubble {

enum class Inactive { Skip, Include };

class SceneObject : public Tracked {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject() override;

  const std::string& Name() const { return name; }
  void SetName(std::string n) { name = std::move(n); }
  const std::string& Tag() const { return tag; }
  void SetTag(std::string t) { tag = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag == t; }
  /// Physics layer 0..31.
  int Layer() const { return layer; }
  void SetLayer(int l);

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  /// Activating calls OnCreate/OnEnable of the components that become active; deactivating calls
  /// OnDisable and ends the routines of every component that becomes inactive.
  void SetActive(bool on);
  bool IsDestroyed() const { return destroyed; }

  Transform& GetTransform() { return transform; }
  const Transform& GetTransform() const { return transform; }

  SceneObject* Parent() const { return parent; }
  /// keepWorld keeps the world placement; otherwise the local values stay as they are.
  enum class Keep { World, Local };
  void SetParent(SceneObject* newParent, Keep keep = Keep::World);
  const std::vector<SceneObject*>& Children() const { return children; }
  std::size_t ChildCount() const { return children.size(); }
  SceneObject* Child(std::size_t index) const { return index < children.size() ? children[index] : nullptr; }
  /// Finds a descendant by a '/'-separated path of names, e.g. "Body/Turret".
  SceneObject* FindChild(std::string_view path) const;
  /// Index among the parent's children (or among the roots).
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  /// Path of names from the root, '/'-separated.
  std::string Path() const;
  bool IsChildOf(const SceneObject& ancestor) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  /// Adds a component whose fields are set by configure before its OnCreate runs.
  template <class T, class F>
  T& AddConfigured(F&& configure) {
    auto c = std::make_unique<T>();
    configure(*c);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components)
      if (!c->destroyed)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components)
      if (!c->destroyed)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// This object's component, or the nearest up the parent chain (active objects only, like
  /// the usual lookup; pass Inactive::Include to search inactive ones too).
  template <class T>
  T* GetComponentInParent(Inactive inactive = Inactive::Skip) const {
    for (const SceneObject* o = this; o; o = o->parent)
      if (inactive == Inactive::Include || o->activeInHierarchy)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  /// Depth-first from this object.
  template <class T>
  T* GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
    if (inactive == Inactive::Skip && !activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (SceneObject* c : children)
      if (T* t = c->GetComponentInChildren<T>(inactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
    std::vector<T*> out;
    CollectInChildren<T>(inactive, out);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  /// Survives scene loads (set on a root object; a child moves to the root first).
  bool KeepsAcrossScenes() const { return keepAcrossScenes; }

 private:
  friend class Engine;
  explicit SceneObject(std::string n);

  template <class T>
  void CollectInChildren(Inactive inactive, std::vector<T*>& out) const {
    if (inactive == Inactive::Skip && !activeInHierarchy) return;
    for (const auto& c : components)
      if (!c->destroyed)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (SceneObject* c : children) c->CollectInChildren<T>(inactive, out);
  }

  void Attach(std::unique_ptr<Component> c);
  void RefreshActive(bool parentActive);

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool activeSelf = true;
  bool activeInHierarchy = false;
  bool destroyed = false;
  bool keepAcrossScenes = false;
  std::uint64_t creationSerial = 0;
  Transform transform{*this};
  SceneObject* parent = nullptr;
  std::vector<SceneObject*> children;
  std::vector<std::unique_ptr<Component>> components;
};

}  // namespace rubble
