#pragma once
// A sound source: plays one clip at a volume, once or looped, now or after a delay. The mixer
// sums every playing source; the global listener pause holds those that do not ignore it.
#include <vector>

#include "platform/audio/sound_clip.h"
#include "platform/core/component.h"

namespace rubble {

class SoundSource : public ComponentOf<SoundSource> {
 public:
  SoundClipRef clip;
  /// 0..1; read at every mix, so a routine may fade it frame by frame (changes are ramped over
  /// one mix block to avoid clicks).
  float volume = 1.0f;
  bool loop = false;
  /// Keeps playing while the listener is paused (music, buttons on paused screens).
  bool ignoreListenerPause = false;
  /// Starts playing each time the component becomes enabled.
  bool playOnEnable = false;

  SoundSource() = default;
  /// Copies carry the settings, not the playback state.
  SoundSource(const SoundSource& o);

  /// Plays the clip from its start (restarts a playing source).
  void Play();
  /// Plays from the start after this many seconds of mixed (real) time.
  void PlayDelayed(double seconds);
  void Stop();
  /// True from Play until the clip ends or Stop, including a delay and a listener pause.
  bool IsPlaying() const { return playing; }
  /// Seconds into the clip.
  double PlaybackTime() const;

  /// Adds this source's next frames into out (interleaved stereo at outRate). Mixer use only.
  void MixInto(float* out, int frames, int outRate, bool listenerPaused);

  /// Sources that are enabled on active objects, in the order they became so.
  static const std::vector<SoundSource*>& Enabled();

  void OnEnable() override;
  void OnDisable() override;
  ~SoundSource() override;

 private:
  void Unlist();

  bool playing = false;
  double cursor = 0;      // position in clip frames
  double delay = 0;       // seconds left before sound starts
  float appliedVolume = -1;  // volume at the end of the last mix block; -1: none yet
  bool listed = false;
};

}  // namespace rubble
