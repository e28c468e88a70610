/*
 * Watches for taps and fires pooled missiles at what lies under them. OnFrame counts time and,
 * once cooled down, lets HandleFiring start a CheckForTap routine on a new touch. The routine
 * waits for the release, judges the tap, casts a ray from the camera and passes direction and
 * target to FireBullet. OnStart has to fill the pool first, or there is nothing to fire.
 */
#include "game/weapons/fire_gun.h"

#include "game/attacks/destroyer.h"
#include "game/weapons/pointer_over_ui.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"

namespace rubble {

void FireGun::OnStart() {
  const SceneObject* muzzle = launcher.Get();
  const SceneObject* prefab = missileAttack.Get();
  if (!prefab) return;
  for (int i = 0; i < kPoolSize; ++i) {
    SceneObject& copy = muzzle ? Engine::Current().Copy(*prefab, muzzle->GetTransform().Position(),
                                                        muzzle->GetTransform().Rotation())
                               : Engine::Current().Copy(*prefab);
    // Inactive means free: FireBullet looks for a copy in this state.
    copy.SetActive(false);
    missiles.emplace_back(&copy);
  }
}

void FireGun::OnFrame() {
  elapsedTime += Time::Delta();
  if (elapsedTime >= kCooldown) HandleFiring();
}

void FireGun::HandleFiring() {
  if (Input::TouchCount() != 1) return;
  const Touch t = Input::GetTouch(0);
  // A press on a button is the button's.
  if (t.phase == TouchPhase::Began && !PointerOverUi(t.position)) StartRoutine(CheckForTap(t.position, Time::Now()));
}

Routine FireGun::CheckForTap(Vec2 initialTouchPosition, double startTime) {
  // Where the finger was when it lifted: the last position seen while it was down.
  Vec2 last = initialTouchPosition;
  co_await WaitUntil([&last] {
    if (Input::TouchCount() > 0) last = Input::GetTouch(0).position;
    return Input::TouchCount() == 0;
  });
  // The distance is from start to end, not the path length: 0.15 s and 3 px passes, 0.15 s and 5
  // px does not.
  if (Time::Now() - startTime >= kTapSeconds || Vec2::Distance(last, initialTouchPosition) >= kTapPixels) co_return;
  elapsedTime = 0;  // the cooldown starts whether or not anything is fired
  Camera* camera = Camera::Main();
  if (!camera) co_return;
  const auto hit = Physics::Raycast(camera->ScreenPointToRay(initialTouchPosition));
  if (!hit) co_return;
  const SceneObject* muzzle = launcher.Get();
  const Vec3 from = muzzle ? muzzle->GetTransform().Position() : GetTransform().Position();
  // The camera picks the target but the missile flies from the muzzle, so the direction is worked
  // out anew from there.
  const Vec3 direction = (hit->point - from).Normalized();
  if (direction == Vec3::Zero()) co_return;
  FireBullet(direction, hit->point);
}

void FireGun::FireBullet(Vec3 direction, Vec3 hitpoint) {
  SceneObject* missile = FirstInactive(missiles);
  if (!missile) return;
  const SceneObject* muzzle = launcher.Get();
  const Vec3 from = muzzle ? muzzle->GetTransform().Position() : GetTransform().Position();
  missile->GetTransform().SetPositionAndRotation(from, Quat::LookRotation(direction, Vec3::Up()));
  auto* destroyer = missile->GetComponent<Destroyer>();
  if (destroyer) destroyer->attackInfo.hitPoint = hitpoint;
  // Pose and hit point are set before activation, so code run on enabling sees this shot; the
  // velocity comes last and replaces whatever the previous flight left in the body.
  missile->SetActive(true);
  if (auto* body = missile->GetComponent<RigidBody>()) body->SetVelocity(direction * velocity);
}

}  // namespace rubble
