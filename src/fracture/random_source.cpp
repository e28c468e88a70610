#include "fracture/random_source.h"

namespace rubble::fracture {

SeededRandom::SeededRandom(std::uint32_t seed) {
  // Spread the seed over the state with a multiply-xorshift mixer; the state is never all zero.
  std::uint32_t x = seed;
  for (std::uint32_t& s : s_) {
    x = x * 1812433253u + 1u;
    std::uint32_t z = x;
    z = (z ^ (z >> 16)) * 0x45D9F3Bu;
    z = (z ^ (z >> 16)) * 0x45D9F3Bu;
    s = z ^ (z >> 16);
  }
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t SeededRandom::NextUInt() {
  std::uint32_t t = s_[0] ^ (s_[0] << 11);
  s_[0] = s_[1];
  s_[1] = s_[2];
  s_[2] = s_[3];
  s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
  return s_[3];
}

float SeededRandom::Range(float min, float max) {
  const float t = static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;  // [0, 1] inclusive
  return min + (max - min) * t;
}

}  // namespace rubble::fracture
