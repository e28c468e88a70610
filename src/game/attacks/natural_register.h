#pragma once

namespace rubble {

/// Registers the lightning, the tornado and the natural-attacks launcher for automation.
void RegisterNaturalAttackTypes();

}  // namespace rubble
