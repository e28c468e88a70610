#include "game/camera/pan_bounds.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/camera/camera_controller.h"
#include "platform/core/scene_object.h"
#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/render/camera.h"

namespace rubble {
namespace {

// Where the resting view's ray through a screen point (u, v in -1..1, v up) meets the ground
// (y = 0), relative to the rig; nothing when it passes over the horizon.
std::optional<Vec3> GroundAt(const PanBounds& b, float u, float v, float tanHalf, float aspect) {
  const Quat r = Quat::Euler(b.viewEuler);
  const Vec3 d = r * Vec3{u * tanHalf * aspect, v * tanHalf, 1};
  if (d.y >= -1e-4f) return std::nullopt;
  const float t = -b.viewOffset.y / d.y;
  return b.viewOffset + d * t;
}

}  // namespace

PanBounds::Limits PanBounds::LimitsFor(float fieldOfView, float aspect) const {
  const float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
  Limits l{0, 0, 0, 0};
  const auto centre = GroundAt(*this, 0, 0, tanHalf, aspect);
  const auto bottom = GroundAt(*this, 0, -1, tanHalf, aspect);
  const auto left = GroundAt(*this, -1, 0, tanHalf, aspect);
  const auto right = GroundAt(*this, 1, 0, tanHalf, aspect);
  // One range per axis; an empty one (ground narrower than the view) collapses to its middle.
  auto range = [](float lo, float hi, float& outLo, float& outHi) {
    if (lo > hi) lo = hi = (lo + hi) * 0.5f;
    outLo = lo;
    outHi = hi;
  };
  if (centre && bottom) {
    const float near = bottom->x, mid = centre->x;
    range(-halfX - near, halfX - mid - (mid - near), l.minX, l.maxX);
  }
  if (left && right) {
    // The screen's side edges, wherever they meet the ground along the middle row.
    const float lo = std::min(left->z, right->z), hi = std::max(left->z, right->z);
    range(-halfZ - lo, halfZ - hi, l.minZ, l.maxZ);
  }
  return l;
}

void PanBounds::OnFrame() {
  CameraController* c = Object().GetComponent<CameraController>();
  const Camera* cam = view.Get();
  if (!c || !cam) return;
  const Limits l = LimitsFor(cam->fieldOfView, cam->Aspect());
  c->minX = l.minX;
  c->maxX = l.maxX;
  c->minZ = l.minZ;
  c->maxZ = l.maxZ;
}

}  // namespace rubble
