/*
 * Holds one process-wide flag, true at start, that is read back exactly as set.
 */
#include "platform/services/network_reachability.h"

namespace rubble {
namespace {
bool gReachable = true;
}

void NetworkReachability::SetReachable(bool reachable) { gReachable = reachable; }
bool NetworkReachability::Reachable() { return gReachable; }

}  // namespace rubble
