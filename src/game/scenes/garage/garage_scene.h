#pragma once
// The machine picker scene "Garage": the tank mode's machines (data/machines.json) in a row of
// bays behind doors, with their information, price, buy, video offer and play, reached from the
// main menu's machines button; play leads into the city of the stored environment.
namespace rubble {

class Engine;
class SceneManager;

inline constexpr const char* kGarageScene = "Garage";

void BuildGarage(Engine& engine);
void RegisterGarageScene(SceneManager& scenes);
void RegisterGarageTypes();

}  // namespace rubble
