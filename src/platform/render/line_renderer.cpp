/*
 * Copies line components and resolves their points to world space.
 */
#include "platform/render/line_renderer.h"

#include "platform/core/scene_object.h"

namespace rubble {

// Each field is listed by hand, so a new one must be added here. The material stays shared between
// copies.
LineRenderer::LineRenderer(const LineRenderer& o)
    : ComponentOf<LineRenderer>(o), detail::Registered<LineRenderer>(o), positions(o.positions),
      useWorldSpace(o.useWorldSpace), loop(o.loop), startWidth(o.startWidth), endWidth(o.endWidth),
      startColor(o.startColor), endColor(o.endColor), material(o.material) {}

Vec3 LineRenderer::WorldPosition(std::size_t i) const {
  // The index is unchecked.
  return useWorldSpace ? positions[i] : GetTransform().TransformPoint(positions[i]);
}

}  // namespace rubble
