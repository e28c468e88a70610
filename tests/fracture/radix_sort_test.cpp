#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "fracture/radix_sort.h"

namespace rubble::fracture {
namespace {

// The edge checks' sort: the same order as std::sort for short and long lists, narrow and wide
// keys, and keys that share their high or low digits (passes over those are skipped).
TEST(RadixSort, SortsLikeTheStandardSort) {
  std::mt19937_64 random(11);
  for (const std::size_t size : {0u, 1u, 2u, 100u, 8191u, 8192u, 50000u}) {
    for (const std::uint64_t mask : {0xffull, 0xffffffffull, 0x3ffffffffffffull, ~0ull}) {
      for (const std::uint64_t shared : {0ull, 0x5a00000000000000ull}) {
        std::vector<std::uint64_t> keys(size);
        for (std::uint64_t& k : keys) k = ((random() & mask) << 1) | shared;
        std::vector<std::uint64_t> expected = keys;
        std::sort(expected.begin(), expected.end());
        RadixSort(keys);
        EXPECT_EQ(keys, expected) << size << " keys, mask " << mask;
      }
    }
  }
}

}  // namespace
}  // namespace rubble::fracture
