#pragma once
// Art of the natural attacks: the lightning bolt (a branching glowing mesh, the flash at its foot,
// thunder) and the tornado (a twisted translucent funnel, swirling dust, flying debris, wind).
#include <cstdint>
#include <memory>

#include "platform/audio/sound_clip.h"
#include "platform/math/mesh_data.h"

namespace rubble {
class Material;
class ParticleSystem;
}

namespace rubble::content {

/// Length of the bolt mesh along +z; scale it by (hit distance / kBoltLength) to reach a hit.
inline constexpr float kBoltLength = 100.0f;

/// A jagged bolt from the origin to (0, 0, kBoltLength) with forked side branches, in thin boxes.
/// The same seed gives the same bolt.
MeshData LightningBoltMesh(std::uint32_t seed);
/// Bright blue-white, added to what is behind it (no lighting, no shadow).
std::shared_ptr<Material> BoltMaterial();
/// White burst of light where the bolt lands (plays once, about 0.3 s).
void ConfigureBoltFlash(ParticleSystem& ps);
/// Sparks thrown up at the foot of the bolt (plays once, about 0.6 s).
void ConfigureBoltSparks(ParticleSystem& ps);
/// Thunder clap with a rolling tail.
SoundClipRef ThunderClip();

/// Height of the funnel mesh, world units; its foot is at the origin, its mouth at the top.
inline constexpr float kFunnelHeight = 42.0f;
/// A funnel of twisted, widening rings along +y (foot radius about 2, mouth radius about 13).
MeshData TornadoFunnelMesh();
/// Grey translucent dust for the funnel.
std::shared_ptr<Material> FunnelMaterial();
/// Dust rising and widening along the funnel (loops; emits along its object's +z).
void ConfigureFunnelDust(ParticleSystem& ps);
/// Dark bits of debris swirling around the foot (loops).
void ConfigureTornadoDebris(ParticleSystem& ps);
/// Howling wind (loops).
SoundClipRef WindClip();

}  // namespace rubble::content
