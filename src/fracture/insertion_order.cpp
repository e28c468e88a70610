#include "fracture/insertion_order.h"

#include <array>
#include <cstdint>
#include <vector>

namespace rubble::fracture {
namespace {

constexpr int kRounds = 17;

// Round of a point, from a hash of its input index (SplitMix64's finaliser): round r - 1 holds
// half as many points as round r, the last round (kRounds - 1) half of all.
int RoundOf(std::int32_t index) {
  std::uint64_t z = static_cast<std::uint64_t>(static_cast<std::uint32_t>(index)) * 0x9E3779B97F4A7C15ull + 0x5DEECE66Dull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  int zeros = 0;
  while (zeros < kRounds - 1 && (z & 1) == 0) z >>= 1, ++zeros;
  return kRounds - 1 - zeros;
}

}  // namespace

void OrderWithinBins(std::span<TriangulationPoint> sorted) {
  std::vector<TriangulationPoint> copy;
  std::vector<std::uint8_t> rounds;
  for (std::size_t begin = 0; begin < sorted.size();) {
    std::size_t end = begin + 1;
    while (end < sorted.size() && sorted[end].bin == sorted[begin].bin) ++end;
    // Stable counting sort by round: the bin order stays inside each round.
    const std::span<TriangulationPoint> run = sorted.subspan(begin, end - begin);
    copy.assign(run.begin(), run.end());
    rounds.resize(run.size());
    std::array<std::size_t, kRounds> start{};
    for (std::size_t i = 0; i < run.size(); ++i) {
      rounds[i] = static_cast<std::uint8_t>(RoundOf(run[i].index));
      if (rounds[i] + 1 < kRounds) ++start[rounds[i] + 1u];
    }
    for (int r = 1; r < kRounds; ++r) start[static_cast<std::size_t>(r)] += start[static_cast<std::size_t>(r) - 1];
    for (std::size_t i = 0; i < run.size(); ++i) run[start[rounds[i]]++] = copy[i];
    begin = end;
  }
}

}  // namespace rubble::fracture
