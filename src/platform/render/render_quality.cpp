/*
 * Maps a quality level to concrete render settings and converts levels to and from their
 * lower-case names.
 */
#include "platform/render/render_quality.h"

namespace rubble {

RenderQualitySettings SettingsFor(RenderQuality quality) {
  switch (quality) {
    case RenderQuality::Low: return {0.5f, 1024, ShadowFilter::Single, 2};
    case RenderQuality::Medium: return {0.75f, 1024, ShadowFilter::Single, 1};
    // High leaves the switch, as a value outside the enum does, and takes the full settings below.
    case RenderQuality::High: break;
  }
  return {1.0f, 2048, ShadowFilter::Pcf3x3, 1};
}

std::string_view QualityName(RenderQuality quality) {
  switch (quality) {
    case RenderQuality::Low: return "low";
    case RenderQuality::Medium: return "medium";
    case RenderQuality::High: break;
  }
  return "high";
}

// Case-sensitive; out keeps its earlier value when no name matches.
bool ParseQuality(std::string_view name, RenderQuality& out) {
  for (RenderQuality q : {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High}) {
    if (QualityName(q) == name) {
      out = q;
      return true;
    }
  }
  return false;
}

}  // namespace rubble
