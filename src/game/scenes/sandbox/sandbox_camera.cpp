#include "game/scenes/sandbox/sandbox_camera.h"

#include <algorithm>
#include <cmath>

#include "game/weapons/pointer_over_ui.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/math/quat.h"

namespace rubble {

void SandboxCamera::Orbit(Vec2 pixels) {
  yaw += pixels.x * orbitSpeed;
  // Stopping at 5 and 85 degrees keeps the view above the horizon and short of straight down.
  pitch = std::clamp(pitch - pixels.y * orbitSpeed, 5.0f, 85.0f);
}

void SandboxCamera::Pan(Vec2 pixels) {
  const Quat turn = Quat::Euler(0, yaw, 0);
  // Pan speed grows with distance: 0.03 units a pixel at 26, 0.06 at 52.
  const float scale = panSpeed * distance / 26.0f;
  focus += turn * Vec3{-pixels.x * scale, 0, -pixels.y * scale};
  focus.x = std::clamp(focus.x, -panLimit, panLimit);
  focus.z = std::clamp(focus.z, -panLimit, panLimit);
}

void SandboxCamera::Zoom(float steps) {
  if (!std::isfinite(steps)) return;
  distance = std::clamp(distance * std::pow(0.9f, steps), minDistance, maxDistance);
}

void SandboxCamera::Apply() {
  const Quat rotation = Quat::Euler(pitch, yaw, 0);
  GetTransform().SetPositionAndRotation(focus - rotation * Vec3{0, 0, distance}, rotation);
}

void SandboxCamera::OnLateFrame() {
  const int touches = Input::TouchCount();
  if (touches >= 2) {
    const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    const Vec2 move = (a.deltaPosition + b.deltaPosition) * 0.5f;
    Pan({move.x, -move.y});  // touches count y downward
    const float pinch = Vec2::Distance(a.position, b.position);
    if (lastPinch > 0 && pinch > 0) Zoom(std::log(pinch / lastPinch) / std::log(1 / 0.9f));
    lastPinch = pinch;
    dragging = false;
  } else {
    lastPinch = 0;
    // A drag orbits once it has moved past a tap's few pixels, so taps still fire.
    if (Input::GetMouseButtonDown(MouseButton::Primary)) {
      pressAt = Input::MousePosition();
      dragging = false;
      onUi = PointerOverUi(pressAt);  // a drag that starts on a control is the control's
    }
    if (Input::GetMouseButton(MouseButton::Primary) && !onUi) {
      if (!dragging && Vec2::Distance(Input::MousePosition(), pressAt) >= 5) dragging = true;
      if (dragging) Orbit({Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")});
    } else {
      dragging = false;
    }
    if (Input::GetMouseButton(MouseButton::Middle)) Pan({Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")});
  }
  const float keysX = Input::GetAxis("Horizontal"), keysY = Input::GetAxis("Vertical");
  // A drag pulls the ground along under the pointer; a key moves the view its way instead: the
  // right arrow to the camera's right, the up arrow ahead.
  if (keysX != 0 || keysY != 0) Pan(Vec2{keysX, keysY} * (-600.0f * Time::UnscaledDelta()));
  if (wheelZooms) Zoom(Input::MouseScrollDelta().y);
  Apply();
}

}  // namespace rubble
