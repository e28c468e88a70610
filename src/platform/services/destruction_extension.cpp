/*
 * Forwards version, seed and random calls to native functions found by name. Each method keeps its
 * pointer in a function-local static, so the lookup happens on its first call, and a missing
 * function turns the call into a no-op or a 0.
 */
#include "platform/services/destruction_extension.h"

#include "platform/core/log.h"
#include "platform/services/native/destruction_ext.h"

namespace rubble {
namespace {

// Binds a native function by name once; logs once when it is missing.
template <class Fn>
Fn Bind(const char* name) {
  const rubble_dext_fn address = rubble_dext_Lookup(name);
  if (!address) Log::Error(std::string("Destruction extension: native function ") + name + " is missing");
  // The cast checks nothing: Fn must match the native function's real signature exactly.
  return reinterpret_cast<Fn>(address);
}

}  // namespace

int DestructionExtension::Version() {
  static const auto fn = Bind<std::int32_t (*)()>("Version");
  return fn ? fn() : 0;
}

void DestructionExtension::setSeed(std::int32_t seed) {
  static const auto fn = Bind<void (*)(std::int32_t)>("setSeed");
  if (fn) fn(seed);
}

std::uint32_t DestructionExtension::NextRandom() {
  static const auto fn = Bind<std::uint32_t (*)()>("NextRandom");
  return fn ? fn() : 0;
}

}  // namespace rubble
