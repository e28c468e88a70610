#pragma once
// The sound of an animation state. The animator enters a state by starting its clip; an
// animation event at time 0 of the clip calling "OnStateEnter" is the state-entered hook. The
// sound plays delaySound seconds later at the sound switch's volume; entering again within
// the delay plus 2 seconds plays nothing more.
#include "platform/audio/sound_clip.h"
#include "platform/core/component.h"

namespace rubble {

struct StateScript : ComponentOf<StateScript> {
  SoundClipRef audioClip;
  float delaySound = 0;
  bool canBePlayed = true;

  void OnStateEnter();

 private:
  Routine PlaySound();
};

}  // namespace rubble
