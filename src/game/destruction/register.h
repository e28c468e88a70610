#pragma once

namespace rubble {

/// Registers Destruction and CarHealth for the automation protocol.
void RegisterDestructionTypes();

}  // namespace rubble
