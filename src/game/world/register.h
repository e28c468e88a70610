#pragma once

namespace rubble {

/// Registers the world behaviours for automation.
void RegisterWorldTypes();

}  // namespace rubble
