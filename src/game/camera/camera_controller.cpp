/*
 * Drives the gameplay camera from three sources: a per-frame input pass, tap events from Touchpad,
 * and shake requests run as a coroutine. OnStart stores the view that Recenter restores and the
 * camera handle that zooming uses. Taps arrive between OnEnable and OnDisable, and lastGroundTap
 * carries the first tap of a possible pair from one event to the next. Panning writes the world
 * position, while a shake writes the local position around the point where it began.
 */
#include "game/camera/camera_controller.h"

#include <cstdio>

#include "game/camera/camera_shake.h"
#include "game/core/attack_type.h"
#include "game/touch/touchpad.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"

namespace rubble {

namespace {

// A tap that meets no building and no car (or nothing at all) is on empty ground.
bool OnEmptyGround(Vec2 screen) {
  Camera* camera = Camera::Main();
  // Without a main camera there is no ray to test, so the tap cannot count toward recentering.
  if (!camera) return false;
  const auto hit = Physics::Raycast(camera->ScreenPointToRay(screen));
  if (!hit) return true;
  const SceneObject& o = hit->Object();
  return !o.CompareTag("Building") && !o.CompareTag("TrafficCar");
}

}  // namespace

void CameraController::OnStart() {
  CameraShake::cameraController = this;
  if (Camera* main = Camera::Main()) mainCamera = main;
  homePosition = GetTransform().Position();
  if (Camera* cam = mainCamera.Get()) homeFieldOfView = cam->fieldOfView;
}

void CameraController::OnEnable() { Touchpad::fire.Add(this, &CameraController::OnTap); }

void CameraController::OnDisable() {
  Touchpad::fire.Remove(this, &CameraController::OnTap);
  // Forgets a pending tap, so one made before disabling cannot pair with one made after enabling
  // again.
  lastGroundTap = -1;
}

void CameraController::OnTap(Vec2 screen) {
  // With an attack chosen, taps are shots: a player tapping fast at the ground must not have
  // the view jump away.
  if (AttackType::selectedAttackType != -1 || !OnEmptyGround(screen)) {
    lastGroundTap = -1;
    return;
  }
  const double now = Time::RealTime();
  if (lastGroundTap >= 0 && now - lastGroundTap <= kDoubleTapSeconds &&
      Vec2::Distance(screen, lastGroundTapAt) <= kDoubleTapPixels) {
    // Clearing the pair makes a quick third tap the first of a new pair instead of a second
    // recentering.
    lastGroundTap = -1;
    Recenter();
    return;
  }
  // A tap too late or too far away becomes a new first tap: with taps at 0, 0.5 and 0.8 s in one
  // spot, the third recenters.
  lastGroundTap = now;
  lastGroundTapAt = screen;
}

void CameraController::Recenter() {
  GetTransform().SetPosition(homePosition);
  // homeFieldOfView stays 0 when no camera was found at start; the zoom is then left alone.
  if (Camera* cam = mainCamera.Get(); cam && homeFieldOfView > 0) cam->fieldOfView = homeFieldOfView;
}

void CameraController::UpdateFrameRate() {
  // The readout shows real frames, so it keeps working while the world is stopped.
  deltaTime += (Time::UnscaledDelta() - deltaTime) * 0.1f;
  if (Text* label = fpsCount.Get()) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", deltaTime > 0 ? 1.0 / deltaTime : 0.0);
    label->text = text;
  }
}

void CameraController::OnFrame() {
  UpdateFrameRate();

  if (Input::GetKeyDown(Key::Home)) Recenter();

  const float dt = Time::Delta();
  const float a = Input::GetAxis("Mouse Y");
  const float b = Input::GetAxis("Mouse X");
  Transform& t = GetTransform();
  Vec3 p = t.Position();
  // The axes are crossed: vertical drag moves x, with its sign reversed, and horizontal drag moves
  // z.
  p.x = Clamp(p.x - a * moveSpeed * dt, minX, maxX);
  p.z = Clamp(p.z + b * moveSpeed * dt, minZ, maxZ);
  t.SetPosition(p);

  if (Input::TouchCount() >= 2) {
    const float d = Vec2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
    // The reference distance stays fixed for the whole pinch, so fingers held 50 pixels wider keep
    // narrowing the view by 0.5 degrees each frame.
    if (initialPinchDistance == 0) initialPinchDistance = d;
    if (Camera* cam = mainCamera.Get())
      cam->fieldOfView =
          Clamp(cam->fieldOfView + (d - initialPinchDistance) * kPinchRate, kMinFieldOfView, kMaxFieldOfView);
  } else {
    initialPinchDistance = 0;
  }
  // Desktop: the wheel zooms in steps (the touch pinch above is a rate).
  if (const float wheel = Input::MouseScrollDelta().y; wheel != 0)
    if (Camera* cam = mainCamera.Get())
      cam->fieldOfView = Clamp(cam->fieldOfView - wheel * kWheelStep, kMinFieldOfView, kMaxFieldOfView);
}

void CameraController::ShakeCamera(float duration, float intensity) {
  StartRoutine(ShakeRoutine(duration, intensity));
}

Routine CameraController::ShakeRoutine(float duration, float intensity) {
  Transform& t = GetTransform();
  const Vec3 start = t.LocalPosition();
  float elapsed = 0;
  for (;;) {
    if (elapsed >= duration || Touchpad::isBeingDrag) {
      t.SetLocalPosition(start);
      co_return;
    }
    // Each offset is taken from start, not from the last jittered position, so the jitter cannot
    // drift.
    t.SetLocalPosition(start + Vec3(Random::Range(-intensity, intensity), Random::Range(-intensity, intensity),
                                    Random::Range(-intensity, intensity)));
    co_await NextFrame();
    elapsed += Time::Delta();
  }
}

}  // namespace rubble
