/*
 * Keeps a trail's world-space points current: each late frame Sample expires old points from the
 * front, then appends the present position if it lies far enough from the last.
 */
#include "platform/render/trail_renderer.h"

#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace rubble {

// The points are left out, so a copy starts with an empty trail.
TrailRenderer::TrailRenderer(const TrailRenderer& o)
    : ComponentOf<TrailRenderer>(o), detail::Registered<TrailRenderer>(o), time(o.time), startWidth(o.startWidth),
      endWidth(o.endWidth), startColor(o.startColor), endColor(o.endColor), minVertexDistance(o.minVertexDistance),
      emitting(o.emitting), material(o.material) {}

void TrailRenderer::Sample(double now) {
  std::size_t drop = 0;
  while (drop < points.size() && now - points[drop].birth > time) ++drop;
  if (drop) points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(drop));
  // Expiry has already run, so a trail that stops emitting still shrinks away.
  if (!emitting) return;
  const Vec3 p = GetTransform().Position();
  if (points.empty() || (p - points.back().position).SqrLength() >= minVertexDistance * minVertexDistance) {
    points.push_back({p, now});
  }
}

void TrailRenderer::OnLateFrame() { Sample(Time::Now()); }

}  // namespace rubble
