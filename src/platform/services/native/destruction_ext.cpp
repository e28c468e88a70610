// C++ inside, C interface outside (see the header).
#include "platform/services/native/destruction_ext.h"

#include <cstring>

namespace {
uint32_t state = 0x9e3779b9u;
}

extern "C" {

int32_t rubble_dext_Version(void) { return 10000; }

void rubble_dext_setSeed(int32_t seed) {
  // Zero would stall xorshift; mixing makes nearby seeds give unrelated sequences.
  uint32_t s = static_cast<uint32_t>(seed) * 2654435761u ^ 0x9e3779b9u;
  state = s ? s : 0x9e3779b9u;
}

uint32_t rubble_dext_NextRandom(void) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

rubble_dext_fn rubble_dext_Lookup(const char* name) {
  if (!name) return nullptr;
  if (std::strcmp(name, "Version") == 0) return reinterpret_cast<rubble_dext_fn>(&rubble_dext_Version);
  if (std::strcmp(name, "setSeed") == 0) return reinterpret_cast<rubble_dext_fn>(&rubble_dext_setSeed);
  if (std::strcmp(name, "NextRandom") == 0) return reinterpret_cast<rubble_dext_fn>(&rubble_dext_NextRandom);
  return nullptr;
}

}  // extern "C"
