#pragma once
namespace rubble {

/// Registers the front end's components (loading, menu, selection, service screens) for automation.
void RegisterFrontendTypes();

}  // namespace rubble
