#pragma once
#include <cstdint>

namespace rubble {

/// Whether fragments can break again, and how deep.
struct RefractureOptions {
  bool enableRefracturing = false;
  std::int32_t maxRefractureCount = 1;
  bool invokeCallbacks = false;  ///< fractures of fragments fire the completion event too
};

}  // namespace rubble
