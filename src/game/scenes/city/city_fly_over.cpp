/*
 * Flies the camera around the city and into its starting view before play begins. OnStart saves
 * that view, switches off the rig's controller and holds the countdown; Fly then poses the camera
 * every frame. Running out of time and a tap both end in Finish, which gives everything back.
 */
#include "game/scenes/city/city_fly_over.h"

#include <cmath>

#include "game/camera/camera_controller.h"
#include "game/core/timer.h"
#include "game/touch/touchpad.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"

namespace rubble {
namespace {

// The share of the flight spent sweeping; the rest glides into the starting view.
constexpr float kSweepShare = 0.7f;

CameraController* RigController(SceneObject& camera) {
  SceneObject* rig = camera.Parent();
  return rig ? rig->GetComponent<CameraController>() : nullptr;
}

}  // namespace

// The end pose must be saved before Pose(0) overwrites the transform. That first call also keeps
// the starting view from showing before the sweep.
void CityFlyOver::OnStart() {
  Transform& t = GetTransform();
  endPosition = t.LocalPosition();
  endRotation = t.LocalRotation();
  flying = true;
  Touchpad::tapCapture.Add(this, &CityFlyOver::OnTap);
  listening = true;
  if (CameraController* c = RigController(Object())) c->SetEnabled(false);
  Timer::timerIsRunning = false;
  Pose(0);
  StartRoutine(Fly());
}

// Covers destruction in mid-flight; after Finish, listening is already false.
void CityFlyOver::OnDestroy() {
  if (listening) Touchpad::tapCapture.Remove(this, &CityFlyOver::OnTap);
  listening = false;
}

void CityFlyOver::OnTap(Vec2) { Skip(); }

void CityFlyOver::Skip() {
  if (!flying) return;
  skipped = true;
  Finish();
}

// The flying guard lets the clean-up run once, whether time or a tap comes first. Restoring the
// saved local pose lands exactly on the starting view.
void CityFlyOver::Finish() {
  if (!flying) return;
  flying = false;
  StopAllRoutines();
  GetTransform().SetLocalPosition(endPosition);
  GetTransform().SetLocalRotation(endRotation);
  if (CameraController* c = RigController(Object())) c->SetEnabled(true);
  if (resumeCountdown) Timer::timerIsRunning = true;
  if (listening) Touchpad::tapCapture.Remove(this, &CityFlyOver::OnTap);
  listening = false;
}

void CityFlyOver::Pose(float t) {
  Transform& tr = GetTransform();
  // The sweep ends on the side the free camera looks from (it looks along +x).
  const float end = kPi, start = end - sweepDegrees * kDegToRad;
  auto sweepAt = [&](float s) {
    const float a = start + (end - start) * s;
    return center + Vec3{std::cos(a) * radius, height, std::sin(a) * radius};
  };
  if (t < kSweepShare) {
    const float s = t / kSweepShare;
    const Vec3 p = sweepAt(s);
    tr.SetPosition(p);
    tr.SetRotation(Quat::LookRotation((center - p).Normalized(), Vec3::Up()));
    return;
  }
  // Glide from the sweep's last pose into the starting view, easing in and out.
  float g = (t - kSweepShare) / (1 - kSweepShare);
  g = g * g * (3 - 2 * g);
  const Vec3 from = sweepAt(1);
  const Quat fromRot = Quat::LookRotation((center - from).Normalized(), Vec3::Up());
  SceneObject* rig = Object().Parent();
  // The saved pose is local to the rig while the sweep is in world space, so it is converted
  // before blending.
  const Vec3 to = rig ? rig->GetTransform().TransformPoint(endPosition) : endPosition;
  const Quat toRot = rig ? rig->GetTransform().Rotation() * endRotation : endRotation;
  tr.SetPosition(Vec3::Lerp(from, to, g));
  tr.SetRotation(Quat::Slerp(fromRot, toRot, g));
}

Routine CityFlyOver::Fly() {
  const double t0 = Time::Now();
  while (flying) {
    // A duration of 0 or less ends the flight at once.
    const float t = duration > 0 ? static_cast<float>((Time::Now() - t0) / duration) : 1.0f;
    if (t >= 1) break;
    Timer::timerIsRunning = false;  // the countdown waits for the flight
    Pose(t);
    co_await NextFrame();
  }
  Finish();
}

}  // namespace rubble
