#pragma once
// A screen-space canvas: the root of a UI tree. Its children are laid out in reference units
// (referenceResolution, landscape 1920x1080 by default) and scaled to the screen; canvases draw
// in sortOrder, then in creation order, on top of the 3D scene.
#include "platform/core/component.h"
#include "platform/math/vec2.h"

namespace rubble {

/// How a canvas scales its reference rectangle to the screen.
enum class CanvasScaleMode {
  MatchWidthOrHeight,  ///< blend of width and height scaling (matchWidthOrHeight)
  ShowWhole,           ///< the whole reference rectangle fits on screen (narrow and tall screens add room)
};

struct Canvas : ComponentOf<Canvas> {
  Vec2 referenceResolution{1920, 1080};
  CanvasScaleMode scaleMode = CanvasScaleMode::MatchWidthOrHeight;
  /// 0 scales by width, 1 by height, in between blends them (logarithmically).
  float matchWidthOrHeight = 0.5f;
  /// ShowWhole: the width (reference units) the layout still works at. A screen narrower than
  /// the reference shape (4:3, portrait) then scales to this width instead of the whole
  /// reference width, so its texts and buttons stay larger; 0: the reference width.
  float narrowWidth = 0;
  int sortOrder = 0;

  /// Pixels per reference unit on a screen of this size.
  float ScaleFactor(Vec2 screenSize) const;
};

}  // namespace rubble
