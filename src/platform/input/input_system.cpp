/*
 * Turns queued input events into one consistent snapshot per frame of touches, buttons, keys and
 * axes. BeginFrame clears the per-frame state, drains the queue through Apply, then derives
 * phases, edges and smoothed axes from the result. Apply returns false when an event has to wait
 * for the next frame, which keeps a quick press and release visible as two separate frames.
 * Fingers that end stay listed until the next BeginFrame, and the pointer events gathered on the
 * way go to pointerListener last.
 */
#include "platform/input/input_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace rubble {

InputSystem* InputSystem::Find() {
  if (!Engine::HasCurrent()) return nullptr;
  return Engine::Current().GetSystem<InputSystem>();
}

// Needs a current engine: Find copes with its absence, but adding the system does not.
InputSystem& InputSystem::Ensure() {
  if (InputSystem* s = Find()) return *s;
  return Engine::Current().AddSystem(std::make_unique<InputSystem>());
}

void InputSystem::SetMultiTouchEnabled(bool on) {
  multiTouch = on;
  if (on) return;
  // Keep the first finger; the others are taken away and ignored until they lift.
  bool kept = false;
  // Fingers are stored in the order they went down, so the first live one is the oldest.
  for (Finger& f : fingers) {
    if (f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled) continue;
    if (!kept) {
      kept = true;
      continue;
    }
    f.touch.phase = TouchPhase::Canceled;
    ignoredFingers.push_back(f.touch.fingerId);
    // Goes to pendingCancels because BeginFrame empties pointerEvents before the listener would
    // see it.
    pendingCancels.push_back({PointerEventKind::Cancel, f.touch.fingerId, f.touch.position, {}});
  }
}

InputSystem::Finger* InputSystem::FindFinger(int id) {
  for (Finger& f : fingers)
    if (f.touch.fingerId == id) return &f;
  return nullptr;
}

bool InputSystem::Ignored(int id) const {
  return std::find(ignoredFingers.begin(), ignoredFingers.end(), id) != ignoredFingers.end();
}

void InputSystem::Forget(int id) { std::erase(ignoredFingers, id); }

// Returns false when the press must be retried next frame. That happens when the id already
// changed this frame, for example lifted and pressed again in one batch: by the next frame the
// lifted entry is erased and the press starts a fresh touch.
bool InputSystem::FingerDown(int id, Vec2 p, bool fromMouse) {
  if (Finger* f = FindFinger(id)) {
    if (f->changedThisFrame) return false;
    return FingerMove(id, p);  // a down without an up: treat it as a move
  }
  if (Ignored(id)) return true;
  if (!multiTouch) {
    for (const Finger& f : fingers)
      if (f.touch.phase != TouchPhase::Ended && f.touch.phase != TouchPhase::Canceled) {
        // The extra finger stays ignored for its whole stay on the screen, even if the first one
        // lifts; its own lift clears the entry in FingerUp.
        ignoredFingers.push_back(id);
        return true;
      }
  }
  Finger f;
  f.touch.fingerId = id;
  f.touch.position = p;
  f.touch.startPosition = p;
  f.touch.phase = TouchPhase::Began;
  f.touch.startTime = Engine::HasCurrent() ? Time::Now() : 0.0;
  f.frameStart = p;
  f.lastEventPosition = p;
  f.changedThisFrame = true;
  f.fromMouse = fromMouse;
  fingers.push_back(f);
  // The count includes fingers that ended earlier this frame, so a second finger landing as the
  // first lifts does not make the pointer jump at once.
  if (!fromMouse && settings.touchDrivesMouse && fingers.size() == 1) mousePosition = p;
  pointerEvents.push_back({PointerEventKind::Down, id, p, {}});
  return true;
}

