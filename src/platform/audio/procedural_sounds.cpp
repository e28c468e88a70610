/*
 * Synthesises mono clips from oscillators, seeded noise, one-pole filters and exponential
 * envelopes. A builder fills a float buffer, by its own formula or by summing notes through
 * AddNote, then passes it to Clip, which scales it to a chosen peak and wraps it as a SoundClip.
 * Loops are closed in two ways: wind and engine render a surplus tail and crossfade it into the
 * head, while music lets ringing notes wrap round to the start. Generate runs the builders for one
 * rate, and Shared keeps one generated set for the whole process.
 */
#include "platform/audio/procedural_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace rubble {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Deterministic white noise in [-1, 1): the same clips on every run.
struct Noise {
  // The whole generator state, so the starting value fixes the entire sequence.
  std::uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly: 0 maps to -1, and the largest, 16777215, lands just
    // under 1.
    return static_cast<float>(state >> 8) * (1.0f / 8388608.0f) - 1.0f;
  }
};

// One-pole filter: y moves a fixed fraction of the way towards the input at each sample. It
// carries state, so one instance must follow one signal in order.
struct LowPass {
  float y = 0;
  // No real cutoff is negative, so the first Step is sure to compute the coefficient.
  float cutoff = -1;
  float a = 0;
  float Step(float x, float cutoffHz, int rate) {
    if (cutoffHz != cutoff) {  // the coefficient costs an exp; most filters keep one cutoff
      cutoff = cutoffHz;
      a = 1.0f - std::exp(-kTwoPi * cutoffHz / static_cast<float>(rate));
    }
    y += a * (x - y);
    return y;
  }
};

// Equal temperament around note 69 = 440 Hz: 12 notes up double the pitch, so 57 gives 220 Hz and
// 81 gives 880 Hz.
float MidiHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

void Normalize(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  // A silent buffer stays as it is; dividing by its zero peak would fill it with NaN.
  if (m > 0)
    for (float& v : s) v *= peak / m;
}

// Blends the extra tail into the head so the clip loops without a seam; the result is the
// wanted length.
std::vector<float> LoopCrossfade(std::vector<float> s, std::size_t length) {
  // Needs length <= s.size() <= 2 * length. The first output sample is s[length], the natural
  // successor of s[length - 1], so jumping from the end to the start continues the waveform. Wind
  // at 22050 Hz has 99225 samples for a length of 88200, which leaves 11025 to fade over.
  const std::size_t fade = s.size() - length;
  for (std::size_t i = 0; i < fade; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(fade);
    s[i] = s[i] * w + s[length + i] * (1.0f - w);
  }
  s.resize(length);
  return s;
}

// Truncates: 0.45 s at 22050 Hz is 9922.5, giving 9922 samples.
std::size_t Frames(double seconds, int rate) { return static_cast<std::size_t>(seconds * rate); }

// Selects the harmonics, envelope and noise use in AddNote.
enum class Voice { Pad, Bass, Lead, Chip, Saw, Kick, Snare, Hat };

// Sine from a table over a 32-bit phase (a full turn is 2^32): synthesis takes millions of
// samples, and integer phases make harmonics exact (k * phase wraps like k turns).
class SineTable {
 public:
  SineTable() {
    // One entry beyond the full turn lets At read v[i + 1] for the last index without a wrap test.
    for (int i = 0; i <= kSize; ++i) v[i] = std::sin(kTwoPi * static_cast<float>(i) / kSize);
  }
  float At(std::uint32_t phase) const {
    // Top 12 bits pick the entry, low 20 bits the position between two entries: 0x80080000 reads
    // halfway between entries 2048 and 2049.
    const std::uint32_t i = phase >> 20;
    const float f = static_cast<float>(phase & 0xFFFFFu) * (1.0f / 1048576.0f);
    return v[i] + (v[i + 1] - v[i]) * f;
  }
  static std::uint32_t Step(double hz, int rate) {
    // Going through 64 bits matters, since converting a double beyond the 32-bit range directly is
    // undefined. A tone at a quarter of the rate steps by 2^30 and completes its turn in four
    // samples.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hz / rate * 4294967296.0) & 0xFFFFFFFFu);
  }

