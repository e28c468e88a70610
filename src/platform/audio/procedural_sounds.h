#pragma once
// The game's sounds, synthesised at start-up instead of loaded from files: short effects, three
// seamless loops for ambience and engines, two jingles and the music loops.
#include <string_view>
#include <vector>

#include "platform/audio/sound_clip.h"

namespace rubble {

struct ProceduralSounds {
  SoundClipRef click;          ///< button press
  SoundClipRef collect;        ///< coins collected
  SoundClipRef explosion;
  SoundClipRef thunder;
  SoundClipRef wind;           ///< loop
  SoundClipRef engineHum;      ///< loop
  SoundClipRef winJingle;
  SoundClipRef failJingle;
  SoundClipRef menuMusic;      ///< loop
  SoundClipRef gameplayMusic;  ///< loop
  SoundClipRef tankMusic;      ///< loop, the gameplay music's heavier variant

  /// Builds every clip (mono, at sampleRate); the same rate always gives the same samples.
  static ProceduralSounds Generate(int sampleRate = 22050);
  /// The clips of this run, generated on first use (call once at start-up).
  static const ProceduralSounds& Shared();

  std::vector<SoundClipRef> All() const;
  /// The clip with this name ("click", "menuMusic", ...), or null.
  SoundClipRef Find(std::string_view name) const;
};

}  // namespace rubble
