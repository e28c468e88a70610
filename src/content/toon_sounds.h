#pragma once
// Procedural sound clips of the city: synthesised once (deterministic noise and tones) and
// shared. Mono, 22050 Hz.
#include "platform/audio/sound_clip.h"

namespace rubble::content {

/// Rising whoosh of a missile in flight (about 1.2 s).
SoundClipRef MissileFlightClip();
/// Low boom with a noisy tail (about 1.4 s).
SoundClipRef ExplosionClip();
/// Crumbling rumble of a breaking building; variants 0..2 differ in pitch and length.
SoundClipRef BreakClip(int variant);
/// Short click of a selection button.
SoundClipRef SelectClip();
/// Crackle of a burning car (loops).
SoundClipRef FireClip();

}  // namespace rubble::content