 private:
  static constexpr int kSize = 4096;  // 2^12: the top 12 bits of the phase index it
  float v[kSize + 1];
};

const SineTable& Sines() {
  // Built on the first call and shared by later ones.
  static const SineTable table;
  return table;
}

// exp(-rate * t), advanced one sample at a time.
struct Decay {
  float value = 1;
  float factor;
  Decay(float perSecond, int sampleRate) : factor(std::exp(-perSecond / static_cast<float>(sampleRate))) {}
  // Returns the value before advancing it, so the first sample is exactly 1, and one
  // multiplication replaces an exp per sample.
  float Next() {
    const float v = value;
    value *= factor;
    return v;
  }
};

// Adds one note. With wrap, samples past the end continue at the start, which keeps loops
// seamless when a note rings over the loop point.
void AddNote(std::vector<float>& buf, int rate, double start, double duration, float hz, float amp, Voice voice,
             bool wrap, Noise& noise) {
  const std::size_t n = buf.size();
  const std::size_t first = Frames(start, rate);
  const double ring = voice == Voice::Pad ? 0.4 : 0.15;  // release after the note's end
  // The note is rendered past its nominal length so it can fade: a 0.1 s Chip note occupies 0.25 s
  // of buffer.
  const std::size_t count = Frames(duration + ring, rate);
  const std::size_t held = Frames(duration, rate);
  // Pad falls through to 0, a factor of 1, so it holds its level until the release.
  const float decayRate = voice == Voice::Bass ? 3.0f : voice == Voice::Lead ? 4.0f : voice == Voice::Chip ? 2.0f
                        : voice == Voice::Saw ? 1.5f : voice == Voice::Kick ? 12.0f : voice == Voice::Snare ? 22.0f
                        : voice == Voice::Hat ? 60.0f : 0.0f;
  Decay decay(decayRate, rate), release(25.0f, rate), sweep(30.0f, rate);
  const float attackSeconds = voice == Voice::Pad ? 0.25f : voice == Voice::Lead ? 0.01f : voice == Voice::Chip ? 0.005f : 0.0f;
  // The attack is a linear ramp: 0.25 s at 22050 Hz adds 1/5512.5 per sample. Voices without one
  // start at full level.
  const float attackStep = attackSeconds > 0 ? 1.0f / (attackSeconds * static_cast<float>(rate)) : 1.0f;
  float attack = attackSeconds > 0 ? 0.0f : 1.0f;
  const SineTable& sine = Sines();
  const std::uint32_t step = SineTable::Step(hz, rate);
  // Half a percent sharp, so against 440 Hz the second Pad oscillator runs at 442.2 Hz and beats
  // slowly with it.
  const std::uint32_t detuneStep = SineTable::Step(hz * 1.005, rate);
  const std::uint32_t snareStep = SineTable::Step(190.0, rate);
  std::uint32_t phase = 0, detune = 0;
  LowPass lp;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t at = first + i;
    if (at >= n) {
      if (!wrap) break;
      at %= n;
    }
    // The release advances only once the held part is over, so it starts from 1 and the level does
    // not jump at that point.
    const float env = decay.Next() * attack * (i >= held ? release.Next() : 1.0f);
    attack = std::min(1.0f, attack + attackStep);
    float v = 0;
    switch (voice) {
      case Voice::Pad:
        // Multiplying the 32-bit phase overflows on purpose: the lost bits are whole turns.
        v = sine.At(phase) + 0.5f * sine.At(2u * phase) + 0.25f * sine.At(3u * phase) + 0.3f * sine.At(detune);
        break;
      case Voice::Bass:
        v = sine.At(phase) + 0.4f * sine.At(2u * phase);
        break;
      case Voice::Lead:
        v = sine.At(phase) + 0.3f * sine.At(3u * phase);
        break;
      case Voice::Chip:
        v = sine.At(phase) + sine.At(3u * phase) / 3 + sine.At(5u * phase) / 5;
        break;
      case Voice::Saw:
        v = sine.At(phase) + sine.At(2u * phase) / 2 + sine.At(3u * phase) / 3 + sine.At(4u * phase) / 4;
        break;
      case Voice::Kick:
        v = sine.At(phase);
        // Pitch falls from 135 Hz towards 45 Hz. The phase is accumulated here with the changing
        // step, which is why the common advance below leaves Kick out.
        phase += SineTable::Step(45.0 + 90.0 * sweep.Next(), rate);
        break;
      case Voice::Snare:
        v = noise.Next() * 0.8f + 0.4f * sine.At(phase);
        break;
      case Voice::Hat: {
        const float x = noise.Next();
        // Subtracting the low-passed noise leaves the part above roughly 6000 Hz.
        v = x - lp.Step(x, 6000.0f, rate);
        break;
      }
    }
    // Adds rather than assigns, so overlapping notes and wrapped tails mix.
    buf[at] += v * env * amp;
    if (voice != Voice::Kick) phase += voice == Voice::Snare ? snareStep : step;
    detune += detuneStep;
  }
}

