#pragma once
// Builds the gameplay scene's session objects and screen: the level controller, building
// counter, countdown, sound controller, coin counter, attack bar with lock buttons, purchase
// pop-ups and the end-of-level panels. City scene builders call this and add their city.
#include <string>
#include <vector>

#include "platform/core/handle.h"

namespace rubble {

class Engine;
class SceneObject;
struct AttackType;
struct Canvas;
struct GamePlayManager;
struct GamePlayReferences;
struct Image;
struct LockAttacks;
struct ManageCoins;
struct SoundController;
struct SpawnBuildings;
struct Text;
struct Timer;

struct HudOptions {
  /// Label per attack button (the attack index is the position here).
  std::vector<std::string> attackNames{"Aircraft", "Missile", "Rockets", "Meteors", "Spaceship", "Helicopter", "Lightning", "Tank"};
  /// Per lock index: the attack button it covers; its price is attackPrices at the same index.
  std::vector<int> lockCovers{1, 2, 3, 4, 5, 6, 7};
  /// Empty: the prices of data/game/gameplay.json.
  std::vector<int> attackPrices;
  /// Launcher per attack index (the city's); missing ones get an empty placeholder.
  std::vector<Handle<SceneObject>> launchers;

  /// Template of the level's building set (kept inactive) and where it is placed.
  Handle<SceneObject> buildingSet;
  Handle<SceneObject> spawnPoint;
  float totallBuildings = 0;

  /// Countdown start in seconds; below 0: the level's value from data/game/gameplay.json.
  float countdownSeconds = -1;
  /// Start the countdown with the level.
  bool startCountdown = true;
};

/// What the builder made, for the caller and for tests.
struct GameplayHud {
  Handle<SceneObject> session;  ///< "Gameplay": the session components
  Handle<SceneObject> canvas;   ///< "Canvas"
  Handle<GamePlayManager> manager;
  Handle<GamePlayReferences> references;
  Handle<SpawnBuildings> spawnBuildings;
  Handle<Timer> timer;
  Handle<SoundController> sound;
  Handle<ManageCoins> coins;
  Handle<AttackType> attackType;
  Handle<LockAttacks> lockAttacks;
  Handle<Image> progressBar;
  Handle<Text> percText;
  Handle<Text> timeText;
  Handle<Text> coinsText;
  Handle<Text> rewardText;
  Handle<Text> purchaseText;
  Handle<Canvas> miniMap;
  std::vector<Handle<SceneObject>> attackButtons;
  std::vector<Handle<SceneObject>> lockButtons;
  std::vector<Handle<SceneObject>> attackControls;
  std::vector<Handle<SceneObject>> launchers;
  Handle<SceneObject> levelComplete, lastLevelComplete, levelFailed, timeUp;
  Handle<SceneObject> purchasePopUp, congratsPopUp, notEnoughCoins;
  Handle<SceneObject> okButton;
};

GameplayHud BuildGameplayHud(Engine& engine, const HudOptions& options);

/// Registers the HUD's own helper components for automation.
void RegisterGameplayHudTypes();

}  // namespace rubble
