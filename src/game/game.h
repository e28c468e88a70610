#pragma once
// Entry points the executable uses to put the game into an engine.
#include <string>
#include <vector>

namespace rubble {

class Engine;

struct GameOptions {
  std::string dataDir;  ///< settings store, analytics log; empty: the user's data folder
  bool headless = false;
  bool demo = false;    ///< play a level by itself (scripted taps)
  std::string outDir = ".";  ///< where the demo writes its screenshots
  std::vector<std::string> imports;  ///< model files the Sandbox stands up when it opens
};

/// Registers component types for automation.
void RegisterGameTypes();
/// Registers every scene in build order and adds the game's systems.
void InstallGame(Engine& engine, const GameOptions& options);

}  // namespace rubble
