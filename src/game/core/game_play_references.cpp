#include "game/core/game_play_references.h"

#include "game/core/bgm_loop.h"
#include "platform/core/engine.h"

namespace rubble {

void GamePlayReferences::OnCreate() { Instance = this; }

void GamePlayReferences::OnStart() { StartRoutine(ShowOkButtonLater()); }

Routine GamePlayReferences::ShowOkButtonLater() {
  if (SceneObject* b = okButton.Get()) b->SetActive(false);
  co_await WaitSeconds(kOkButtonDelay);
  if (SceneObject* b = okButton.Get()) b->SetActive(true);
  // The menu music has faded out by now; the next menu visit creates it anew.
  if (BGMLoop* bgm = BGMLoop::BGM.Get()) Engine::Current().Destroy(&bgm->Object());
}

}  // namespace rubble
