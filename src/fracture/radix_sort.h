#pragma once
// Least-significant-digit radix sort of 64-bit keys: the edge checks sort a few keys per triangle,
// and for meshes of 1e5 triangles and more a comparison sort was most of their time.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace rubble::fracture {

/// Sorts keys ascending (same result as std::sort); passes over digits that every key shares are
/// skipped, so small keys cost few passes. Short lists go to std::sort, which is faster there than
/// clearing the buckets.
inline void RadixSort(std::vector<std::uint64_t>& keys) {
  constexpr int kBits = 11;
  constexpr std::size_t kBuckets = std::size_t{1} << kBits;
  if (keys.size() < 4 * kBuckets) {
    std::sort(keys.begin(), keys.end());
    return;
  }
  std::uint64_t all = 0, any = ~std::uint64_t{0};
  for (std::uint64_t k : keys) {
    all |= k;
    any &= k;
  }
  const std::uint64_t varying = all ^ any;  // bits that differ between some keys
  std::vector<std::uint64_t> scratch(keys.size());
  std::vector<std::uint64_t>* from = &keys;
  std::vector<std::uint64_t>* to = &scratch;
  for (int shift = 0; shift < 64; shift += kBits) {
    if (((varying >> shift) & (kBuckets - 1)) == 0) continue;
    std::array<std::size_t, kBuckets> count{};
    for (std::uint64_t k : *from) ++count[(k >> shift) & (kBuckets - 1)];
    std::size_t sum = 0;
    for (std::size_t& c : count) {
      const std::size_t n = c;
      c = sum;
      sum += n;
    }
    for (std::uint64_t k : *from) (*to)[count[(k >> shift) & (kBuckets - 1)]++] = k;
    std::swap(from, to);
  }
  if (from != &keys) keys.swap(scratch);
}

}  // namespace rubble::fracture
