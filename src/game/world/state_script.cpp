/*
 * Plays a clip after a delay, with a flag that turns away further entries until the routine ends.
 */
#include "game/world/state_script.h"

#include "game/core/player_store.h"
#include "platform/audio/sound_source.h"
#include "platform/core/scene_object.h"

namespace rubble {

void StateScript::OnStateEnter() {
  auto* source = Object().GetComponent<SoundSource>();
  if (!source || !canBePlayed) return;
  // Cleared before the routine starts, so an entry during its waits returns above; with delaySound
  // 0.5 that lasts 2.5 s.
  canBePlayed = false;
  source->clip = audioClip;
  source->volume = PlayerStore::GetSound() - 1.0f;
  StartRoutine(PlaySound());
}

Routine StateScript::PlaySound() {
  co_await WaitSeconds(delaySound);
  // Looked up again because the source may have been removed during the wait.
  if (auto* source = Object().GetComponent<SoundSource>()) source->Play();
  co_await WaitSeconds(2);
  canBePlayed = true;
}

}  // namespace rubble
