#include "game/scenes/city/city_commands.h"

#include <cmath>
#include <string>

#include "game/touch/touchpad.h"
#include "platform/automation/automation.h"
#include "platform/core/engine.h"
#include "platform/input/input_event.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace rubble {
namespace {

// A finger id the player's own fingers do not use in automated runs.
constexpr int kTapFinger = 7;

// World points further out than this are no place in any city; they only overflow the camera maths.
constexpr float kMaxWorldCoordinate = 1e6f;

Json TapAt(Vec3 world, const Json& request) {
  if (!(std::fabs(world.x) <= kMaxWorldCoordinate && std::fabs(world.y) <= kMaxWorldCoordinate &&
        std::fabs(world.z) <= kMaxWorldCoordinate))
    throw AutomationError{"the point must be within +-1000000 world units"};
  Camera* camera = Camera::Main();
  if (!camera) throw AutomationError{"no main camera"};
  const Vec3 s = camera->WorldToScreenPoint(world);
  if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z)) throw AutomationError{"the point has no place on screen"};
  if (s.z <= 0) throw AutomationError{"the point is behind the camera"};
  if (s.x < 0 || s.y < 0 || s.x >= static_cast<float>(camera->pixelWidth) || s.y >= static_cast<float>(camera->pixelHeight))
    throw AutomationError{"the point is off screen at (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ")"};
  const Vec2 screen{s.x, s.y};

  std::string via = request.value("via", std::string());
  InputSystem* input = InputSystem::Find();
  if (via.empty()) via = input ? "input" : "fire";
  if (via == "input") {
    if (!input) throw AutomationError{"no input system for \"via\":\"input\""};
    // Down and up in one push: the input system keeps the release for the next frame, so the
    // press lasts one frame, well under the tap limit.
    input->Push(InputEvent::TouchDown(kTapFinger, screen));
    input->Push(InputEvent::TouchUp(kTapFinger, screen));
  } else if (via == "fire") {
    Touchpad::fire.Invoke(screen);
  } else {
    throw AutomationError{"\"via\" must be \"input\" or \"fire\""};
  }
  return Json{{"ok", true}, {"screen", Json::array({screen.x, screen.y})}, {"via", via}};
}

}  // namespace

void RegisterCityCommands() {
  Automation::Register("tap_object", [](const Json& r) -> Json {
    SceneObject* o = nullptr;
    if (r.contains("path")) {
      o = &RequireObject(r);
    } else if (r.contains("name") && r["name"].is_string()) {
      o = Engine::Current().Find(r["name"].get<std::string>());
      if (!o) throw AutomationError{"no active object named \"" + r["name"].get<std::string>() + "\""};
    } else {
      throw AutomationError{"tap_object needs \"path\" or \"name\""};
    }
    // The middle of what is drawn, else the object's origin.
    Vec3 at = o->GetTransform().Position();
    if (auto* renderer = o->GetComponent<MeshRenderer>()) at = renderer->WorldBounds().center;
    return TapAt(at, r);
  });
  Automation::Register("tap_world", [](const Json& r) -> Json {
    Vec3 p;
    if (!r.contains("point") || !FromJson(r["point"], p)) throw AutomationError{"tap_world needs \"point\": [x, y, z]"};
    return TapAt(p, r);
  });
}

}  // namespace rubble