bool InputSystem::FingerMove(int id, Vec2 p) {
  Finger* f = FindFinger(id);
  if (!f || f->touch.phase == TouchPhase::Ended || f->touch.phase == TouchPhase::Canceled) return true;
  // Measured from the last event, not from the frame's start, so several moves in one frame add
  // up: 10 to 14 to 19 contributes 4 and then 5 to dragDelta.
  const Vec2 delta = p - f->lastEventPosition;
  if (delta.x == 0.0f && delta.y == 0.0f) return true;
  f->touch.position = p;
  f->lastEventPosition = p;
  if (f == &fingers.front()) {
    dragDelta += delta;
    if (!f->fromMouse && settings.touchDrivesMouse) mousePosition = p;
  }
  pointerEvents.push_back({PointerEventKind::Move, id, p, delta});
  return true;
}

bool InputSystem::FingerUp(int id, Vec2 p, bool cancel) {
  if (Ignored(id)) {
    Forget(id);
    return true;
  }
  Finger* f = FindFinger(id);
  if (!f || f->touch.phase == TouchPhase::Ended || f->touch.phase == TouchPhase::Canceled) return true;
  if (f->changedThisFrame) return false;  // lifted in the frame it went down: next frame
  // A lift away from the last known point first reports a move there, so drag distance and
  // listeners include the final stretch.
  if (!cancel && (p.x != f->lastEventPosition.x || p.y != f->lastEventPosition.y)) FingerMove(id, p);
  f = FindFinger(id);
  f->touch.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
  f->changedThisFrame = true;
  // A cancel event carries no position of its own, so the last known one is reported.
  const Vec2 at = cancel ? f->touch.position : p;
  pointerEvents.push_back({cancel ? PointerEventKind::Cancel : PointerEventKind::Up, id, at, {}});
  return true;
}

// Cancels live fingers instead of ending them, so listeners get no release. The held state in
// buttons is left alone: BeginFrame compares it with the cleared physicalButtons and so still
// reports an up edge. Ignored ids are dropped too, since their lifts may never arrive.
void InputSystem::ReleaseAll() {
  for (Finger& f : fingers) {
    if (f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled) continue;
    f.touch.phase = TouchPhase::Canceled;
    f.changedThisFrame = true;
    pointerEvents.push_back({PointerEventKind::Cancel, f.touch.fingerId, f.touch.position, {}});
  }
  ignoredFingers.clear();
  physicalButtons.fill(false);
  for (auto& k : keys) k.held = false;
}

// False means nothing was applied and the event must be offered again next frame; true means it is
// used up, even if it had no effect.
bool InputSystem::Apply(const InputEvent& e) {
  switch (e.kind) {
    case InputEventKind::TouchDown:
      return FingerDown(e.id, e.position, false);
    case InputEventKind::TouchMove:
      return FingerMove(e.id, e.position);
    case InputEventKind::TouchUp:
      return FingerUp(e.id, e.position, false);
    case InputEventKind::TouchCancel:
      return FingerUp(e.id, e.position, true);
    case InputEventKind::MouseMove:
      mouseSeen = true;
      // With mouseAsTouch on, FingerMove adds this distance itself, so adding it here as well
      // would count it twice. It must be taken before mousePosition is overwritten.
      if (physicalButtons[0] && !settings.mouseAsTouch) dragDelta += e.position - mousePosition;
      mousePosition = e.position;
      if (settings.mouseAsTouch && physicalButtons[0]) FingerMove(kMouseFingerId, e.position);
      return true;
    case InputEventKind::MouseDown:
    case InputEventKind::MouseUp: {
      const std::size_t b = Index(e.button);
      if (b >= physicalButtons.size()) return true;
      const bool down = e.kind == InputEventKind::MouseDown;
      if (physicalButtons[b] == down) return true;  // repeated edge
      // One edge per button and frame: a press and release in the same batch show as down in this
      // frame and up in the next.
      if (buttonChanged[b]) return false;
      const bool asTouch = b == 0 && settings.mouseAsTouch;
      if (asTouch) {
        // Checked before anything changes, so a retry starts clean. After a focus loss in the same
        // batch the cancelled mouse finger is still listed, and a new press waits until it is
        // erased.
        if (Finger* f = FindFinger(kMouseFingerId); f && f->changedThisFrame) return false;
        if (down && FindFinger(kMouseFingerId) == nullptr) FingerDown(kMouseFingerId, e.position, true);
        if (Finger* f = FindFinger(kMouseFingerId); !down && f && f->fromMouse) FingerUp(kMouseFingerId, e.position, false);
      }
      physicalButtons[b] = down;
      buttonChanged[b] = true;
      mousePosition = e.position;
      mouseSeen = true;
      return true;
    }
    case InputEventKind::Wheel:
      wheel += e.wheel;
      return true;
    case InputEventKind::KeyDown:
    case InputEventKind::KeyUp: {
      const std::size_t k = Index(e.key);
      if (e.key == Key::Unknown || k >= keys.size()) return true;
      const bool down = e.kind == InputEventKind::KeyDown;
      if (keys[k].held == down) return true;
      // A second edge of the same key waits for the next frame, as for buttons.
      if (keyChanged[k]) return false;
      keys[k].held = down;
      keyChanged[k] = true;
      return true;
    }
    case InputEventKind::FocusLost:
      ReleaseAll();
      return true;
  }
  return true;
}

