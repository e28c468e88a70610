#pragma once
// Routes pointer events (from the InputSystem) to handlers: the topmost UI element under the
// pointer that takes pointer input, or, when no UI element is there, the scene object the world
// picker finds (for example by a physics ray from the camera). A full-screen element at the back
// of a canvas thus receives what no widget takes.
//
// A press remembers its targets by weak handle: when a target is destroyed, deactivated or
// disabled before the release, its events are dropped.
#include <functional>
#include <map>
#include <vector>

#include "platform/core/handle.h"
#include "platform/input/pointer_event.h"
#include "platform/ui/pointer_handler.h"

namespace rubble {

class SceneObject;
class Component;

class PointerRouter {
 public:
  /// Topmost UI element (a raycast-target graphic) under a screen point, or nullptr.
  using UiRaycaster = std::function<SceneObject*(Vec2 screenPoint)>;
  /// Scene object under a screen point (pixels, top-left origin), or nullptr.
  using WorldPicker = std::function<SceneObject*(Vec2 screenPoint)>;

  void SetUiRaycaster(UiRaycaster r) { uiRaycaster = std::move(r); }
  void SetWorldPicker(WorldPicker p) { worldPicker = std::move(p); }

  /// Pixels a press may move before a drag handler takes it over and the click is lost.
  float dragThreshold = 10.0f;

  void Dispatch(const std::vector<PointerEvent>& events);
  void Dispatch(const PointerEvent& e);
  /// Pointers currently pressed (tests).
  std::size_t ActivePresses() const { return presses.size(); }
  /// The first component on o or its parents whose handler takes `bit` (nullptr when none).
  static Component* FindHandler(SceneObject* o, unsigned bit);

 private:
  struct Press {
    Handle<Component> down, drag, click;
    Vec2 pressPosition;
    Vec2 lastPosition;
    bool eligibleForClick = true;
    bool fromWorld = false;
  };
  SceneObject* Pick(Vec2 p, bool* fromWorld) const;

  UiRaycaster uiRaycaster;
  WorldPicker worldPicker;
  std::map<int, Press> presses;
};

}  // namespace rubble
