#pragma once
// The menu music: the first object created survives scene loads and keeps playing; copies
// created on later menu visits are destroyed.
#include "platform/audio/sound_source.h"
#include "platform/core/component.h"

namespace rubble {

struct BGMLoop : ComponentOf<BGMLoop> {
  /// The surviving menu-music object (the first one created); empty once it is destroyed.
  static inline Handle<BGMLoop> BGM;

  /// The music source on the same object (taken when this becomes BGM).
  Handle<SoundSource> music;

  void OnCreate() override;

  /// Plays the music when the music switch is on (2.0) or was never set (0.0).
  void musicOn();
  void musicOff();
};

}  // namespace rubble
