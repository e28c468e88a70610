#pragma once
// Builds a city from the designer data in the look of a style: the floor (ground, roads with lane
// marks, pavements, parks with trees), the level's buildings (box pieces tagged "Building" on
// layer 8, each with a kinematic rigid body and a box collider, under a root that carries
// Destruction), parked and driving traffic cars (tagged "TrafficCar", with CarHealth), street
// lamps and launch pads. Every function draws with the style's kit (the toon one by default).
#include <vector>

#include "game/destruction/support_graph.h"
#include "game/scenes/city/city_data.h"
#include "game/scenes/city/city_style.h"
#include "platform/core/handle.h"

namespace rubble {

class Engine;
class SceneObject;

/// Layer of building pieces (the hit sphere of Destruction looks only at it).
inline constexpr int kBuildingLayer = 8;

struct PieceCell {
  int x = 0, y = 0, z = 0;  ///< column, floor, row
  int shape = 0;            ///< content::PieceShape
};

/// The pieces of one building, in the order they are created (floor by floor). Inner cells of
/// a floor are left out when a piece above covers them; the top of every column is a roof.
std::vector<PieceCell> BuildingCells(const BuildingPlan& plan);

/// What holds the building up: every cell of its solid, in its root's space (ground at y = 0);
/// a cell with a piece names the piece's index in BuildingCells, the hidden inner cells are fill.
std::vector<SupportNode> BuildingSupportNodes(const BuildingPlan& plan, float pieceSize, float floorHeight);

/// One building: root at its lot with Destruction (health from the data, break sounds and break
/// dust), and one child per piece. Returns the root.
SceneObject& BuildBuilding(Engine& engine, const CityLayout& city, const BuildingPlan& plan, int index,
                           SceneObject* parent, const CityStyle& style = ToonStyle());
/// The level's whole building set under one root, inactive: the template SpawnBuildings copies.
SceneObject& BuildBuildingSet(Engine& engine, const LevelSet& set, const LevelPlan& level,
                              const CityStyle& style = ToonStyle());

/// Ground collider and the drawn floor, parks and trees, under parent. Lots that hold a building
/// of the level are paved; the other lots are lawns with a few trees.
void BuildCityFloor(Engine& engine, const CityLayout& city, const LevelPlan& level, SceneObject& parent,
                    const CityStyle& style = ToonStyle());

/// A car (root carries the rigid body, collider, CarHealth and the body renderer; child "Fire").
SceneObject& BuildCar(Engine& engine, int paint, SceneObject* parent, const CityStyle& style = ToonStyle());
/// Parked cars along the kerbs and cars driving loops on the roads; returns the cars.
std::vector<Handle<SceneObject>> BuildTraffic(Engine& engine, const CityLayout& city, SceneObject& parent,
                                              std::uint32_t seed, const CityStyle& style = ToonStyle());

/// Street lamps on the pavements (block corners and the middle of each side), each with its
/// pool of light on the road; nothing when the style has no lamps. Returns the lamps.
std::vector<Handle<SceneObject>> BuildStreetLamps(Engine& engine, const CityLayout& city, SceneObject& parent,
                                                  const CityStyle& style = ToonStyle());

/// Launch pads around the city's edge, each turned to face the centre.
std::vector<Handle<SceneObject>> BuildLaunchPads(Engine& engine, const CityLayout& city, SceneObject& parent,
                                                 const CityStyle& style = ToonStyle());

}  // namespace rubble
