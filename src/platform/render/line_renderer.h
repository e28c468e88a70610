#pragma once
// A polyline drawn as a camera-facing ribbon (laser beams, aiming lines).
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/vec3.h"
#include "platform/render/material.h"
#include "platform/render/registry.h"

namespace rubble {

class LineRenderer : public ComponentOf<LineRenderer>, public detail::Registered<LineRenderer> {
 public:
  LineRenderer() = default;
  LineRenderer(const LineRenderer& o);

  std::vector<Vec3> positions;
  /// Positions are world space; otherwise in the object's local space.
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 0.1f, endWidth = 0.1f;  ///< world units
  Color startColor = Color::White(), endColor = Color::White();
  /// Null uses the built-in alpha-blended effect material.
  std::shared_ptr<Material> material;

  std::size_t PositionCount() const { return positions.size(); }
  void SetPositionCount(std::size_t n) { positions.resize(n); }
  /// Out-of-range indices are ignored.
  void SetPosition(std::size_t index, Vec3 p) {
    if (index < positions.size()) positions[index] = p;
  }
  void SetPositions(std::vector<Vec3> ps) { positions = std::move(ps); }
  /// Position i in world space.
  Vec3 WorldPosition(std::size_t i) const;

  void OnEnable() override { Register(); }
  void OnDisable() override { Unregister(); }
  void OnDestroy() override { Unregister(); }
};

}  // namespace rubble
