#pragma once
// A fading ribbon behind a moving object (missile and rocket streaks). Points are recorded in
// world space each frame after the object moved at least minVertexDistance; a point lives for
// `time` seconds of game time.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/vec3.h"
#include "platform/render/material.h"
#include "platform/render/registry.h"

namespace rubble {

class TrailRenderer : public ComponentOf<TrailRenderer>, public detail::Registered<TrailRenderer> {
 public:
  TrailRenderer() = default;
  TrailRenderer(const TrailRenderer& o);

  float time = 1.0f;  ///< seconds a point stays
  float startWidth = 0.5f, endWidth = 0.0f;  ///< world units, at the head and the tail
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;  ///< world units
  bool emitting = true;
  /// Null uses the built-in additive effect material.
  std::shared_ptr<Material> material;

  struct Point {
    Vec3 position;
    double birth;  ///< game time, seconds
  };

  /// Removes every point (no streak from a previous flight).
  void Clear() { points.clear(); }
  std::size_t PositionCount() const { return points.size(); }
  const std::vector<Point>& Points() const { return points; }
  /// Records the current position and drops expired points (run each frame).
  void Sample(double now);

  void OnEnable() override { Register(); }
  void OnDisable() override { Unregister(); }
  void OnDestroy() override { Unregister(); }
  void OnLateFrame() override;

 private:
  std::vector<Point> points;  // oldest first
};

}  // namespace rubble