SoundClipRef Clip(const char* name, int rate, std::vector<float> s, float peak = 0.9f) {
  // Summed voices can exceed 1, so scaling comes last, and the amplitudes used by the builders
  // matter only relative to each other.
  Normalize(s, peak);
  return SoundClip::FromFloat(name, rate, 1, std::move(s));
}

SoundClipRef MakeClick(int rate) {
  // Noise is local to each builder and has its own seed, so changing one clip leaves the samples
  // of the others alone.
  Noise noise{11};
  std::vector<float> s(Frames(0.05, rate));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    s[i] = std::sin(kTwoPi * 1800.0f * t) * std::exp(-t * 90.0f) + 0.3f * noise.Next() * std::exp(-t * 400.0f);
  }
  return Clip("click", rate, std::move(s), 0.8f);
}

SoundClipRef MakeCollect(int rate) {
  Noise noise{12};
  std::vector<float> s(Frames(0.45, rate));
  AddNote(s, rate, 0.0, 0.1, MidiHz(84), 0.6f, Voice::Chip, false, noise);
  // Starts before the first note has faded and ends at 0.09 + 0.2 + 0.15 = 0.44 s, just inside the
  // 0.45 s buffer.
  AddNote(s, rate, 0.09, 0.2, MidiHz(91), 0.6f, Voice::Chip, false, noise);
  return Clip("collect", rate, std::move(s), 0.8f);
}

SoundClipRef MakeExplosion(int rate) {
  Noise noise{13};
  std::vector<float> s(Frames(2.0, rate));
  LowPass lp1, lp2;
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    // The noise darkens as it fades, from 3000 Hz towards 200 Hz. The cutoff moves with each
    // sample, so both filters keep recomputing their coefficient.
    const float cutoff = 200.0f + 2800.0f * std::exp(-t * 3.0f);
    const float body = lp2.Step(lp1.Step(noise.Next(), cutoff, rate), cutoff, rate);
    const float env = (1.0f - std::exp(-t * 200.0f)) * std::exp(-t * 2.2f);
    // The pitch slides from 90 Hz towards 35 Hz, so the phase has to be summed step by step; sin(2
    // * pi * f(t) * t) would sound a different pitch.
    phase += kTwoPi * (35.0f + 55.0f * std::exp(-t * 8.0f)) / static_cast<float>(rate);
    s[i] = body * env * 3.0f + std::sin(phase) * std::exp(-t * 6.0f);
  }
  return Clip("explosion", rate, std::move(s), 0.95f);
}

SoundClipRef MakeThunder(int rate) {
  Noise noise{14};
  std::vector<float> s(Frames(4.0, rate));
  LowPass rumbleLp, crackLp;
  float brown = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    const float x = noise.Next();
    const float crack = (x - crackLp.Step(x, 1500.0f, rate)) * std::exp(-t * 14.0f);
    // A leaky sum of the noise favours low frequencies; the 0.995 leak keeps it from wandering
    // off.
    brown = brown * 0.995f + x * 0.05f;
    const float rumble = rumbleLp.Step(brown, 160.0f, rate);
    const float swell = 0.55f + 0.45f * std::pow(std::sin(kTwoPi * 0.7f * t + 0.6f), 2.0f);
    // The crack is at full strength from the first sample, while the rumble fades in over 0.08 s
    // and outlasts it.
    s[i] = crack * 0.8f + rumble * 6.0f * swell * std::exp(-t * 0.7f) * std::min(1.0f, t / 0.08f);
  }
  return Clip("thunder", rate, std::move(s), 0.95f);
}

