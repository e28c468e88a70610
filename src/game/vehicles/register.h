#pragma once

namespace rubble {

/// Registers the vehicle and weapon components and the ground-attack launcher for automation.
void RegisterVehicleTypes();

}  // namespace rubble