void InputSystem::OnApplicationPause(bool paused) {
  if (paused) ReleaseAll();
}

void InputSystem::BeginFrame() {
  // An ended finger has been shown in touches for one frame by now; erasing it frees its id for
  // events in this frame's queue.
  std::erase_if(fingers, [](const Finger& f) {
    return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
  });
  // Fingers taken away between frames (the multi-touch switch) are reported with this frame.
  pointerEvents.clear();
  pointerEvents.insert(pointerEvents.end(), pendingCancels.begin(), pendingCancels.end());
  pendingCancels.clear();

  for (Finger& f : fingers) {
    f.frameStart = f.touch.position;
    f.changedThisFrame = false;
  }
  std::array<bool, static_cast<std::size_t>(MouseButton::Count)> wasHeld{};
  for (std::size_t i = 0; i < buttons.size(); ++i) wasHeld[i] = buttons[i].held;
  // Apply writes the held flags of keys directly, so last frame's values must be copied before the
  // queue is drained or the edges below would be lost.
  std::array<bool, static_cast<std::size_t>(Key::Count)> keyWasHeld{};
  for (std::size_t i = 0; i < keys.size(); ++i) keyWasHeld[i] = keys[i].held;
  buttonChanged.fill(false);
  keyChanged.fill(false);
  wheel = {};
  dragDelta = {};

  while (!queue.empty()) {
    // A refused event stays at the front and everything behind it waits as well, which preserves
    // the order of events across frames.
    if (!Apply(queue.front())) break;
    queue.pop_front();
  }

  touches.clear();
  for (Finger& f : fingers) {
    // A finger that went down this frame keeps Began with zero movement, even if it moved since.
    // Others compare with the frame's start: going 5 pixels out and back reads as Stationary,
    // although both moves were reported as pointer events. Ended and Canceled are left as they
    // are.
    if (f.touch.phase != TouchPhase::Began || !f.changedThisFrame) {
      if (f.touch.phase != TouchPhase::Ended && f.touch.phase != TouchPhase::Canceled) {
        const bool moved = f.touch.position.x != f.frameStart.x || f.touch.position.y != f.frameStart.y;
        f.touch.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
      }
      f.touch.deltaPosition = f.touch.position - f.frameStart;
    } else {
      f.touch.deltaPosition = {};
    }
    touches.push_back(f.touch);
  }

  bool fingerHeld = false;
  if (settings.touchDrivesMouse)
    for (const Finger& f : fingers)
      if (!f.fromMouse && f.touch.phase != TouchPhase::Ended && f.touch.phase != TouchPhase::Canceled) {
        fingerHeld = true;
        break;
      }
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // Mouse and touch share the primary button, so an up edge appears only once both have let go.
    buttons[i].held = physicalButtons[i] || (i == 0 && fingerHeld);
    buttons[i].down = buttons[i].held && !wasHeld[i];
    buttons[i].up = !buttons[i].held && wasHeld[i];
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    keys[i].down = keys[i].held && !keyWasHeld[i];
    keys[i].up = !keys[i].held && keyWasHeld[i];
  }

  // Unscaled time keeps the axes moving while the game clock stands still.
  UpdateKeyAxes(Engine::HasCurrent() ? Time::State().unscaledDeltaTime : 0.0f);
  // Called last, so the listener can query a finished frame.
  if (pointerListener) pointerListener(pointerEvents);
}