SoundClipRef MakeWind(int rate) {
  Noise noise{15};
  const std::size_t length = Frames(4.0, rate);
  std::vector<float> s(length + Frames(0.5, rate));
  LowPass low, high;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    // Stays within 0..1 and repeats after 4 s (two turns and one turn), so the tail meets the head
    // at the same gust level.
    const float gust = 0.5f + 0.5f * std::sin(kTwoPi * 0.5f * t) * std::sin(kTwoPi * 0.25f * t + 1.0f);
    const float x = noise.Next();
    // The difference of two low-passes is a band from about 120 Hz up to a limit that moves
    // between 300 and 1000 Hz with the gust.
    const float band = low.Step(x, 300.0f + 700.0f * gust, rate) - high.Step(x, 120.0f, rate);
    s[i] = band * (0.35f + 0.65f * gust);
  }
  return Clip("wind", rate, LoopCrossfade(std::move(s), length), 0.7f);
}

SoundClipRef MakeEngineHum(int rate) {
  Noise noise{16};
  const std::size_t length = Frames(1.0, rate);  // whole cycles of every partial in one second
  std::vector<float> s(length + Frames(0.1, rate));
  LowPass lp;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    float v = 0;
    // Harmonics of 55 Hz with 1/k levels, the even ones weakened to 0.6. They and the 10 Hz throb
    // line up again after a second, so the crossfade has only the noise to hide.
    for (int k = 1; k <= 8; ++k) v += std::sin(kTwoPi * 55.0f * static_cast<float>(k) * t) / static_cast<float>(k) * (k % 2 ? 1.0f : 0.6f);
    const float throb = 0.8f + 0.2f * std::sin(kTwoPi * 10.0f * t);
    s[i] = v * throb + lp.Step(noise.Next(), 400.0f, rate) * 0.6f;
  }
  return Clip("engineHum", rate, LoopCrossfade(std::move(s), length), 0.6f);
}

SoundClipRef MakeWinJingle(int rate) {
  Noise noise{17};
  std::vector<float> s(Frames(2.0, rate));
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) AddNote(s, rate, 0.14 * i, i == 3 ? 0.9 : 0.14, MidiHz(notes[i]), 0.5f, Voice::Chip, false, noise);
  // The chord enters with the last melody note still sounding and rings until 0.56 + 0.9 + 0.4 =
  // 1.86 s, inside the 2 s buffer.
  for (int n : {72, 76, 79}) AddNote(s, rate, 0.56, 0.9, MidiHz(n), 0.25f, Voice::Pad, false, noise);
  return Clip("winJingle", rate, std::move(s), 0.85f);
}

SoundClipRef MakeFailJingle(int rate) {
  Noise noise{18};
  std::vector<float> s(Frames(2.2, rate));
  const int notes[] = {67, 66, 65, 64};
  // Four falling semitones; the last is held and ends at 0.96 + 0.9 + 0.15 = 2.01 s of 2.2 s.
  for (int i = 0; i < 4; ++i) AddNote(s, rate, 0.32 * i, i == 3 ? 0.9 : 0.3, MidiHz(notes[i]), 0.5f, Voice::Saw, false, noise);
  return Clip("failJingle", rate, std::move(s), 0.8f);
}

// Settings for MakeMusic. Generate fills it by position, so the field order matters.
struct Song {
  const char* name;
  double bpm;
  int chords[4];  // roots (midi), one per bar, repeated
  bool minor[4];
  bool drums;
  Voice bassVoice;
  // Starts both the drum noise and the melody choice.
  std::uint32_t seed;
};

