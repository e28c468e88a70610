#pragma once
// The environment screen "ModeSelection": the three cities, locked until progress opens them,
// next (through a loading screen to the chosen city) and back to the main menu.
namespace rubble {

class Engine;
class SceneManager;

inline constexpr const char* kModeSelectionScene = "ModeSelection";

void BuildModeSelection(Engine& engine);
void RegisterModeSelectionScene(SceneManager& scenes);

}  // namespace rubble
