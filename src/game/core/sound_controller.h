#pragma once
// The gameplay scene's sounds: button, win, failure and collect sounds, and the gameplay music.
// The listener pause carries the sound switch; music sources ignore it and follow the music
// switch alone; sounds heard on paused screens ignore it too and test the sound switch.
#include "platform/audio/sound_clip.h"
#include "platform/audio/sound_source.h"
#include "platform/core/component.h"

namespace rubble {

struct SoundController : ComponentOf<SoundController> {
  static inline Handle<SoundController> instance;

  SoundClipRef mainBGM;  ///< normal gameplay music
  SoundClipRef tankBGM;  ///< music while the tank attack is selected
  Handle<SoundSource> GamePlayBGM;
  Handle<SoundSource> normalBtnSound;
  Handle<SoundSource> levelCompleteSound;
  Handle<SoundSource> levelFailedSound;
  Handle<SoundSource> collectSound;

  void OnCreate() override;
  void OnStart() override;

  /// Pauses the listener exactly when the sound switch is off (1.0).
  void SetSettings();
  void GamePlayMusicOn();
  void GamePlayMusicOff();
  void PlayNormalButtonSound();
  /// Plays even with sound off, at volume 0.
  void PlayCollectSound();
  void PlayLevelCompleteSound();
  void PlayLevelFailSound();
  void PlayTankBGM();
  void PlayMainBGM();

  /// Fades a source in (to the music volume) or out (then stops it) over 1 s of game time.
  Routine FadeSingleSound(Handle<SoundSource> source, bool isFadingIn);

 private:
  static void PlaySwitched(const Handle<SoundSource>& source);
  void SwitchClip(const SoundClipRef& clip);
};

}  // namespace rubble
