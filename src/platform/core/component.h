#pragma once
// Behaviour components: the engine calls them through the hooks below, in this order:
// OnCreate (once, when the object is first active) -> OnEnable (each time it becomes active and
// enabled) -> OnStart (once, before the first per-frame hook) -> OnFixedStep / OnFrame /
// OnLateFrame -> OnDisable -> OnDestroy.
#include <memory>
#include <string>
#include <vector>
#include <type_traits>

#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace rubble {

class SceneObject;
class Transform;
class Collider;
struct Contact;

class Component : public Tracked {
 public:
  Component() = default;
  /// Copies carry the designer fields; engine bookkeeping starts fresh.
  Component(const Component& o) : Tracked(o), enabled(o.enabled) {}
  Component& operator=(const Component&) = delete;
  ~Component() override;

  SceneObject& Object() const { return *object; }
  Transform& GetTransform() const;

  bool Enabled() const { return enabled; }
  /// Enabling an active object's component calls OnEnable (and OnStart before its first frame).
  void SetEnabled(bool on);
  /// Enabled and on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed; }

  /// Starts a timed routine owned by this component; its first step runs inside this call.
  /// Refused (empty handle, warning) while the object is inactive.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Engine hooks. Override what the component needs; the engine only schedules the per-frame,
  // per-step and late hooks of types that override them, and the physics only calls contact and
  // trigger hooks on types that override one of them.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnFixedStep() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnContactBegin(const Contact&) {}
  virtual void OnContactStay(const Contact&) {}
  virtual void OnContactEnd(const Contact&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  /// Deep copy for template copies (the copy is not yet attached to an object).
  virtual std::unique_ptr<Component> Clone() const = 0;

  /// Whether the type overrides a contact (begin, stay, end) or a trigger (enter, stay, exit) hook.
  bool ReceivesContacts() const { return (Hooks() & kContact) != 0; }
  bool ReceivesTriggers() const { return (Hooks() & kTrigger) != 0; }

  /// Whether the per-frame and late hooks still run while the engine is suspended: only what
  /// draws and answers the thing in front of the game (a full-screen ad and its close button).
  virtual bool RunsWhileSuspended() const { return false; }

 protected:
  enum HookBits : unsigned { kFrame = 1, kFixed = 2, kLate = 4, kContact = 8, kTrigger = 16 };
  virtual unsigned Hooks() const { return 0; }

 private:
  friend class SceneObject;
  friend class Engine;
  friend class RoutineScheduler;

  SceneObject* object = nullptr;
  bool enabled = true;
  bool created = false;
  bool started = false;
  bool destroyed = false;
  bool enableCalled = false;  // OnEnable delivered and OnDisable not yet
  int listIndex[4] = {-1, -1, -1, -1};  // frame, fixed, late, pending start
  std::vector<std::uint32_t> routineIds;  // routines started by this component (may hold ended ones)
};

/// Base for concrete components: supplies Clone() and tells the engine which hooks T overrides.
/// A component that extends another concrete component names it as Base.
template <class T, class Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    static_assert(std::is_copy_constructible_v<T>, "components are copied from templates");
    return std::make_unique<T>(static_cast<const T&>(*this));
  }

 protected:
  unsigned Hooks() const override {
    using Component::kFrame, Component::kFixed, Component::kLate, Component::kContact, Component::kTrigger;
    unsigned bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), decltype(&Component::OnFrame)>) bits |= kFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnFixedStep), decltype(&Component::OnFixedStep)>) bits |= kFixed;
    if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), decltype(&Component::OnLateFrame)>) bits |= kLate;
    if constexpr (!std::is_same_v<decltype(&T::OnContactBegin), decltype(&Component::OnContactBegin)> ||
                  !std::is_same_v<decltype(&T::OnContactStay), decltype(&Component::OnContactStay)> ||
                  !std::is_same_v<decltype(&T::OnContactEnd), decltype(&Component::OnContactEnd)>)
      bits |= kContact;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&Component::OnTriggerEnter)> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Component::OnTriggerStay)> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), decltype(&Component::OnTriggerExit)>)
      bits |= kTrigger;
    return bits;
  }
};

}  // namespace rubble