namespace {

// Opposite keys cancel out to 0, while both keys of one direction still count as 1.
float RawKeyAxis(const InputSystem& s, Key neg1, Key neg2, Key pos1, Key pos2) {
  float v = 0;
  if (s.KeyHeld(pos1) || s.KeyHeld(pos2)) v += 1;
  if (s.KeyHeld(neg1) || s.KeyHeld(neg2)) v -= 1;
  return v;
}

float Smooth(float value, float target, float sensitivity, float gravity, float dt) {
  if (target != 0.0f) {
    // From -0.5 towards 1 with sensitivity 3 and dt 0.1, the value drops to 0 first and then
    // reaches 0.3, instead of climbing back through the negative side.
    if (value * target < 0.0f) value = 0.0f;  // reversing snaps through 0
    return MoveTowards(value, target, sensitivity * dt);
  }
  return MoveTowards(value, 0.0f, gravity * dt);
}

}  // namespace

void InputSystem::UpdateKeyAxes(float dt) {
  horizontal = Smooth(horizontal, RawKeyAxis(*this, Key::A, Key::Left, Key::D, Key::Right),
                      settings.keyAxisSensitivity, settings.keyAxisGravity, dt);
  vertical = Smooth(vertical, RawKeyAxis(*this, Key::S, Key::Down, Key::W, Key::Up),
                    settings.keyAxisSensitivity, settings.keyAxisGravity, dt);
}

// The known flag tells an unrecognised name from an axis resting at 0. Only the two key axes
// differ when raw is set.
float InputSystem::Axis(std::string_view name, bool raw, bool* known) const {
  if (known) *known = true;
  if (name == "Mouse X") return dragDelta.x * settings.pointerAxisScale;
  // Screen y grows downward: a drag from y 100 to y 80 gives -20, which becomes 20 before scaling.
  if (name == "Mouse Y") return -dragDelta.y * settings.pointerAxisScale;  // up is positive
  if (name == "Mouse ScrollWheel") return wheel.y * settings.wheelAxisScale;
  if (name == "Horizontal") return raw ? RawKeyAxis(*this, Key::A, Key::Left, Key::D, Key::Right) : horizontal;
  if (name == "Vertical") return raw ? RawKeyAxis(*this, Key::S, Key::Down, Key::W, Key::Up) : vertical;
  if (known) *known = false;
  return 0.0f;
}

bool InputSystem::Button(std::string_view name, Edge edge, bool* known) const {
  if (known) *known = true;
  auto mouse = [&](MouseButton b) {
    return edge == Edge::Held ? MouseHeld(b) : edge == Edge::Down ? MouseDown(b) : MouseUp(b);
  };
  auto key = [&](Key k) { return edge == Edge::Held ? KeyHeld(k) : edge == Edge::Down ? KeyDown(k) : KeyUp(k); };
  if (name == "Fire1") return mouse(MouseButton::Primary);
  if (name == "Fire2") return mouse(MouseButton::Secondary);
  if (name == "Fire3") return mouse(MouseButton::Middle);
  if (name == "Jump") return key(Key::Space);
  if (name == "Submit") return key(Key::Return);
  if (name == "Cancel") return key(Key::Escape);
  if (known) *known = false;
  return false;
}

// Must list the same names as Axis, which does not consult it.
bool InputSystem::IsEngineAxis(std::string_view name) {
  return name == "Mouse X" || name == "Mouse Y" || name == "Mouse ScrollWheel" || name == "Horizontal" ||
         name == "Vertical";
}

// Must list the same names as Button.
bool InputSystem::IsEngineButton(std::string_view name) {
  return name == "Fire1" || name == "Fire2" || name == "Fire3" || name == "Jump" || name == "Submit" ||
         name == "Cancel";
}

}  // namespace rubble
