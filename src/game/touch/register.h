#pragma once

namespace rubble {

/// Registers Touchpad for the automation protocol.
void RegisterTouchTypes();

}  // namespace rubble
