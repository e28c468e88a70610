#pragma once

namespace rubble {

/// Registers the camera components (CameraShaker, CameraController, Shake, Clipper,
/// LookAtTargets) for the automation protocol.
void RegisterCameraTypes();

}  // namespace rubble
