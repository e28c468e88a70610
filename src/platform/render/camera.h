#pragma once
// A perspective (or orthographic) camera looking along its object's forward (+z) axis.
//
// Screen coordinates are pixels with the origin at the TOP-LEFT corner of the output, x to the
// right and y down — the same convention as pointer positions from input and the UI overlay.
// pixelWidth/pixelHeight follow the renderer's output size (the renderer updates them each
// frame; tests may set them).
#include <cstdint>

#include "platform/core/component.h"
#include "platform/math/mat4.h"
#include "platform/math/ray.h"
#include "platform/math/vec2.h"
#include "platform/math/color.h"
#include "platform/render/registry.h"

#include "platform/render/texture.h"

namespace rubble {

enum class CameraClear { Skybox, SolidColor };

class Camera : public ComponentOf<Camera>, public detail::Registered<Camera> {
 public:
  float fieldOfView = 60.0f;     ///< vertical, degrees
  float nearClipPlane = 0.3f;    ///< world units
  float farClipPlane = 1000.0f;  ///< world units
  CameraClear clearFlags = CameraClear::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  /// The renderer draws the deepest live camera to the screen; at equal depth the main camera,
  /// then the one that went live first. A view that should replace the main one while it is
  /// live (a unit's follow camera) sits deeper than the main camera. Cameras with a target
  /// texture draw into it instead.
  float depth = 0.0f;
  int pixelWidth = 1280;
  int pixelHeight = 720;
  /// Orthographic: a box of orthographicSize half-height (world units) instead of a frustum.
  bool orthographic = false;
  float orthographicSize = 50.0f;
  /// A render texture (Renderer::CreateRenderTexture) this camera draws into each
  /// `targetInterval` frames, instead of the screen; 0 draws to the screen.
  TextureHandle targetTexture = 0;
  int targetInterval = 1;

  /// First active, enabled camera on an object tagged "MainCamera"; null when there is none.
  static Camera* Main();

  float Aspect() const { return pixelHeight > 0 ? static_cast<float>(pixelWidth) / pixelHeight : 1.0f; }
  Mat4 ProjectionMatrix() const;
  /// World to camera space (camera space looks along +z, y up).
  Mat4 WorldToCameraMatrix() const;
  Mat4 ViewProjection() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

  /// Pixel position (top-left origin) of a world point; z is the distance in front of the
  /// camera along its forward axis (negative behind it).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// Ray from the camera through a pixel (top-left origin), starting on the near plane.
  Ray ScreenPointToRay(Vec2 pixel) const;
  /// World point at distance z in front of the camera under a pixel (top-left origin).
  Vec3 ScreenToWorldPoint(Vec3 pixelAndDepth) const;

  /// Rises each time a camera goes live: which of two equal cameras went live first.
  std::uint64_t LiveOrder() const { return liveOrder; }

  void OnEnable() override {
    liveOrder = ++liveCounter;
    Register();
  }
  void OnDisable() override { Unregister(); }
  void OnDestroy() override { Unregister(); }

 private:
  static inline std::uint64_t liveCounter = 0;
  std::uint64_t liveOrder = 0;
};

}  // namespace rubble
