#pragma once
// Base of the drawn UI elements (images, texts). A graphic with raycastTarget set takes the
// pointer: it is what hit-testing finds, and it blocks what lies below it.
#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/ui/affine2.h"
#include "platform/ui/ui_painter.h"

namespace rubble {

class FontLibrary;

/// Where an element lies on screen when it is drawn, and the shared drawing resources.
struct UiGeometry {
  Affine2 toScreen;      ///< element space (origin at the pivot, reference units) to pixels
  UiRect rect;           ///< the element's rectangle in element space
  float pixelScale = 1;  ///< pixels per element unit
  FontLibrary* fonts = nullptr;
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  /// Multiplied into color by the element's button (pressed or unusable look); not a designer field.
  Color stateTint = Color::White();
  /// Held down by the element's button (a raised button sinks into its lip); not a designer field.
  bool statePressed = false;

  Color DrawColor() const { return color * stateTint; }
  virtual void Populate(UiPainter& painter, const UiGeometry& geometry) = 0;
};

}  // namespace rubble
