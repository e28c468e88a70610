#pragma once
// The one builder of every city gameplay scene: given a style and the style's level file it
// builds the sky and sun, the city of the current level (floor, buildings, traffic, props,
// launch pads), the free camera, every attack, the gameplay screen and the touch surface.
#include <filesystem>

namespace rubble {

class Engine;
class SceneManager;
struct CityStyle;

/// Builds the city of the current level in this style now (what loading its scene does).
void BuildCity(Engine& engine, const CityStyle& style);

/// When on, every city built afterwards plays its level by itself (CityDemo) and writes
/// screenshots before the first tap and after the level is won into outDir.
void SetCityDemo(bool on, std::filesystem::path outDir = ".");

/// Registers the city scenes, in build order: "ToonEnv", "RobotEnv", "RealEnv".
void RegisterCityScenes(SceneManager& scenes);

/// Registers the cities' own components (traffic, collapse, demo, ...) for automation.
void RegisterCityTypes();

}  // namespace rubble
