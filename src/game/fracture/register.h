#pragma once

namespace rubble {

/// Registers the fracture, slice, prefracture and unfreeze components and their companions for
/// the automation protocol.
void RegisterFractureTypes();

}  // namespace rubble
