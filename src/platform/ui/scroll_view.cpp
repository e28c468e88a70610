/*
 * Scrolls by moving the content's anchored position, which is the only scroll state. Range
 * measures the current offset and its limits; wheel, drag and the normalized setter all end in
 * ScrollBy, which clamps to them.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace rubble {

// The content's rectangle relative to the view's: offset 0 puts the content's top-left on the
// view's top-left; scrolling moves it up or left, down to (view size - content size).
bool ScrollView::Range(Vec2& minOffset, Vec2& maxOffset, Vec2& offset) const {
  SceneObject* c = content.Get();
  const RectTransform* view = Object().GetComponent<RectTransform>();
  const RectTransform* rt = c ? c->GetComponent<RectTransform>() : nullptr;
  if (!view || !rt || c->Parent() != &Object()) return false;
  UiRect parent{0, 0, view->sizeDelta.x, view->sizeDelta.y};
  if (const UiSystem* ui = UiSystem::Find()) {  // a stretched view: its laid-out size
    const UiRect laid = ui->ElementRect(Object());
    if (laid.w > 0 && laid.h > 0) parent = {0, 0, laid.w, laid.h};
  }
  Vec2 pivot;
  const UiRect r = rt->Compute(parent, &pivot);
  offset = {pivot.x + r.x, pivot.y + r.y};  // content top-left in the view's top-left space
  // A view 400 high with content 1000 high gives -600..0; content 300 high gives 0..0, so it stays
  // at the start.
  minOffset = {std::min(0.0f, parent.w - r.w), std::min(0.0f, parent.h - r.h)};
  maxOffset = {0, 0};
  return true;
}

void ScrollView::ScrollBy(Vec2 delta) {
  Vec2 lo, hi, off;
  if (!Range(lo, hi, off)) return;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  const Vec2 target{std::clamp(off.x + delta.x, lo.x, hi.x), std::clamp(off.y + delta.y, lo.y, hi.y)};
  RectTransform* rt = content->GetComponent<RectTransform>();
  // The anchored position places the pivot, not the top-left corner, so only the difference
  // between offsets carries over.
  rt->SetAnchoredPosition(rt->AnchoredPosition() + (target - off));
}

Vec2 ScrollView::NormalizedPosition() const {
  Vec2 lo, hi, off;
  if (!Range(lo, hi, off)) return {};
  // An axis with nothing to scroll has lo 0 and reports 0, avoiding a division by zero.
  return {lo.x < 0 ? off.x / lo.x : 0.0f, lo.y < 0 ? off.y / lo.y : 0.0f};
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
  Vec2 lo, hi, off;
  if (!Range(lo, hi, off)) return;
  const Vec2 target{lo.x * Clamp01(p.x), lo.y * Clamp01(p.y)};
  // Going through ScrollBy leaves an axis that is switched off where it is.
  ScrollBy(target - off);
}

void ScrollView::OnWheel(Vec2 notches) {
  if (!IsActiveAndEnabled()) return;
  Vec2 d{-notches.x, notches.y};
  if (horizontal && !vertical) d = {d.x + d.y, 0};
  ScrollBy(d * wheelStep);
}

void ScrollView::OnDrag(const PointerEventData& e) {
  if (!IsActiveAndEnabled()) return;
  const UiSystem* ui = UiSystem::Find();
  const float s = ui ? ui->PixelScale(Object()) : 1.0f;
  // Pointer deltas are pixels: at scale 2, a 20 pixel drag moves the content 10 units.
  ScrollBy(e.delta / (s > 0 ? s : 1.0f));
}

}  // namespace rubble
