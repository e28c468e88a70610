#pragma once
// Designer values of the natural attacks (data/attacks/natural.json). Every value is optional;
// a file that cannot be read or holds a bad value logs an error and the built-in values are used.
#include <filesystem>
#include <string>

#include "platform/math/vec3.h"

namespace rubble {

struct NaturalAttackData {
  /// Where the launcher (and so the bolt's start) sits, relative to the camera rig.
  Vec3 launcherOffset{60, 150, 0};

  float lightningDamage = 60;
  float lightningRadius = 3.5f;
  float lightningLifeTime = 3;
  Vec3 lightningShake{3, 3, 3};

  float tornadoForce = 60;
  float tornadoRadius = 14;
  float tornadoLifeTime = 5;
  float tornadoRotationSpeed = 10;
  float tornadoCircleRadius = 2;
  Vec3 tornadoShake{1.5f, 1.5f, 1.5f};
  float centerHeight = 16;   ///< height of the pull centre above the tornado's foot
  float volumeRadius = 9;    ///< catching volume, world units
  float volumeHeight = 40;
  float lift = 20;           ///< swirl of caught bodies, see TornadoVortex
  float swirl = 14;
  float inward = 18;
  float damping = 0.9f;
};

/// Parses the JSON text; false with a message naming the bad value.
bool ParseNaturalAttackData(const std::string& text, NaturalAttackData& out, std::string& error);
/// Reads the file; on any problem logs an error and returns the built-in values.
NaturalAttackData LoadNaturalAttackData(const std::filesystem::path& file);

}  // namespace rubble
