#pragma once
// A UI image: a colour, an optional picture (a texture region) and material, drawn whole or
// filled: the fill amount, kept within 0..1, shows that fraction horizontally, vertically or
// as a clockwise sweep around the centre (radial). A panel style gives it rounded corners, a
// soft drop shadow, a light top-to-bottom gradient and, for a button, a lip it stands on and
// sinks into while held; the shapes are cut by the UI shader (signed distance), so they stay
// sharp at every size. The style draws inside and around the same rectangle: layout is unchanged.
#include <memory>

#include "platform/ui/graphic.h"

namespace rubble {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// A region of a UI texture; texture 0 is plain white.
struct Picture {
  UiTextureId texture = 0;  ///< id from UiSystem::AddTexture
  Vec2 uvMin{0, 0}, uvMax{1, 1};
};

struct PanelStyle {
  float cornerRadius = 0;      ///< reference units
  float shadowSize = 0;        ///< how far the drop shadow's blur reaches, reference units (0: none)
  Vec2 shadowOffset{0, 6};     ///< reference units, y down
  float shadowAlpha = 0.35f;
  float gradient = 0;          ///< the top this much lighter and the bottom this much darker (0..1)
  float depth = 0;             ///< the lip under a raised button, reference units (0: flat)

  bool Styled() const { return cornerRadius > 0 || shadowSize > 0 || gradient != 0 || depth > 0; }
};

struct Image : ComponentOf<Image, Graphic> {
  Picture picture;
  PanelStyle style;
  std::shared_ptr<const UiMaterial> material;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from
  /// the top. Radial: the sweep starts at 0 bottom, 1 left, 2 top, 3 right.
  int fillOrigin = 0;
  bool fillClockwise = true;

  float FillAmount() const { return fillAmount; }
  /// Kept within 0..1 (NaN reads as 0).
  void SetFillAmount(float amount);

  void Populate(UiPainter& painter, const UiGeometry& geometry) override;

 private:
  float fillAmount = 1;
};

}  // namespace rubble
