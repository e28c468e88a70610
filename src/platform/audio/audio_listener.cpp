/*
 * Keeps the pause switch and master volume as file-level state shared by all callers.
 */
#include "platform/audio/audio_listener.h"

#include <algorithm>

namespace rubble {
namespace {
bool gPaused = false;
float gVolume = 1.0f;
}  // namespace

void AudioListener::SetPause(bool paused) { gPaused = paused; }
bool AudioListener::Paused() { return gPaused; }
// Out-of-range values are clamped: 1.5 is stored as 1 and -0.2 as 0.
void AudioListener::SetVolume(float volume) { gVolume = volume > 0 ? std::min(volume, 1.0f) : 0.0f; }  // NaN reads as 0
float AudioListener::Volume() { return gVolume; }

}  // namespace rubble
