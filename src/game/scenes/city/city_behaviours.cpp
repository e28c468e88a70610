#include "game/scenes/city/city_behaviours.h"

#include "game/destruction/car_health.h"
#include "game/destruction/destruction.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigid_body.h"

namespace rubble {

void TrafficDriver::OnFixedStep() {
  if (waypoints.empty()) return;
  auto* body = Object().GetComponent<RigidBody>();
  if (!body || body->IsKinematic()) return;
  if (auto* health = Object().GetComponent<CarHealth>(); health && health->isDetroyed) return;
  // A car the tornado has let go of is a wreck.
  if (Object().CompareTag("Destroyed")) return;
  Transform& t = GetTransform();
  // Wrapped first, so that any index a designer or a script sets stays a valid waypoint.
  const int count = static_cast<int>(waypoints.size());
  nextWaypoint = (nextWaypoint % count + count) % count;
  const Vec3 target = waypoints[static_cast<std::size_t>(nextWaypoint)];
  // Wheels off the road (lifted by the tornado, thrown by a blast) drive nothing.
  if (t.Position().y > target.y + 1.0f) return;
  Vec3 to = target - t.Position();
  to.y = 0;
  if (to.Length() < arriveRadius) {
    nextWaypoint = (nextWaypoint + 1) % count;
    return;
  }
  const Vec3 dir = to.Normalized();
  const Quat facing = Quat::LookRotation(dir, Vec3::Up());
  t.SetRotation(Quat::RotateTowards(t.Rotation(), facing, 240.0f * 0.02f));
  const Vec3 v = body->Velocity();
  body->SetVelocity(t.Forward() * speed + Vec3{0, v.y, 0});
  body->SetAngularVelocity({});
}

void BuildingCollapse::OnFrame() {
  if (collapsed) return;
  auto* building = Object().GetComponent<Destruction>();
  if (!building || !building->isDestroyed) return;
  collapsed = true;
  const Vec3 centre = GetTransform().Position();
  for (const auto& h : building->rigids) {
    RigidBody* body = h.Get();
    if (!body || !body->Object().ActiveInHierarchy()) continue;
    Vec3 out = body->Position() - centre;
    const float height = out.y;
    out.y = 0;
    out = out.SqrLength() > 0.01f ? out.Normalized() : Random::OnUnitSphere();
    // Higher pieces lean out further, so the building folds rather than slides.
    const float k = push * (0.3f + 0.05f * height) * Random::Range(0.6f, 1.2f);
    body->AddForce(out * k + Vec3{0, -1.0f, 0}, ForceMode::VelocityChange);
    body->AddTorque(Random::InsideUnitSphere() * spin, ForceMode::VelocityChange);
  }
}

void AutoDeactivate::OnEnable() { StartRoutine(Later()); }

Routine AutoDeactivate::Later() {
  co_await WaitSeconds(seconds);
  Object().SetActive(false);
}

}  // namespace rubble
