/*
 * Turns JSON automation requests into driven fingers, mouse and key events, and direct button
 * presses. Each handler first reads and checks its fields through the helpers, which throw
 * AutomationError on bad input, and only then acts, so a malformed request plays nothing. Timed
 * gestures also pass a work limit before they start. The handlers keep a pointer to the engine,
 * which must outlive their registration.
 */
#include "platform/ui/ui_commands.h"

#include <cmath>

#include "platform/automation/automation.h"
#include "platform/core/engine.h"
#include "platform/input/input_driver.h"
#include "platform/input/input_system.h"
#include "platform/input/key.h"
#include "platform/ui/ui_automation.h"

namespace rubble {
namespace {

// Finger ids a script may use; the player's own fingers and scripted taps share this range.
constexpr long long kMaxScriptedFinger = 9;

// A missing key gives the fallback as it is, without the range check; a key that is present but
// wrong throws instead of falling back.
double Number(const Json& r, const char* key, double fallback) {
  const auto it = r.find(key);
  if (it == r.end()) return fallback;
  if (!it->is_number()) throw AutomationError{std::string("\"") + key + "\" must be a number"};
  const double v = it->get<double>();
  // Written as !(v >= 0) so that NaN is refused along with negative numbers; v < 0 would let it
  // through.
  if (!(v >= 0) || v > 3600) throw AutomationError{std::string("\"") + key + "\" must be between 0 and 3600"};
  return v;
}

// Screen points in pixels. Far off-screen points are still allowed (a drag may leave the
// screen), but not ones so large that the world they reach (cameras, rays) overflows.
constexpr float kMaxScreenCoordinate = 100000;

// NaN and infinity fail these comparisons too, so they count as off the sensible screen.
bool OnSensibleScreen(Vec2 p) {
  return std::fabs(p.x) <= kMaxScreenCoordinate && std::fabs(p.y) <= kMaxScreenCoordinate;
}

Vec2 Point(const Json& r, const char* key) {
  const auto it = r.find(key);
  Vec2 p;
  // The order matters: the iterator is read only once the key is known to exist, and p is tested
  // only after FromJson has filled it.
  if (it == r.end() || !FromJson(*it, p) || !OnSensibleScreen(p))
    throw AutomationError{std::string("\"") + key + "\" must be [x, y] with each within +-100000 pixels"};
  return p;
}

Vec2 XY(const Json& r) {
  const auto x = r.find("x"), y = r.find("y");
  Vec2 p;
  if (x == r.end() || y == r.end() || !FromJson(*x, p.x) || !FromJson(*y, p.y) || !OnSensibleScreen(p))
    throw AutomationError{"needs numbers \"x\" and \"y\" within +-100000 pixels"};
  return p;
}

// A request without a finger uses finger 0. Down, move and up must name the same finger to act on
// one touch.
int Finger(const Json& r) {
  if (!r.contains("finger")) return 0;
  return static_cast<int>(RequireInteger(r, "finger", 0, kMaxScriptedFinger));
}

std::string Path(const Json& r) {
  const auto it = r.find("path");
  if (it == r.end() || !it->is_string()) throw AutomationError{"missing string field \"path\""};
  return it->get<std::string>();
}

// Reads the clock when called, so handlers call it last to report the time after their input.
Json Done() { return Json{{"frame", Time::FrameCount()}, {"time", Time::Now()}}; }

}  // namespace

void RegisterInputCommands(Engine& engine, double frameTime) {
  Engine* e = &engine;
  Automation::Register("tap", [e, frameTime](const Json& r) {
    drive::Tap(*e, XY(r), frameTime);
    return Done();
  });
  Automation::Register("press", [e, frameTime](const Json& r) {
    const double hold = Number(r, "hold", 0.1);
    // The hold runs on game time (real time at scale 0), so a slow scale takes more frames.
    const double scale = Time::Scale() > 0 ? Time::Scale() : 1.0;
    // Checked before anything is played. With frameTime 0.02, a hold of 0.19 gives ceil(9.5) + 1 =
    // 11 frames; at time scale 0.4 it gives ceil(23.75) + 1 = 25.
    RequireBoundedWork(std::ceil(hold / (frameTime * scale)) + 1, frameTime);
    drive::PressAndRelease(*e, XY(r), hold, frameTime);
    return Done();
  });
  Automation::Register("drag", [e, frameTime](const Json& r) {
    const double seconds = Number(r, "seconds", 0.25);
    // Unlike press, this estimate ignores the time scale: 0.25 seconds at frameTime 0.02 gives
    // ceil(12.5) + 2 = 15 frames.
    RequireBoundedWork(std::ceil(seconds / frameTime) + 2, frameTime);
    drive::Drag(*e, Point(r, "from"), Point(r, "to"), seconds, frameTime);
    return Done();
  });
  Automation::Register("pinch", [e, frameTime](const Json& r) {
    // Here "from" and "to" are plain numbers, not points as in drag, so Number limits them to 0 to
    // 3600. The centre has no default and must be given.
    const auto from = static_cast<float>(Number(r, "from", 100)), to = static_cast<float>(Number(r, "to", 200));
    const double seconds = Number(r, "seconds", 0.25);
    RequireBoundedWork(std::ceil(seconds / frameTime) + 2, frameTime);
    drive::Pinch(*e, Point(r, "center"), from, to, seconds, frameTime);
    return Done();
  });
  // Single steps: a finger rests on the screen across frames and commands until it is lifted.
  Automation::Register("finger_down", [](const Json& r) {
    drive::FingerDown(Finger(r), XY(r));
    return Done();
  });
  Automation::Register("finger_move", [](const Json& r) {
    drive::FingerMove(Finger(r), XY(r));
    return Done();
  });
  Automation::Register("finger_up", [](const Json& r) {
    drive::FingerUp(Finger(r), XY(r));
    return Done();
  });
  // The mouse as a mouse (not a finger): hover looks and the wheel.
  Automation::Register("mouse_move", [e, frameTime](const Json& r) {
    // The event is queued before the tick so that this frame can see it. Without an input system
    // the frame still runs.
    if (InputSystem* in = InputSystem::Find()) in->Push(InputEvent::MouseMove(XY(r)));
    e->Tick(frameTime);
    return Done();
  });
  Automation::Register("wheel", [e, frameTime](const Json& r) {
    const Vec2 at = XY(r);
    const auto it = r.find("notches");
    float notches = 0;
    // Number cannot be used here, because it refuses the negative values that stand for the other
    // wheel direction.
    if (it == r.end() || !FromJson(*it, notches) || std::fabs(notches) > 100)
      throw AutomationError{"needs a number \"notches\" within +-100"};
    if (InputSystem* in = InputSystem::Find()) {
      // The move goes in ahead of the wheel, and both before the single tick, because
      // UiSystem::BeginFrame uses the mouse position and wheel delta together to choose what
      // scrolls.
      in->Push(InputEvent::MouseMove(at));
      InputEvent w;
      w.kind = InputEventKind::Wheel;
      w.position = at;
      w.wheel = {0, notches};
      in->Push(w);
    }
    e->Tick(frameTime);
    return Done();
  });
  Automation::Register("key", [e, frameTime](const Json& r) {
    const auto it = r.find("name");
    if (it == r.end() || !it->is_string()) throw AutomationError{"missing string field \"name\""};
    const auto key = KeyFromName(it->get<std::string>());
    if (!key) throw AutomationError{"unknown key \"" + it->get<std::string>() + "\""};
    drive::KeyPress(*e, *key, frameTime);
    return Done();
  });
  Automation::Register("press_button", [](const Json& r) {
    const ButtonPressResult result = PressButtonAt(Path(r));
    // The refusal reason from PressButtonAt becomes the command's error text.
    if (!result.pressed) throw AutomationError{result.error};
    return Json::object();
  });
  Automation::Register("tap_element", [e, frameTime](const Json& r) {
    const std::string path = Path(r);
    // The centre is taken once, before the tap, and returned so that a script can see where the
    // finger landed.
    const auto centre = ScreenCentreOf(path);
    if (!centre) throw AutomationError{"\"" + path + "\" is not on screen"};
    drive::Tap(*e, *centre, frameTime);
    return Json{{"x", centre->x}, {"y", centre->y}};
  });
}

}  // namespace rubble
