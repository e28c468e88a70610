#pragma once
// Designer values of the strike attacks (data/attacks/strike.json): for each of the four
// launchers (aircraft, helicopter, spaceship, dragon) its cooldown and pool size, its ring of
// launch pads around the city, its unit types with their flight values and colours, and the
// shot its units fire.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vec3.h"

namespace rubble {

/// The procedural model a unit type is drawn with.
enum class StrikeModel { Jet0, Jet1, Helicopter, Saucer, Arrow, Dragon };

struct StrikePads {
  int count = 6;
  float radius = 300;  ///< from the city's centre, world units
  float height = 60;   ///< above the ground; units fly at this height
};

/// A rocket (aircraft) or bullet (spaceship) template, or the dragon's breath (damage only).
struct StrikeShotData {
  float damage = 10;
  float damageRadius = 3;
  float speed = 90;        ///< world units per second
  float maxLifetime = 6;   ///< seconds
  Vec3 shakeForce{1, 1, 1};
  Color color{1.0f, 0.7f, 0.3f, 1};  ///< trail, glow and flash colour
  float trailWidth = 0.6f;
};

struct StrikeUnitData {
  std::string name;
  StrikeModel model = StrikeModel::Jet0;
  Color body{0.8f, 0.8f, 0.82f, 1};
  Color accent{0.9f, 0.3f, 0.2f, 1};
  float speed = 5;
  float rotationSpeed = 1;
  float lifeTimeAfterAttack = 8;
  float targetRadius = 1;
  float fireRate = 0.5f;
  int poolSize = 10;
  bool stopWhileFiring = true;  ///< aircraft only
  float timeBeforeAttack = 2;   ///< spaceships only
  float attackEventTime = 1.2f; ///< dragons only: seconds into the attack clip at which the breath starts
  float maxFlightTime = 40;     ///< dragons only
};

struct StrikeLauncherData {
  int poolCount = 3;
  float fireRate = 1;
  StrikePads pads;
  StrikeShotData shot;
  std::vector<StrikeUnitData> types;
};

struct StrikeSet {
  StrikeLauncherData aircraft, helicopter, spaceship, dragon;
};

/// Parses the file's JSON text; on failure returns false and sets error.
bool ParseStrikeSet(const std::string& text, StrikeSet& out, std::string& error);
/// Built-in values used when the file cannot be used.
StrikeSet DefaultStrikeSet();
/// Reads a file; on any problem logs "<file>: <problem>; using the built-in strike units" and
/// returns the built-in values.
StrikeSet LoadStrikeSet(const std::filesystem::path& file);

}  // namespace rubble
