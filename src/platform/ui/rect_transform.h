#pragma once
// Anchored rectangle of a UI element, in the canvas's reference units (1920x1080 landscape,
// TOP-LEFT origin, y down). Anchors are fractions of the parent's rectangle ((0,0) its top-left
// corner, (1,1) its bottom-right); the pivot is a fraction of this element's own rectangle.
//
// The element's position is the transform's local position (x, y): the offset of the pivot
// from the anchor point (the pivot-weighted point between the anchors). Its local scale and
// local rotation about z (degrees) scale and turn it about the pivot, so transform tweens work
// on UI elements too.
#include "platform/core/component.h"
#include "platform/math/vec2.h"
#include "platform/ui/affine2.h"

namespace rubble {

struct RectTransform : ComponentOf<RectTransform> {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  /// Size added to the anchors' span, reference units (the full size when the anchors meet).
  Vec2 sizeDelta{100, 100};

  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);

  /// Fills the parent.
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
  }
  /// Anchors and pivot at one point of the parent (e.g. {0,0} top-left), with a size.
  void Place(Vec2 anchorAndPivot, Vec2 size, Vec2 offset = {}) {
    anchorMin = anchorMax = pivot = anchorAndPivot;
    sizeDelta = size;
    SetAnchoredPosition(offset);
  }

  /// This element's rectangle in its own space (origin at the pivot), for a parent rectangle
  /// given in the parent's own space; `pivotInParent` receives where the pivot lies.
  UiRect Compute(const UiRect& parentRect, Vec2* pivotInParent) const;
};

}  // namespace rubble
