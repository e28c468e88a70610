/*
 * Turns raw pointer events into handler calls. Down picks an object, resolves its handlers and
 * stores them as a press under the pointer id; Move and Up or Cancel work from that press, so
 * drags and releases reach the original handlers wherever the pointer is. Events for an id without
 * a press are ignored.
 */
#include "platform/ui/pointer_router.h"

#include "platform/core/scene_object.h"

namespace rubble {
namespace {

// Checked at delivery, because a handler may have been disabled or destroyed since the press
// began.
PointerHandler* Live(const Handle<Component>& h) {
  Component* c = h.Get();
  if (!c || !c->IsActiveAndEnabled()) return nullptr;
  return dynamic_cast<PointerHandler*>(c);
}

}  // namespace

Component* PointerRouter::FindHandler(SceneObject* o, unsigned bit) {
  for (; o; o = o->Parent()) {
    // Skips this object only; an ancestor may still be active.
    if (!o->ActiveInHierarchy()) continue;
    for (const auto& c : o->Components()) {
      if (c->IsDestroyed() || !c->Enabled()) continue;
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && (h->PointerEvents() & bit)) return c.get();
    }
  }
  return nullptr;
}

SceneObject* PointerRouter::Pick(Vec2 p, bool* fromWorld) const {
  *fromWorld = false;
  // UI hits take precedence over the world.
  if (uiRaycaster)
    if (SceneObject* o = uiRaycaster(p)) return o;
  if (worldPicker)
    if (SceneObject* o = worldPicker(p)) {
      *fromWorld = true;
      return o;
    }
  return nullptr;
}

void PointerRouter::Dispatch(const std::vector<PointerEvent>& events) {
  for (const PointerEvent& e : events) Dispatch(e);
}

void PointerRouter::Dispatch(const PointerEvent& e) {
  PointerEventData data;
  data.pointerId = e.pointerId;
  data.position = e.position;
  data.delta = e.delta;

  switch (e.kind) {
    case PointerEventKind::Down: {
      bool fromWorld = false;
      SceneObject* hit = Pick(e.position, &fromWorld);
      Press p;
      p.pressPosition = p.lastPosition = e.position;
      p.fromWorld = fromWorld;
      // Resolved separately, so a button can take the click while an ancestor takes the drag.
      p.down = FindHandler(hit, kPointerDown);
      p.drag = FindHandler(hit, kPointerDrag);
      p.click = FindHandler(hit, kPointerClick);
      presses[e.pointerId] = p;
      data.pressPosition = e.position;
      if (PointerHandler* h = Live(p.down)) h->OnPointerDown(data);
      return;
    }
    case PointerEventKind::Move: {
      auto it = presses.find(e.pointerId);
      if (it == presses.end()) return;
      Press& p = it->second;
      p.lastPosition = e.position;
      data.pressPosition = p.pressPosition;
      // Movement cancels the click only if a different component takes the drag; a component
      // handling both can still be clicked.
      if (p.eligibleForClick && !p.drag.IsEmpty() && !(p.drag == p.click) &&
          Vec2::Distance(e.position, p.pressPosition) >= dragThreshold)
        p.eligibleForClick = false;
      if (PointerHandler* h = Live(p.drag)) h->OnDrag(data);
      return;
    }
    case PointerEventKind::Up:
    case PointerEventKind::Cancel: {
      auto it = presses.find(e.pointerId);
      if (it == presses.end()) return;
      // Copied and erased before any callback, so handlers see the press as finished and p stays
      // valid.
      const Press p = it->second;
      presses.erase(it);
      data.pressPosition = p.pressPosition;
      // Sent on Cancel too, so a handler can drop its pressed state.
      if (PointerHandler* h = Live(p.down)) h->OnPointerUp(data);
      if (e.kind == PointerEventKind::Cancel || !p.eligibleForClick || p.click.IsEmpty()) return;
      // A click needs the release over the element that took the press.
      bool fromWorld = false;
      SceneObject* hit = Pick(e.position, &fromWorld);
      if (Component* under = FindHandler(hit, kPointerClick); under && p.click == under)
        if (PointerHandler* h = Live(p.click)) h->OnPointerClick(data);
      return;
    }
  }
}

}  // namespace rubble
