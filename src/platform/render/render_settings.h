#pragma once
// Scene-wide lighting settings: ambient light, fog, the sky material and the sun.
#include <memory>

#include "platform/core/handle.h"
#include "platform/math/color.h"
#include "platform/render/light.h"
#include "platform/render/material.h"

namespace rubble {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
  Color ambientLight{0.42f, 0.45f, 0.52f, 1.0f};
  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor{0.5f, 0.55f, 0.62f, 1.0f};
  float fogDensity = 0.01f;
  float fogStartDistance = 0.0f;   ///< linear fog, world units
  float fogEndDistance = 300.0f;   ///< linear fog, world units
  /// Sky material (shader Sky); null draws the camera's background colour.
  std::shared_ptr<Material> skybox;
  /// The sun; empty picks the brightest directional light.
  Handle<Light> sun;
  /// Distance from the camera over which the sun casts shadows, world units.
  float shadowDistance = 120.0f;

  /// The settings in force (one set per process, like the engine).
  static RenderSettings& Current();
  /// Back to the defaults above.
  static void Reset();
};

}  // namespace rubble
