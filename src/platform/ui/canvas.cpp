/*
 * Turns a screen size into pixels per reference unit, by fitting the layout whole or blending the
 * two axis ratios.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace rubble {

float Canvas::ScaleFactor(Vec2 screen) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  if (scaleMode == CanvasScaleMode::ShowWhole) {
    const float width = narrowWidth > 0 ? std::min(narrowWidth, referenceResolution.x) : referenceResolution.x;
    return std::min(screen.x / width, screen.y / referenceResolution.y);
  }
  const float lw = std::log2(screen.x / referenceResolution.x);
  const float lh = std::log2(screen.y / referenceResolution.y);
  const float m = Clamp01(matchWidthOrHeight);
  // Averaging exponents blends by ratio: 3840x1080 against 1920x1080 at 0.5 gives 2^0.5, about
  // 1.41.
  return std::exp2(lw + (lh - lw) * m);
}

}  // namespace rubble
