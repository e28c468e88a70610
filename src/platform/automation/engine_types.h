#pragma once
// The engine's own component types as automation sees them, and the device's state:
//   render  Camera, Light, MeshRenderer, ParticleSystem, TrailRenderer, LineRenderer, volumes
//   physics RigidBody (mass, drag, gravity, kinematic, constraints, velocity, sleeping) and the
//           colliders (trigger, centre, size or radius, attached body)
//   audio   SoundSource (clip, volume, loop, playing; Play, Stop)
//   ui      Canvas, RectTransform, Image, Text, Button, ScrollView, Animator
// and the "device" command: vibrations, keep-awake, the multi-touch switch, network, haptic
// pulses, the rate prompt and the listener pause.
namespace rubble {

/// Registers every engine type above (idempotent).
void RegisterEngineTypes();
/// Registers the "device" command.
void RegisterDeviceCommand();

}  // namespace rubble
