#pragma once
// A scroll view: dragging inside it moves its content element; the content is clipped to the
// view's rectangle and kept from scrolling past its ends. Disabling the component switches
// scrolling off (drags then do nothing).
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/pointer_handler.h"

namespace rubble {

class SceneObject;

struct ScrollView : ComponentOf<ScrollView>, PointerHandler {
  /// The moving element (a child with a RectTransform, usually anchored at the top).
  Handle<SceneObject> content;
  bool horizontal = false;
  bool vertical = true;
  bool clipContent = true;

  /// 0..1 per axis: 0 shows the start (left, top), 1 the end.
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  /// Moves the content by a distance in reference units (clamped).
  void ScrollBy(Vec2 delta);
  /// Reference units one wheel notch scrolls.
  float wheelStep = 150;
  /// Wheel notches over the view (y > 0: away from the user, toward the start). A view that
  /// scrolls only sideways takes the wheel's y sideways.
  void OnWheel(Vec2 notches);

  unsigned PointerEvents() const override { return kPointerDown | kPointerDrag; }
  void OnDrag(const PointerEventData& e) override;

 private:
  /// Content offset range along each axis, reference units.
  bool Range(Vec2& minOffset, Vec2& maxOffset, Vec2& offset) const;
};

}  // namespace rubble
