#pragma once
// Full-screen effects applied after the 3D scene and before the UI overlay. A volume in the
// scene holds a profile; the renderer applies the profile of the first active, enabled volume.
#include <memory>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/vec2.h"
#include "platform/render/registry.h"

namespace rubble {

/// Darkens the screen edges.
struct Vignette {
  bool active = false;      ///< the on/off switch
  float intensity = 0.0f;   ///< 0..1, how dark the edges get
  float smoothness = 0.2f;  ///< 0..1, how soft the edge of the dark border is
  Color color = Color::Black();
  Vec2 center{0.5f, 0.5f};  ///< in 0..1 screen units
};

struct PostProcessingProfile {
  Vignette vignette;
};

class PostProcessingVolume : public ComponentOf<PostProcessingVolume>,
                             public detail::Registered<PostProcessingVolume> {
 public:
  /// Shared by copies of the volume, like an asset.
  std::shared_ptr<PostProcessingProfile> profile = std::make_shared<PostProcessingProfile>();

  /// The vignette setting of the profile (null without a profile).
  Vignette* GetVignette() { return profile ? &profile->vignette : nullptr; }

  void OnEnable() override { Register(); }
  void OnDisable() override { Unregister(); }
  void OnDestroy() override { Unregister(); }
};

}  // namespace rubble
