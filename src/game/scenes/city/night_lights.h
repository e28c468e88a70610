#pragma once
// Makes a night worth watching: follows the sky's day-night blend and, as it darkens, lights
// the windows, switches on the pools of light under the street lamps and moves the ambient
// light and fog to their night colours. The windows and pools are materials of the style's kit;
// their day look is put back when the scene goes. By day the pools' objects are switched off,
// so they cost no draw at all; they come on, faint, as the dusk starts.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/color.h"

namespace rubble {

class Material;
class SceneObject;

struct NightLights : ComponentOf<NightLights> {
  /// Read: "_CubemapTransition", 0 day .. 1 night; none follows whichever sky is showing.
  std::shared_ptr<Material> sky;
  std::vector<std::shared_ptr<Material>> windows;  ///< and lamp heads: whatever glows at night
  Color windowNight{1.0f, 0.82f, 0.50f, 1};  ///< emission at full night
  std::shared_ptr<Material> lampPool;
  float lampPoolAlpha = 0.55f;  ///< pool brightness at full night
  std::vector<Handle<SceneObject>> pools;  ///< active only while the lamps are on
  Color dayAmbient, nightAmbient, dayFog, nightFog;
  float night = 0;  ///< last applied blend, 0..1

  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  /// Applies a blend now (also what OnFrame does with the sky's value).
  void Apply(float blend);
  /// Whether the street lamps are on at the last applied blend.
  bool LampsOn() const;

 private:
  struct Saved {
    std::shared_ptr<Material> material;
    Color emission, color;
    bool emissive;
  };
  std::vector<Saved> saved;
};

}  // namespace rubble
