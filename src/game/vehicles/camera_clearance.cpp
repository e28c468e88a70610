/*
 * Casts five parallel rays from the looked-at point toward the camera each late frame and shortens
 * the camera's distance to fit the nearest hit. It must run after whatever places the camera,
 * since it starts from that position.
 */
#include "game/vehicles/camera_clearance.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/physics/physics.h"

namespace rubble {

void CameraClearance::OnLateFrame() {
  pulledIn = false;
  const SceneObject* origin = from.Get();
  if (!origin || obstacles == layers::kNone) return;
  Transform& t = GetTransform();
  const Vec3 start = origin->GetTransform().Position();
  const Vec3 toCamera = t.Position() - start;
  const float length = toCamera.Length();
  // The negated comparisons also reject a NaN length.
  if (!(length > minDistance) || !(length > 1e-4f) || !std::isfinite(length)) return;
  const Vec3 dir = toCamera / length;
  const float r = std::max(radius, 0.0f);
  const Vec3 offsets[] = {{}, t.Right() * r, t.Right() * -r, t.Up() * r, t.Up() * -r};
  // The ray bundle reaches a radius past the camera, so a wall just behind it counts too.
  float nearest = length + r;
  bool hit = false;
  for (const Vec3& o : offsets) {
    if (auto h = Physics::Raycast(start + o, dir, length + r, obstacles, QueryTriggers::Ignore)) {
      nearest = std::min(nearest, h->distance);
      hit = true;
    }
  }
  if (!hit) return;
  // A hit at 4 with r 0.6 keeps the camera 3.4 away, or at minDistance if that is larger.
  const float keep = std::max(nearest - r, minDistance);
  if (keep >= length) return;
  t.SetPosition(start + dir * keep);
  pulledIn = true;
}

}  // namespace rubble
