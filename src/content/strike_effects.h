#pragma once
// Effect settings and shared meshes of the strike units: muzzle flashes, the dragon's fire
// breath, and the meshes every copy of a unit draws with (built once, never edited).
#include <array>
#include <memory>

#include "platform/render/mesh.h"

namespace rubble {
class ParticleSystem;
}

namespace rubble::content {

/// A short bright flash at a fire point (plays once, about 0.15 s).
void ConfigureMuzzleFlash(ParticleSystem& ps);
/// A stream of fire along the object's +z reaching about `reach` world units (loops while shown).
void ConfigureFireBreath(ParticleSystem& ps, float reach);

struct StrikeMeshes {
  std::array<std::shared_ptr<Mesh>, 2> jets, ships, wings;  ///< wings: right, left
  std::shared_ptr<Mesh> helicopter, rotor, tailRotor, dragonBody, rocket, bolt;

  static const StrikeMeshes& Get();
};

}  // namespace rubble::content
