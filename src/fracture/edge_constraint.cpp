/*
 * Formats an edge's rows and vertex indices as text; unset rows print as T-1.
 */
#include "fracture/edge_constraint.h"

namespace rubble::fracture {

std::string EdgeConstraint::ToString() const {
  return "Edge: T" + std::to_string(t1) + "->T" + std::to_string(t2) + " (V" + std::to_string(v1) + "->V" +
         std::to_string(v2) + ")";
}

}  // namespace rubble::fracture
