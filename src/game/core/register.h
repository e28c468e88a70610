#pragma once

namespace rubble {

/// Registers the game core's components (fields, statics and press handlers) for automation.
void RegisterCoreTypes();

/// Attack indices that get numbered press handlers ("SelectAttackType0", "AttackSelected0", ...).
inline constexpr int kBoundAttackSlots = 16;

}  // namespace rubble
