#pragma once
// Landmark props that really break: water towers, statues, glass domes and billboards that
// fracture (one cut per frame) when an attack hits them, and prefractured walls that stand
// frozen until an attack releases them. The fragments fall, collide and come to rest; resting
// ones are drawn merged. Fragments pay no coins: buildings do.
#include <string>
#include <vector>

#include "content/landmark_meshes.h"
#include "platform/math/vec3.h"

namespace rubble {

class Engine;
class SceneObject;

struct LandmarkSpot {
  content::LandmarkKind kind = content::LandmarkKind::WaterTower;
  Vec3 position;
  float yawDegrees = 0;
};

struct LandmarkOptions {
  int fragmentCount = 24;         ///< pieces of a landmark
  int wallFragmentCount = 16;     ///< pieces of a prefractured wall
  int detail = 1;                 ///< mesh detail (see BuildLandmarkMesh)
  float mass = 400;               ///< kg, shared out over the fragments
  /// Tags of what may break them: the attacks' projectiles.
  std::vector<std::string> attackTags{"Destroyer"};
};

/// Tag of landmark props and their fragments.
inline constexpr const char* kLandmarkTag = "Landmark";

/// Adds one landmark per spot under parent (a holder named "Landmarks" is made there); returns
/// the landmark objects (for walls: their fragment roots).
std::vector<SceneObject*> AddFractureLandmarks(Engine& engine, SceneObject& parent, const std::vector<LandmarkSpot>& spots,
                                               const LandmarkOptions& options = {});

/// Spots for open ground (parks, plazas): the four kinds in turn, and a wall beside every
/// second one.
std::vector<LandmarkSpot> LandmarkSpotsFor(const std::vector<Vec3>& openGround);

}  // namespace rubble
