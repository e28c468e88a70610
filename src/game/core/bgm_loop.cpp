/*
 * Claims the first menu-music object as BGM, starts its source and carries the object across scene
 * loads. An object created while BGM is held takes no source of its own.
 */
#include "game/core/bgm_loop.h"

#include "game/core/player_store.h"
#include "platform/core/engine.h"

namespace rubble {

void BGMLoop::OnCreate() {
  if (!BGM) {
    BGM = this;
    music = Object().GetComponent<SoundSource>();
    musicOn();
  }
  Engine& engine = Engine::Current();
  const std::vector<SceneObject*> loops = engine.FindAllWithTag("BGMLoop");
  if (loops.size() > 1) engine.Destroy(loops[1]);
  engine.KeepAcrossScenes(Object());
}

void BGMLoop::musicOn() {
  const float m = PlayerStore::GetMusic();
  if (m != 2.0f && m != 0.0f) return;
  SoundSource* s = music.Get();
  if (!s) return;
  s->ignoreListenerPause = true;
  s->volume = 1.0f;
  // A repeated call must not disturb a track already playing.
  if (!s->IsPlaying()) s->Play();
}

void BGMLoop::musicOff() {
  SoundSource* s = music.Get();
  if (!s) return;
  s->ignoreListenerPause = false;
  s->volume = 0.0f;
  s->Stop();
}

}  // namespace rubble
