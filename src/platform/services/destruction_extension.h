#pragma once
// Thin wrapper over the destruction extension's native layer: forwards each call, binding the
// native function on first use.
#include <cstdint>

namespace rubble {

class DestructionExtension {
 public:
  /// The native layer's version value as it comes (0, with an error line, if it is missing).
  static int Version();
  /// Passes the seed through unchanged.
  static void setSeed(std::int32_t seed);
  /// The next value of the native random sequence.
  static std::uint32_t NextRandom();
};

}  // namespace rubble
