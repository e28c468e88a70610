#pragma once
// The engine: owns the scene objects, the clock, the routine scheduler, the scenes and the
// subsystems, and runs the frame loop:
//   begin frame -> pending starts -> fixed steps (per-step hooks, physics, contacts) ->
//   pending starts -> per-frame hooks -> routines (frame, seconds, conditions) -> late hooks ->
//   render -> end-of-frame routines -> deferred scene loads and destroys -> end frame.
// A suspended frame runs only begin frame, the hooks of components that run while suspended,
// render, destroys and end frame.
// There is one engine at a time; Engine::Current() reaches it.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/engine_system.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace rubble {

class Engine {
 public:
  /// With no clock the engine uses a driven clock that Tick() advances.
  explicit Engine(std::unique_ptr<Clock> clock = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // ---- objects ----
  /// New active object at the root (or under parent).
  SceneObject& CreateObject(std::string name = "Object", SceneObject* parent = nullptr);
  /// Copies an object tree with its components; references into the tree point to the copy.
  /// The copy keeps the source's own active flag.
  SceneObject& Copy(const SceneObject& source, SceneObject* parent = nullptr);
  SceneObject& Copy(const SceneObject& source, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
  /// Destroys at the end of the frame (or after delaySeconds of game time), children included.
  void Destroy(SceneObject* object, float delaySeconds = 0);
  void Destroy(Component* component);
  /// Destroys now; only for the engine's own teardown and tests.
  void DestroyImmediate(SceneObject* object);
  /// Marks a root object to survive scene loads (a child is moved to the root first).
  void KeepAcrossScenes(SceneObject& object);

  /// First active object with the tag, in creation order.
  SceneObject* FindWithTag(std::string_view tag) const;
  /// Every active object with the tag, in creation order.
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  /// First active object with this name.
  SceneObject* Find(std::string_view name) const;
  /// Object by '/'-separated path from a root ("Canvas/Panel/Button"), active or not.
  SceneObject* FindByPath(std::string_view path) const;
  template <class T>
  T* FindFirst(Inactive inactive = Inactive::Skip) const {
    for (const auto& o : objects)
      if (o && !o->destroyed && (inactive == Inactive::Include || o->activeInHierarchy))
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindAll(Inactive inactive = Inactive::Skip) const {
    std::vector<T*> out;
    for (const auto& o : objects)
      if (o && !o->destroyed && (inactive == Inactive::Include || o->activeInHierarchy))
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    return out;
  }
  /// Every live object in creation order (null entries are skipped).
  std::vector<SceneObject*> AllObjects() const;
  const std::vector<SceneObject*>& Roots() const { return roots; }

  // ---- frame loop ----
  /// Runs one frame reading the clock.
  void Frame();
  /// Driven clock only: advances the clock by dt seconds and runs one frame.
  void Tick(double dt = 1.0 / 60.0);
  void RunFrames(int frames, double dt = 1.0 / 60.0);
  void RunSeconds(double seconds, double dt = 1.0 / 60.0);
  Clock& GetClock() { return *clock; }
  /// The driven clock, or nullptr when the engine reads a real clock.
  DrivenClock* Driven() { return driven; }
  TimeState& GetTime() { return time; }

  RoutineScheduler& Routines() { return routines; }
  SceneManager& Scenes() { return scenes; }

  // ---- subsystems ----
  template <class T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systems.push_back({std::type_index(typeid(T)), std::move(system)});
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems)
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
    for (const auto& s : systems)
      if (auto* t = dynamic_cast<T*>(s.system.get())) return t;
    return nullptr;
  }

  /// Suspends the game the way a phone does while another screen (a full-screen ad) is in front:
  /// from the next frame on, and until lowered, no game time passes, and no fixed step, pending
  /// start, per-frame or late hook (except of components that run while suspended), routine or
  /// scene switch runs. Systems keep running, so the screen in front is drawn and answers input;
  /// real time goes on. Frames already begun finish as they started.
  void SetSuspended(bool on) { suspendRequested = on; }
  /// Raised, whether or not the current frame began suspended.
  bool SuspendRequested() const { return suspendRequested; }
  /// The current frame runs suspended.
  bool Suspended() const { return time.suspended; }

  /// Delivers OnApplicationPause to systems and active components.
  void SetApplicationPaused(bool paused);
  bool ApplicationPaused() const { return appPaused; }
  /// Asks the run loop to end after this frame.
  void Quit();
  bool QuitRequested() const { return quitRequested; }
  /// Tells systems to flush (called by the runner before exit).
  void Shutdown();

 private:
  friend class SceneObject;
  friend class Component;

  SceneObject& NewObject(std::string name, SceneObject* parent);
  /// The copied tree with its root inactive and no hooks run yet.
  SceneObject& CopyTree(const SceneObject& source, SceneObject* parent);
  void Register(Component& c);
  void Unregister(Component& c);
  void QueueStart(Component& c);
  void RunPendingStarts();
  void RunHook(int list, void (Component::*hook)());
  void RunHookWhileSuspended(int list, void (Component::*hook)());
  void Compact();
  void ProcessDestroys();
  void DestroyNow(SceneObject* o);
  void DestroyComponentNow(Component* c);
  void UnloadScene();
  void ComponentBecameActive(Component& c);
  void ComponentBecameInactive(Component& c);

  std::unique_ptr<Clock> clock;
  DrivenClock* driven = nullptr;
  TimeState time;
  double lastClock = 0;
  double accumulator = 0;
  RoutineScheduler routines;
  SceneManager scenes;

  std::vector<std::unique_ptr<SceneObject>> objects;  // creation order; null once destroyed
  std::vector<SceneObject*> roots;
  std::uint64_t nextSerial = 1;
  std::vector<Component*> lists[4];  // frame, fixed, late, pending start
  bool listsDirty = false;
  std::vector<Handle<SceneObject>> pendingDestroy;
  std::vector<Handle<Component>> pendingComponentDestroy;
  struct Delayed {
    double at;
    Handle<SceneObject> object;
  };
  std::vector<Delayed> delayedDestroy;
  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<EngineSystem> system;
  };
  std::vector<SystemEntry> systems;
  bool appPaused = false;
  bool suspendRequested = false;
  bool quitRequested = false;
  bool shutDown = false;
};

}  // namespace rubble
