#pragma once
// A directional light (the sun): it shines along its object's forward axis. The renderer uses
// RenderSettings::sun when set, otherwise the brightest active directional light.
#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/render/registry.h"

namespace rubble {

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };

class Light : public ComponentOf<Light>, public detail::Registered<Light> {
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1.0f;
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 1.0f;  ///< 0 no darkening .. 1 full shadow
  float shadowBias = 0.05f;     ///< world units

  void OnEnable() override { Register(); }
  void OnDisable() override { Unregister(); }
  void OnDestroy() override { Unregister(); }
};

}  // namespace rubble
