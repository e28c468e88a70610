/*
 * Converts between world space and top-left-origin pixels for perspective and orthographic
 * cameras. World to pixel runs through the view and projection matrices, while pixel to world
 * rebuilds the point from the field of view or the box half-height without inverting a matrix. The
 * two paths must agree, so a change to the projection has to be made in both.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/core/engine.h"

namespace rubble {

Camera* Camera::Main() {
  if (!Engine::HasCurrent()) return nullptr;
  for (SceneObject* o : Engine::Current().FindAllWithTag("MainCamera"))
    for (Camera* c : o->GetComponents<Camera>())
      if (c->IsActiveAndEnabled()) return c;
  return nullptr;
}

Mat4 Camera::ProjectionMatrix() const {
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * Aspect();
    return Mat4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Mat4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

Mat4 Camera::WorldToCameraMatrix() const {
  const Transform& t = GetTransform();
  return Mat4::TRS(t.Position(), t.Rotation(), Vec3::One()).Inverse();
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
  const Vec4 clip = ProjectionMatrix() * Vec4(view, 1.0f);
  // A point in a perspective camera's own plane has clip.w 0, and the tiny divisor keeps the
  // result finite.
  const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  const float nx = clip.x / w, ny = clip.y / w;
  return {(nx * 0.5f + 0.5f) * pixelWidth, (0.5f - ny * 0.5f) * pixelHeight, view.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 p) const {
  // Undoes the pixel mapping: at 1280x720, pixel (960, 180) gives nx 0.5 and ny 0.5.
  const float nx = p.x / pixelWidth * 2.0f - 1.0f;
  const float ny = 1.0f - p.y / pixelHeight * 2.0f;
  const Transform& ct = GetTransform();
  if (orthographic) {
    const Vec3 local{nx * orthographicSize * Aspect(), ny * orthographicSize, p.z};
    return ct.Position() + ct.Rotation() * local;
  }
  const float tanHalf = std::tan(fieldOfView * kDegToRad * 0.5f);
  const Vec3 local{nx * tanHalf * Aspect() * p.z, ny * tanHalf * p.z, p.z};
  return ct.Position() + ct.Rotation() * local;
}

Ray Camera::ScreenPointToRay(Vec2 pixel) const {
  const Vec3 nearPoint = ScreenToWorldPoint({pixel.x, pixel.y, nearClipPlane});
  if (orthographic) return Ray(nearPoint, GetTransform().Forward());
  // The direction is the offset from camera to near point, so nearClipPlane must not be 0 here.
  return Ray(nearPoint, nearPoint - GetTransform().Position());
}

}  // namespace rubble
