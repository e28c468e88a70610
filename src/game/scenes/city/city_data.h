#pragma once
// Designer data of the cities: the city layout and the ten levels' building sets of each city
// (data/levels/<city>_levels.json), and the missile and meteor templates
// (data/attacks/missiles.json). A missing or bad file logs an error line naming the file and the
// problem, and the built-in values are used so the game keeps running.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vec3.h"

namespace rubble {

enum class BuildingShape { Tower, LShape, Stepped, Twin, Spire };

struct BuildingPlan {
  BuildingShape shape = BuildingShape::Tower;
  int blockX = 0, blockZ = 0, slot = 0;  ///< city block and one of its four lots (0..3)
  int floors = 3;
  int width = 2, depth = 2;  ///< footprint in pieces
  int color = 0;             ///< wall colour index
  float health = 100;
};

struct LevelPlan {
  int level = 1;
  float totallBuildings = 0;  ///< buildings to demolish to win
  std::vector<BuildingPlan> buildings;
};

struct CityLayout {
  int blocksX = 4, blocksZ = 4;
  float blockSize = 40;    ///< world units, kerb to kerb
  float roadWidth = 12;    ///< world units
  float pieceSize = 4;     ///< width and depth of a building piece
  float floorHeight = 3.5f;  ///< height of a building piece
  std::vector<std::array<int, 2>> parks;  ///< blocks without buildings
  int parkedCars = 10, drivingCars = 6, launchPads = 6;

  /// Total width of the city along x and z, roads included.
  float ExtentX() const { return static_cast<float>(blocksX) * blockSize + static_cast<float>(blocksX + 1) * roadWidth; }
  float ExtentZ() const { return static_cast<float>(blocksZ) * blockSize + static_cast<float>(blocksZ + 1) * roadWidth; }
  /// World centre of a block (the city is centred on the origin).
  Vec3 BlockCenter(int bx, int bz) const;
  /// World centre of one of a block's four lots.
  Vec3 LotCenter(int bx, int bz, int slot) const;
  bool IsPark(int bx, int bz) const;
};

struct LevelSet {
  CityLayout city;
  std::vector<LevelPlan> levels;
  /// The level with this 1-based number; numbers outside the set use the nearest one.
  const LevelPlan& Level(int number) const;
};

/// Missile or meteor template values.
struct MissileTemplateData {
  std::string name;
  bool meteor = false;
  float damage = 30, damageRadius = 4;
  float lifeTime = 5, forceToAdd = 10, mass = 1, scale = 1;
  Vec3 shakeForce{2, 2, 2};
  Color body = Color::White(), accent = Color::Red(), trail = Color::Yellow();
  float trailWidth = 1;
};

struct MissileLauncherData {
  float velocity = 1000;
  int poolSize = 10;
  float fireRate = 0.5f;
  Vec3 shakeForce{0.6f, 0.6f, 0.6f};
};

struct AttackSet {
  MissileLauncherData launcher;
  std::vector<MissileTemplateData> templates;  ///< six missiles, then meteors
};

/// Parses the level file's JSON text; on failure returns false and sets error.
bool ParseLevelSet(const std::string& text, LevelSet& out, std::string& error);
bool ParseAttackSet(const std::string& text, AttackSet& out, std::string& error);
/// Built-in values used when a file cannot be read.
LevelSet DefaultLevelSet();
AttackSet DefaultAttackSet();
/// Reads a file; on any problem logs "<file>: <problem>; using the built-in ..." and returns
/// the built-in values.
LevelSet LoadLevelSet(const std::filesystem::path& file);
AttackSet LoadAttackSet(const std::filesystem::path& file);
/// The data folder: RUBBLE_DATA when set, else the source tree's data/.
std::filesystem::path DataDir();

}  // namespace rubble
