#pragma once
// The input subsystem: collects abstract input events between frames and, at the start of each
// frame, turns them into the frame's state (touches with phases, mouse, wheel, keys, named
// axes) and into pointer events for the user interface.
//
// Events are applied in order. When an event would undo a change already made in the same frame
// (a finger lifted in the frame it went down, a key released in the frame it was pressed), it
// and every later event wait for the next frame, so each press is seen for at least one frame.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/input/input_event.h"
#include "platform/input/pointer_event.h"
#include "platform/input/touch.h"

namespace rubble {

/// Finger id of the mouse when it acts as a touch.
inline constexpr int kMouseFingerId = 0;

struct InputSettings {
  /// The primary mouse button acts as finger kMouseFingerId (desktop: a drag is one touch).
  bool mouseAsTouch = true;
  /// The first finger also moves the mouse position and holds the primary button (phones).
  bool touchDrivesMouse = true;
  /// "Mouse X" / "Mouse Y" per pixel of drag movement.
  float pointerAxisScale = 1.0f;
  /// "Mouse ScrollWheel" per wheel notch.
  float wheelAxisScale = 1.0f;
  /// Smoothed key axes ("Horizontal", "Vertical"): units per second toward the pressed value
  /// and back to 0.
  float keyAxisSensitivity = 3.0f;
  float keyAxisGravity = 3.0f;
};

class InputSystem : public EngineSystem {
 public:
  explicit InputSystem(InputSettings s = {}) : settings(s) {}

  /// The current engine's input system, or nullptr when there is none.
  static InputSystem* Find();
  /// The current engine's input system, added to the engine when missing. Needs an engine.
  static InputSystem& Ensure();

  /// Queues an event for the next frame.
  void Push(const InputEvent& e) {
    queue.push_back(e);
    if (observer) observer(e);
  }
  /// Sees every event as it is pushed (the replay recorder); empty to stop.
  void SetObserver(std::function<void(const InputEvent&)> watch) { observer = std::move(watch); }
  /// Events still waiting (tests).
  std::size_t PendingCount() const { return queue.size(); }

  void BeginFrame() override;
  void OnApplicationPause(bool paused) override;

  InputSettings& Settings() { return settings; }

  // ---- this frame's state ----
  const std::vector<Touch>& Touches() const { return touches; }
  bool MultiTouchEnabled() const { return multiTouch; }
  /// Off: only the first finger counts; later fingers are ignored until they lift.
  void SetMultiTouchEnabled(bool on);

  Vec2 MousePosition() const { return mousePosition; }
  /// A real mouse has moved or pressed (hover looks follow it; fingers never hover).
  bool HasMouse() const { return mouseSeen; }
  bool MouseHeld(MouseButton b) const { return buttons[Index(b)].held; }
  bool MouseDown(MouseButton b) const { return buttons[Index(b)].down; }
  bool MouseUp(MouseButton b) const { return buttons[Index(b)].up; }
  /// Wheel notches this frame.
  Vec2 WheelDelta() const { return wheel; }
  /// Movement of the held primary pointer this frame, pixels (y down).
  Vec2 DragDelta() const { return dragDelta; }

  bool KeyHeld(Key k) const { return keys[Index(k)].held; }
  bool KeyDown(Key k) const { return keys[Index(k)].down; }
  bool KeyUp(Key k) const { return keys[Index(k)].up; }
  /// Takes this frame's press of k for whoever handled it: later readers see no press.
  void ConsumeKeyDown(Key k) { keys[Index(k)].down = false; }

  /// The engine's own axis by name; `known` tells whether the name is one of them.
  float Axis(std::string_view name, bool raw, bool* known = nullptr) const;
  /// The engine's buttons: "Fire1" (primary pointer), "Fire2" (secondary), "Fire3" (middle),
  /// "Jump" (space), "Submit" (return), "Cancel" (escape). `known` as above.
  enum class Edge { Held, Down, Up };
  bool Button(std::string_view name, Edge edge, bool* known = nullptr) const;
  static bool IsEngineAxis(std::string_view name);
  static bool IsEngineButton(std::string_view name);

  /// Pointer events of this frame, in order (transient).
  const std::vector<PointerEvent>& PointerEvents() const { return pointerEvents; }
  /// Called once per frame, after the state is updated, with that frame's pointer events.
  using PointerListener = std::function<void(const std::vector<PointerEvent>&)>;
  void SetPointerListener(PointerListener listener) { pointerListener = std::move(listener); }

 private:
  std::function<void(const InputEvent&)> observer;
  struct Edges {
    bool held = false, down = false, up = false;
  };
  struct Finger {
    Touch touch;
    Vec2 frameStart;        // position at the start of the frame
    Vec2 lastEventPosition;  // for per-event movement
    bool changedThisFrame = false;
    bool fromMouse = false;
  };
  template <class E>
  static std::size_t Index(E e) { return static_cast<std::size_t>(e); }

  bool Apply(const InputEvent& e);  // false: defer e and what follows
  bool FingerDown(int id, Vec2 p, bool fromMouse);
  bool FingerMove(int id, Vec2 p);
  bool FingerUp(int id, Vec2 p, bool cancel);
  Finger* FindFinger(int id);
  bool Ignored(int id) const;
  void Forget(int id);
  void ReleaseAll();
  void UpdateKeyAxes(float dt);

  InputSettings settings;
  std::deque<InputEvent> queue;
  std::vector<Finger> fingers;
  std::vector<int> ignoredFingers;  // fingers refused while multi-touch is off
  std::vector<Touch> touches;
  std::vector<PointerEvent> pointerEvents;
  std::vector<PointerEvent> pendingCancels;
  PointerListener pointerListener;
  bool multiTouch = true;

  Vec2 mousePosition;
  bool mouseSeen = false;
  std::array<Edges, static_cast<std::size_t>(MouseButton::Count)> buttons{};
  std::array<bool, static_cast<std::size_t>(MouseButton::Count)> physicalButtons{};
  std::array<bool, static_cast<std::size_t>(MouseButton::Count)> buttonChanged{};
  std::array<Edges, static_cast<std::size_t>(Key::Count)> keys{};
  std::array<bool, static_cast<std::size_t>(Key::Count)> keyChanged{};
  Vec2 wheel;
  Vec2 dragDelta;
  float horizontal = 0, vertical = 0;  // smoothed key axes
};

}  // namespace rubble
