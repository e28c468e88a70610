/*
 * Produces random numbers, vectors and rotations from one shared xoshiro128** state. Every draw
 * goes through Next, so restoring a seed or state and repeating the same calls repeats the
 * results. Methods use different numbers of draws, so an added call shifts what later ones get.
 */
#include "platform/core/random.h"

#include <cmath>

namespace rubble {
namespace {

using State = Random::State;

// Advances the seed through the reference, so Seeded gets four distinct words and never the
// all-zero state, which Next could not leave.
std::uint32_t SplitMix(std::uint32_t& x) {
  std::uint32_t z = (x += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

State Seeded(std::uint32_t seed) {
  State st;
  for (auto& v : st.s) v = SplitMix(seed);
  return st;
}

State& G() {
  static State st = Seeded(Random::kDefaultSeed);
  return st;
}

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::InitState(std::uint32_t seed) { G() = Seeded(seed); }

Random::State Random::GetState() { return G(); }

void Random::SetState(const State& state) { G() = state; }

std::uint32_t Random::Next() {
  auto& s = G().s;
  const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
  return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
  // An empty range returns min without advancing the state.
  if (max <= min) return min;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Scales 32 random bits to the span, leaving max out: for 0 to 10, a draw of 0x80000000 gives 5.
  return static_cast<int>(min + static_cast<std::int64_t>((static_cast<std::uint64_t>(Next()) * span) >> 32));
}

Vec3 Random::InsideUnitSphere() {
  // Redraws points from the cube until one lands in the sphere, which keeps the spread even.
  for (;;) {
    const Vec3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (v.SqrLength() <= 1.0f) return v;
  }
}

Vec3 Random::OnUnitSphere() {
  for (;;) {
    const Vec3 v = InsideUnitSphere();
    // Near-zero vectors are redrawn because they give no reliable direction.
    if (v.SqrLength() > 1e-6f) return v.Normalized();
  }
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    const Vec2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (v.SqrLength() <= 1.0f) return v;
  }
}

Quat Random::Rotation() {
  return Quat::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

}  // namespace rubble
