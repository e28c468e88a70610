/*
 * Stateless helpers that steer units and choose random directions and pads; the caller keeps the
 * heading and passes it in again each frame.
 */
#include "game/attacks/strike_flight.h"

#include <algorithm>

#include "platform/core/random.h"
#include "platform/core/scene_object.h"

namespace rubble {

void FlyToward(Transform& t, float speed, Quat heading, float rotationSpeed, float dt) {
  // Moves along the old forward axis before turning, so the ship flies a curve: speed 90 and dt
  // 0.02 give a step of 1.8 units.
  t.Translate(t.Forward() * (speed * dt), Space::World);
  // The cap stops a long frame from turning past the heading.
  t.SetRotation(Quat::Slerp(t.Rotation(), heading, std::min(1.0f, dt * rotationSpeed)));
}

Departure RandomDeparture() { return static_cast<Departure>(Random::Range(0, 3)); }

// Ahead keeps the forward direction set first.
Quat DepartureHeading(const Transform& t, Departure d) {
  Vec3 direction = t.Forward();
  if (d == Departure::Right) direction = t.Right();
  if (d == Departure::Left) direction = t.Right() * -1.0f;
  return Quat::LookRotation(direction, Vec3::Up());
}

Quat HeadingToward(Vec3 from, Vec3 to) { return Quat::LookRotation(to - from, Vec3::Up()); }

SceneObject* RandomPoint(const std::vector<Handle<SceneObject>>& points) {
  if (points.empty()) return nullptr;
  // The upper bound is exclusive, so the index stays inside the list.
  const int i = Random::Range(0, static_cast<int>(points.size()));
  return points[static_cast<std::size_t>(i)].Get();
}

void PlaceOnRandomPad(SceneObject& unit, const std::vector<Handle<SceneObject>>& launchPads, const Transform& fallback) {
  const SceneObject* pad = RandomPoint(launchPads);
  const Transform& from = pad ? pad->GetTransform() : fallback;
  unit.GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
}

}  // namespace rubble
