#pragma once
// The main menu scene "MainMenu" (build index 1): Play, the machine picker, the playground,
// settings with the three switches, privacy notice, rate, exit dialog, the coin counter and the
// menu music.
namespace rubble {

class Engine;
class SceneManager;

inline constexpr const char* kMainMenuScene = "MainMenu";

void BuildMainMenu(Engine& engine);
void RegisterMainMenuScene(SceneManager& scenes);

}  // namespace rubble
