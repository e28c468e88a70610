#pragma once
// How much GL work a frame may cost. A software GL (no GPU, a virtual machine, a remote desktop)
// spends its time filling pixels, so the levels trade the pixels of the 3D scene and the shadow
// lookups per pixel; the UI overlay is always drawn at the full output resolution.
#include <string_view>

namespace rubble {

enum class RenderQuality { Low = 0, Medium = 1, High = 2 };

/// Shadow lookups per lit pixel.
enum class ShadowFilter {
  Single,  ///< one depth-compare lookup (the hardware's own 2 x 2 blend)
  Pcf3x3,  ///< nine lookups: the softest edge
};

struct RenderQualitySettings {
  float sceneScale = 1.0f;   ///< 3D scene pixels per output pixel along each axis (0.25 .. 1)
  int shadowMapSize = 2048;  ///< texels per side
  ShadowFilter shadowFilter = ShadowFilter::Pcf3x3;
  int shadowInterval = 1;    ///< redraw the shadow map every this many frames (moving shadows lag)
};

/// The settings of a level.
RenderQualitySettings SettingsFor(RenderQuality quality);
/// "low", "medium", "high".
std::string_view QualityName(RenderQuality quality);
/// Parses the names above; false for anything else.
bool ParseQuality(std::string_view name, RenderQuality& out);

}  // namespace rubble
