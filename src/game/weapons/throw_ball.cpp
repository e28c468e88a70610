#include "game/weapons/throw_ball.h"

#include <sstream>

#include "game/weapons/pointer_over_ui.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"

namespace rubble {

void ThrowBall::OnStart() { camera = Object().GetComponent<Camera>(); }

std::string ThrowBall::PowerText(float power) {
  std::ostringstream s;
  s << power;
  return "Throw Power: " + s.str();
}

void ThrowBall::OnFrame() {
  if (Text* t = text.Get()) t->text = PowerText(forceMultiplier);
  const float wheel = Input::GetAxis("Mouse ScrollWheel");
  if (wheel > 0) forceMultiplier += forceMultiplier / 100;
  else if (wheel < 0) forceMultiplier -= forceMultiplier / 100;
  // "Fire1" is the primary button or the first finger: throw through whichever pressed.
  if (Input::GetButtonDown("Fire1")) {
    const Vec2 at = Input::TouchCount() > 0 ? Input::GetTouch(0).position : Input::MousePosition();
    if (!PointerOverUi(at)) Throw(at);  // a press on a button is the button's
  }
}

void ThrowBall::Throw(Vec2 screenPoint) {
  Camera* cam = camera.Get();
  const SceneObject* prefab = ball.Get();
  if (!cam || !prefab) return;
  const Ray ray = cam->ScreenPointToRay(screenPoint);
  SceneObject* b = nullptr;
  // Keep at most maxBalls: past that the oldest ball is picked up and thrown again.
  while (!balls.empty() && !balls.front()) balls.erase(balls.begin());
  if (static_cast<int>(balls.size()) >= std::max(1, maxBalls)) {
    b = balls.front().Get();
    balls.erase(balls.begin());
    b->SetActive(false);
    b->GetTransform().SetPositionAndRotation(ray.origin, Quat::Identity());
  } else {
    b = &Engine::Current().Copy(*prefab, ray.origin, Quat::Identity());
  }
  balls.emplace_back(b);
  b->SetActive(true);
  if (auto* body = b->GetComponent<RigidBody>()) {
    body->SetVelocity(Vec3::Zero());
    body->SetAngularVelocity(Vec3::Zero());
    body->AddForce(ray.direction * forceMultiplier, ForceMode::Force);
  }
  ++thrown;
}

}  // namespace rubble
