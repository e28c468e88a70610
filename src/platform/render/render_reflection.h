#pragma once
// Field and operation tables of the render components for the automation protocol.

namespace rubble {

/// Registers Camera, Light, MeshRenderer, ParticleSystem, TrailRenderer, LineRenderer and
/// PostProcessingVolume with Reflection (call once at start-up).
void RegisterRenderTypes();

}  // namespace rubble
