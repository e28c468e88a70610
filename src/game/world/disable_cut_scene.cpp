/*
 * Runs a fixed timeline of waits and visibility switches, skipping empty handles.
 */
#include "game/world/disable_cut_scene.h"

#include "platform/core/scene_object.h"

namespace rubble {
namespace {
void Show(const Handle<SceneObject>& o, bool on) {
  if (SceneObject* s = o.Get()) s->SetActive(on);
}
}  // namespace

Routine DisableCutScene::Play() {
  Show(joystick, false);
  co_await WaitSeconds(7);
  Show(fadeImage, true);
  co_await WaitSeconds(0.5);
  // The fade has been up for half a second here, at 7.5 s, so the swap happens behind it.
  Show(cutScene, false);
  Show(joystick, true);
  co_await WaitSeconds(0.5);
  Show(fadeImage, false);
}

}  // namespace rubble
