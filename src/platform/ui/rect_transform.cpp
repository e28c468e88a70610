/*
 * Turns anchors, pivot and size delta into an element's rectangle, and keeps its position in the
 * transform's local x and y.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/scene_object.h"

namespace rubble {

Vec2 RectTransform::AnchoredPosition() const {
  const Vec3 p = GetTransform().LocalPosition();
  return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  const Vec3 old = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition({p.x, p.y, old.z});
}

UiRect RectTransform::Compute(const UiRect& parent, Vec2* pivotInParent) const {
  const Vec2 aMin{parent.x + anchorMin.x * parent.w, parent.y + anchorMin.y * parent.h};
  const Vec2 aMax{parent.x + anchorMax.x * parent.w, parent.y + anchorMax.y * parent.h};
  // With a parent 200 wide, anchors at 0 and 1 and a size delta of -20, the width is 180; a pivot
  // of 0.5 then puts the left edge at -90.
  const Vec2 size = (aMax - aMin) + sizeDelta;
  const Vec2 anchorPoint{aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
  if (pivotInParent) *pivotInParent = anchorPoint + AnchoredPosition();
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

}  // namespace rubble
