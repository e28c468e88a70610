#pragma once
// One day button of the daily rewards and its three looks: locked, claimable and collected.
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"

namespace rubble {

struct Reward_State : ComponentOf<Reward_State> {
  Handle<SceneObject> InActive;
  Handle<SceneObject> Active;
  Handle<SceneObject> Collected;
  Handle<Button> button;

  void InActive_state() { Look(false, true, false, false); }
  void Active_state() { Look(true, false, true, false); }
  void Collected_state() { Look(false, false, false, true); }

 private:
  void Look(bool usable, bool inactive, bool active, bool collected) {
    if (Button* b = button.Get()) b->SetInteractable(usable);
    if (SceneObject* o = InActive.Get()) o->SetActive(inactive);
    if (SceneObject* o = Active.Get()) o->SetActive(active);
    if (SceneObject* o = Collected.Get()) o->SetActive(collected);
  }
};

}  // namespace rubble
