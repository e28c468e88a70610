#pragma once
// The first scene (build index 0): the advertising facade with its consent component, which
// survives every later scene and moves the game on to "MainMenu", and the loading picture.
namespace rubble {

class Engine;
class SceneManager;

inline constexpr const char* kBootScene = "Boot";

void BuildBootScene(Engine& engine);
void RegisterBootScene(SceneManager& scenes);

}  // namespace rubble
