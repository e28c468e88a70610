#pragma once
// A UI image: a colour, an optional picture (a texture region) and material, drawn whole or
// filled: the fill amount, kept within 0..1, shows that fraction horizontally, vertically or
// as a clockwise sweep around the centre (radial).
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

struct Image : ComponentOf<Image, Graphic> {
  Picture picture;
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
