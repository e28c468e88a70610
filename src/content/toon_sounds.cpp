/*
 * Synthesises each clip sample by sample into a float buffer and wraps it as a mono SoundClip.
 * Noise supplies repeatable random samples, one-pole filters dull them, and envelopes shape the
 * loudness. Every public function keeps its result in a function-local static, so the synthesis
 * cost falls on the first call and later calls return the stored clip.
 */
#include "content/toon_sounds.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/math/mathf.h"

namespace rubble::content {
namespace {

constexpr int kRate = 22050;

// A xorshift generator: the same seed gives the same sound. The seed must not be zero, since
// shifts and xors of zero stay zero and each sample would then be -1.
struct Noise {
  std::uint32_t s;
  float Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // Maps the low 16 bits onto -1..1: 0 gives -1 and 65535 gives 1.
    return static_cast<float>(s & 0xFFFFu) / 32767.5f - 1.0f;
  }
};

std::vector<float> Buffer(float seconds) { return std::vector<float>(static_cast<std::size_t>(seconds * kRate)); }

// One-pole low-pass over noise: cutoff rises or falls with the envelope for a "whoosh".
SoundClipRef Whoosh() {
  auto out = Buffer(1.2f);
  Noise n{0x1234567u};
  float lp = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // Half a sine wave: silent at both ends and loudest at 0.6 s.
    const float env = std::sin(kPi * Clamp01(t / 1.2f));
    // The filter opens from 0.02 to 0.20 over the first 0.9 s and then holds, which brightens the
    // noise.
    const float k = 0.02f + 0.18f * Clamp01(t / 0.9f);
    lp += (n.Next() - lp) * k;
    out[i] = lp * env * 1.6f;
  }
  return SoundClip::FromFloat("missile_flight", kRate, 1, std::move(out));
}

SoundClipRef Boom(const char* name, float seconds, float pitch, std::uint32_t seed, float rumble) {
  auto out = Buffer(seconds);
  Noise n{seed};
  float lp = 0, lp2 = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // Decays to e^-3, about 5 %, by the end whatever the length; the second factor ramps up over 5
    // ms to avoid a click at the start.
    const float env = std::exp(-t * (3.0f / seconds)) * Clamp01(t * 200.0f);
    lp += (n.Next() - lp) * 0.08f;
    lp2 += (lp - lp2) * 0.2f;
    // The phase is quadratic in t, so the heard pitch falls to a fifth by the end: 55 Hz slides
    // down to 11 Hz.
    const float tone = std::sin(2 * kPi * pitch * t * (1.0f - 0.4f * t / seconds));
    // Crumbling: sparse clicks of debris on top of the body.
    const float debris = rumble > 0 && (n.Next() > 0.995f) ? n.Next() * rumble : 0.0f;
    // Debris has its own slower fade, so in the break clips it outlasts the body. The clamp
    // catches peaks where the layers add up.
    out[i] = Clamp((lp2 * 2.2f + tone * 0.5f) * env + debris * std::exp(-t * 0.8f), -1.0f, 1.0f);
  }
  return SoundClip::FromFloat(name, kRate, 1, std::move(out));
}

}  // namespace

SoundClipRef MissileFlightClip() {
  static const SoundClipRef clip = Whoosh();
  return clip;
}

SoundClipRef ExplosionClip() {
  static const SoundClipRef clip = Boom("explosion", 1.4f, 55.0f, 0xBADC0DEu, 0.0f);
  return clip;
}

SoundClipRef BreakClip(int variant) {
  // The first call builds all three clips, whichever variant is asked for. The index below wraps,
  // so -1 gives clip 2 and 3 gives clip 0.
  static const SoundClipRef clips[3] = {Boom("break0", 2.0f, 40.0f, 0x51u, 0.6f), Boom("break1", 2.4f, 33.0f, 0x77u, 0.7f),
                                        Boom("break2", 1.8f, 47.0f, 0x93u, 0.5f)};
  return clips[((variant % 3) + 3) % 3];
}

SoundClipRef SelectClip() {
  static const SoundClipRef clip = [] {
    auto out = Buffer(0.08f);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      // The decay reaches e^-4.8, under 1 %, at 0.08 s, so the tone ends without an audible cut.
      out[i] = std::sin(2 * kPi * 1320.0f * t) * std::exp(-t * 60.0f) * 0.6f;
    }
    return SoundClip::FromFloat("select", kRate, 1, std::move(out));
  }();
  return clip;
}

SoundClipRef FireClip() {
  static const SoundClipRef clip = [] {
    auto out = Buffer(1.0f);
    Noise n{0xF1AEu};
    float lp = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      lp += (n.Next() - lp) * 0.05f;
      // About one sample in 200 passes the threshold, roughly 110 crackles a second. No envelope
      // is applied, so the level stays even when the clip repeats.
      const float crackle = n.Next() > 0.99f ? n.Next() * 0.5f : 0.0f;
      out[i] = Clamp(lp * 0.8f + crackle, -1.0f, 1.0f);
    }
    return SoundClip::FromFloat("car_fire", kRate, 1, std::move(out));
  }();
  return clip;
}

}  // namespace rubble::content