SoundClipRef MakeMusic(const Song& song, int rate) {
  Noise noise{song.seed};
  constexpr int kBars = 8;
  const double beat = 60.0 / song.bpm;
  // The buffer is exactly eight bars of four beats: at 96 bpm a beat is 0.625 s and the loop 20 s.
  // Notes are added with wrap, so the last bar's release lands in the first.
  std::vector<float> s(Frames(kBars * 4 * beat, rate));
  std::uint32_t pick = song.seed * 2654435761u;
  for (int bar = 0; bar < kBars; ++bar) {
    const int root = song.chords[bar % 4];
    const bool minor = song.minor[bar % 4];
    // Three semitones make a minor third, four a major one: root 45 in minor gives 45, 48, 52.
    const int third = root + (minor ? 3 : 4);
    const int fifth = root + 7;
    const double t0 = bar * 4 * beat;
    for (int n : {root + 12, third + 12, fifth + 12}) AddNote(s, rate, t0, 4 * beat, MidiHz(n), 0.12f, Voice::Pad, true, noise);
    for (int b = 0; b < 8; ++b) {
      const double t = t0 + b * beat / 2;
      // The Saw bass plays on all eighths, other voices on the even ones. It sits an octave below
      // the root and rises a fifth on the seventh eighth.
      if (song.bassVoice == Voice::Saw || b % 2 == 0)
        AddNote(s, rate, t, beat / 2, MidiHz(root - 12 + (b == 6 ? 7 : 0)), 0.35f, song.bassVoice, true, noise);
      // Melody: chord tones on eighth notes, with rests, chosen by a fixed sequence.
      pick = pick * 1103515245u + 12345u;
      // Takes high bits because the low bits of such a generator repeat after very few steps.
      // Values 0 to 4 choose a tone, 5 to 7 are rests.
      const unsigned r = (pick >> 16) % 8;
      if (r < 5) {
        const int tones[] = {root + 24, third + 24, fifth + 24, root + 36, third + 24};
        AddNote(s, rate, t, beat / 2, MidiHz(tones[r]), 0.18f, Voice::Lead, true, noise);
      }
      if (song.drums) {
        // Kick on beats one and three, snare on two and four, hat on each eighth.
        if (b % 4 == 0) AddNote(s, rate, t, 0.2, 0, 0.6f, Voice::Kick, true, noise);
        if (b % 4 == 2) AddNote(s, rate, t, 0.15, 0, 0.3f, Voice::Snare, true, noise);
        AddNote(s, rate, t, 0.05, 0, 0.15f, Voice::Hat, true, noise);
      } else if (b == 0) {
        AddNote(s, rate, t, 0.2, 0, 0.3f, Voice::Kick, true, noise);
      }
    }
  }
  return Clip(song.name, rate, std::move(s), 0.8f);
}

}  // namespace

ProceduralSounds ProceduralSounds::Generate(int sampleRate) {
  // A rate of zero or less falls back to the default, as the filters and envelopes divide by it.
  const int rate = sampleRate > 0 ? sampleRate : 22050;
  ProceduralSounds p;
  p.click = MakeClick(rate);
  p.collect = MakeCollect(rate);
  p.explosion = MakeExplosion(rate);
  p.thunder = MakeThunder(rate);
  p.wind = MakeWind(rate);
  p.engineHum = MakeEngineHum(rate);
  p.winJingle = MakeWinJingle(rate);
  p.failJingle = MakeFailJingle(rate);
  p.menuMusic = MakeMusic({"menuMusic", 96, {48, 45, 41, 43}, {false, true, false, false}, false, Voice::Bass, 21}, rate);
  p.gameplayMusic = MakeMusic({"gameplayMusic", 128, {45, 41, 48, 43}, {true, false, false, false}, true, Voice::Bass, 22}, rate);
  p.tankMusic = MakeMusic({"tankMusic", 140, {50, 46, 43, 45}, {true, false, true, false}, true, Voice::Saw, 23}, rate);
  return p;
}

const ProceduralSounds& ProceduralSounds::Shared() {
  // Initialised once, on the first call, which therefore bears the whole synthesis cost. The
  // reference stays valid until the program exits.
  static const ProceduralSounds shared = Generate();
  return shared;
}

std::vector<SoundClipRef> ProceduralSounds::All() const {
  // Find searches this list, so a clip added to the struct must be added here to be found by name.
  return {click, collect, explosion, thunder, wind, engineHum, winJingle, failJingle, menuMusic, gameplayMusic, tankMusic};
}

SoundClipRef ProceduralSounds::Find(std::string_view name) const {
  for (const SoundClipRef& c : All())
    if (c && c->Name() == name) return c;
  return nullptr;
}

}  // namespace rubble
