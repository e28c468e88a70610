#pragma once

namespace rubble {

/// Registers the services folder's components for automation. The analytics facade is a
/// static class with no scene presence, so there is nothing of it to register; components of
/// the rewards and advertising side join here.
void RegisterServicesTypes();

}  // namespace rubble
