#pragma once

namespace rubble {

/// Registers the hand weapons for automation.
void RegisterWeaponsTypes();

}  // namespace rubble
