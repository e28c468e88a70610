#pragma once
// Whether the stand-in SDKs see a network. Loads made while unreachable fail with an error text.

namespace rubble {

class NetworkReachability {
 public:
  static void SetReachable(bool reachable);
  static bool Reachable();
};

}  // namespace rubble
