#pragma once
// The global listener: one pause switch and one master volume for everything that is heard.

namespace rubble {

class AudioListener {
 public:
  /// While paused, every sound source that does not ignore the pause is held: silent, and its
  /// playback position and delay stand still until the pause lifts.
  static void SetPause(bool paused);
  static bool Paused();
  /// Master volume, 0..1.
  static void SetVolume(float volume);
  static float Volume();
};

}  // namespace rubble
