#pragma once
// Appends triangles to a draw list, starting a new batch whenever the texture, material or
// clip changes. Used by graphics while the UI system draws them.
#include "platform/ui/affine2.h"
#include "platform/ui/draw_list.h"

namespace rubble {

class UiPainter {
 public:
  explicit UiPainter(UiDrawList& target) : list(&target) {}

  /// Clip for what follows (pixels), or nullptr for none.
  void SetClip(const UiRect* clip);
  /// Four corners in pixels (clockwise from top-left) with the uv box from uvMin (top-left)
  /// to uvMax (bottom-right).
  void Quad(UiTextureId texture, const UiMaterial* material, const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax,
            Color color);
  /// A quad cut to a rounded rectangle: a colour per corner (a gradient) and each corner's
  /// position relative to the shape's centre in its own pixels.
  void ShapedQuad(UiTextureId texture, const UiMaterial* material, const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax,
                  const Color colors[4], const Vec2 locals[4], const UiShape& shape);
  void Triangle(UiTextureId texture, const UiMaterial* material, const UiVertex& a, const UiVertex& b,
                const UiVertex& c);

 private:
  UiBatch& Batch(UiTextureId texture, const UiMaterial* material);

  UiDrawList* list;
  bool hasClip = false;
  UiRect clip;
};

}  // namespace rubble
