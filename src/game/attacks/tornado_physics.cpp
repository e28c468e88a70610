/*
 * Runs one tornado from launch to hiding. Launch places and activates the object, and OnEnable
 * then fixes the circle's centre and starts the LifeTime routine, which switches the trigger
 * volume on and off. While the volume is on, the trigger callbacks fill and empty two lists of
 * caught colliders and bodies. OnFrame prunes those lists, pulls the listed bodies and moves the
 * tornado one step along its circle.
 */
#include "game/attacks/tornado_physics.h"

#include <algorithm>
#include <cmath>

#include "game/camera/camera_effect.h"
#include "game/destruction/destruction.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigid_body.h"

namespace rubble {
namespace {

constexpr float kTwoPi = 2.0f * kPi;
// Closer than this a body has no usable direction to the centre; pulling it would divide by
// (almost) zero.
constexpr float kCentreEpsilon = 1e-5f;

template <class T>
bool Contains(const std::vector<Handle<T>>& list, const T* item) {
  return std::any_of(list.begin(), list.end(), [item](const Handle<T>& h) { return h.Get() == item; });
}

template <class T>
void RemoveOne(std::vector<Handle<T>>& list, const T* item) {
  auto it = std::find_if(list.begin(), list.end(), [item](const Handle<T>& h) { return h.Get() == item; });
  if (it != list.end()) list.erase(it);
}

}  // namespace

Vec3 TornadoPhysics::PullForce(Vec3 center, Vec3 bodyPosition, float force, float radius) {
  const Vec3 d = center - bodyPosition;
  const float distance = d.Length();
  // Written as negated comparisons so that a NaN distance also gives zero; a zero radius would
  // divide by zero below.
  if (!(distance > kCentreEpsilon) || !(radius != 0)) return Vec3::Zero();
  return d / distance * (force * (1.0f - distance / radius));
}

void TornadoPhysics::OnStart() {
  if (!centerPoint.Get()) centerPoint = Handle<SceneObject>(&Object());
}

void TornadoPhysics::OnEnable() {
  originalPosition = GetTransform().Position();
  StartRoutine(LifeTime());
}

// Prefers the first trigger among the colliders and falls back to the first collider of any kind;
// null if there is none.
Collider* TornadoPhysics::Volume() const {
  for (Collider* c : Object().GetComponents<Collider>())
    if (c->IsTrigger()) return c;
  return Object().GetComponent<Collider>();
}

void TornadoPhysics::Launch(const RaycastHit& hitInfo) {
  Transform& t = GetTransform();
  CameraEffect::Shake(shakeForce, 5.0f, t.Position());
  // The position must be set before activation, because OnEnable takes it as the centre of the
  // circle.
  t.SetPosition({hitInfo.point.x, t.Position().y, hitInfo.point.z});
  Object().SetActive(true);
  attackInfo.hitPoint = hitInfo.point;
}

Routine TornadoPhysics::LifeTime() {
  co_await WaitSeconds(1.0);
  // The first wait does not switch the volume off itself; it counts on it being off already, as
  // the end of a run leaves it.
  if (Collider* volume = Volume()) volume->SetEnabled(true);
  co_await WaitSeconds(lifeTime);
  if (Collider* volume = Volume()) volume->SetEnabled(false);
  Object().SetActive(false);
}

void TornadoPhysics::DropLostBodies() {
  // A body that was destroyed or switched off inside the volume never reports leaving it; keeping
  // it would pull a pooled object the moment it comes back, far from here.
  auto lost = [](const auto& h) {
    const auto* c = h.Get();
    return !c || c->IsDestroyed() || !c->IsActiveAndEnabled();
  };
  std::erase_if(rigidBodies, lost);
  std::erase_if(colliders, lost);
}

void TornadoPhysics::OnFrame() {
  DropLostBodies();
  const SceneObject* centre = centerPoint.Get();
  const Vec3 c = centre ? centre->GetTransform().Position() : GetTransform().Position();
  for (const Handle<RigidBody>& h : rigidBodies) {
    RigidBody* body = h.Get();
    if (!body) continue;
    const Vec3 pull = PullForce(c, body->Position(), force, radius);
    if (pull.SqrLength() > 0) body->AddForce(pull, ForceMode::Force);
  }
  RotateInCircle();
}

void TornadoPhysics::RotateInCircle() {
  Transform& t = GetTransform();
  // Computed from the fixed centre rather than from the last position, so errors do not add up and
  // the height stays constant.
  t.SetPosition(originalPosition + Vec3(std::cos(angle) * circleRadius, 0, std::sin(angle) * circleRadius));
  const float dt = Time::Delta();
  angle += rotationSpeed * dt;
  // One subtraction is enough while a frame turns less than a full circle; at 10 radians per
  // second that means frames under about 0.63 s.
  if (angle >= kTwoPi) angle -= kTwoPi;
  t.Rotate({0, rotationSpeed * dt, 0});
}

void TornadoPhysics::OnTriggerEnter(Collider& other) {
  if (Contains(colliders, &other)) return;
  RigidBody* body = other.AttachedRigidBody();
  if (!body) return;
  if (SceneObject* parent = other.Object().Parent())
    if (auto* building = parent->GetComponent<Destruction>()) building->Break();
  // A kinematic or frozen body would not respond to the pull, so both holds are released before it
  // is listed.
  body->SetKinematic(false);
  body->SetConstraints(Freeze::None);
  rigidBodies.emplace_back(body);
  colliders.emplace_back(&other);
}

void TornadoPhysics::OnTriggerExit(Collider& other) {
  // Colliders that were not caught, such as those without a body, leave without a push or a tag.
  if (!Contains(colliders, &other)) return;
  RemoveOne(colliders, static_cast<const Collider*>(&other));
  RigidBody* body = other.AttachedRigidBody();
  if (body) {
    RemoveOne(rigidBodies, static_cast<const RigidBody*>(body));
    const Vec3 side = Random::Value() < 0.5f ? Vec3(-1, 0, 0) : Vec3(1, 0, 0);
    body->AddForce(side * (force * 0.5f), ForceMode::Force);
  }
  other.Object().SetTag("Destroyed");
}

}  // namespace rubble
