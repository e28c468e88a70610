#pragma once
// FNV-1a, 64 bits: a quick, stable fingerprint of bytes (replay frames, the renderer's cache keys).
// Chain calls by passing the previous result as the seed.
#include <cstddef>
#include <cstdint>

namespace rubble {

inline constexpr std::uint64_t kFnv1aSeed = 14695981039346656037ull;

inline std::uint64_t Fnv1a(const void* data, std::size_t size, std::uint64_t h = kFnv1aSeed) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace rubble
