#include "game/core/sound_controller.h"

#include "game/core/bgm_loop.h"
#include "game/core/player_store.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/time.h"

namespace rubble {

void SoundController::OnCreate() {
  instance = this;
  // The gameplay music gets its clip here; it is started by the fade in GamePlayMusicOn, so
  // with music off nothing plays.
  if (SoundSource* s = GamePlayBGM.Get()) s->clip = mainBGM;
}

void SoundController::OnStart() {
  SetSettings();
  GamePlayMusicOn();
  if (BGMLoop* bgm = BGMLoop::BGM.Get()) StartRoutine(FadeSingleSound(bgm->music, false));
}

void SoundController::SetSettings() { AudioListener::SetPause(PlayerStore::GetSound() == 1.0f); }

void SoundController::GamePlayMusicOn() {
  if (PlayerStore::GetMusic() != 2.0f) return;
  StartRoutine(FadeSingleSound(GamePlayBGM, true));
  if (SoundSource* s = GamePlayBGM.Get()) s->ignoreListenerPause = true;
}

void SoundController::GamePlayMusicOff() {
  if (SoundSource* s = GamePlayBGM.Get()) {
    s->volume = 0.0f;
    s->Stop();
  }
}

void SoundController::PlaySwitched(const Handle<SoundSource>& source) {
  const float sound = PlayerStore::GetSound();
  if (sound != 2.0f) return;
  if (SoundSource* s = source.Get()) {
    s->volume = sound - 1.0f;
    s->ignoreListenerPause = true;
    s->Play();
  }
}

void SoundController::PlayNormalButtonSound() { PlaySwitched(normalBtnSound); }
void SoundController::PlayLevelCompleteSound() { PlaySwitched(levelCompleteSound); }
void SoundController::PlayLevelFailSound() { PlaySwitched(levelFailedSound); }

void SoundController::PlayCollectSound() {
  if (SoundSource* s = collectSound.Get()) {
    s->volume = PlayerStore::GetSound() - 1.0f;
    s->ignoreListenerPause = true;
    s->Play();
  }
}

void SoundController::SwitchClip(const SoundClipRef& clip) {
  if (SoundSource* s = GamePlayBGM.Get()) {
    // A new clip starts from its beginning when the fade starts the source again.
    if (s->clip != clip && s->IsPlaying()) s->Stop();
    s->clip = clip;
  }
  GamePlayMusicOn();
}

void SoundController::PlayTankBGM() { SwitchClip(tankBGM); }
void SoundController::PlayMainBGM() { SwitchClip(mainBGM); }

Routine SoundController::FadeSingleSound(Handle<SoundSource> source, bool isFadingIn) {
  SoundSource* s = source.Get();
  if (!s) co_return;
  // A source that already plays goes on from where it is instead of restarting.
  if (!s->IsPlaying()) s->Play();
  const double start = Time::Now();
  const float from = s->volume;
  const float to = isFadingIn ? PlayerStore::GetMusic() - 1.0f : 0.0f;
  for (double elapsed = 0; elapsed < 1.0; elapsed = Time::Now() - start) {
    s->volume = from + (to - from) * static_cast<float>(elapsed);
    co_await NextFrame();
    s = source.Get();
    if (!s) co_return;
  }
  s->volume = to;
  if (!isFadingIn) s->Stop();
}

}  // namespace rubble
