#pragma once
// The level controller of a gameplay scene: starts the level and runs the level-complete and
// level-failed sequences.
#include "platform/core/component.h"

namespace rubble {

struct GamePlayManager : ComponentOf<GamePlayManager> {
  static inline Handle<GamePlayManager> instance;

  /// Level being played (1-based), read from the store when the component is created.
  int currentLevel = 0;
  /// Set by the level-complete sequence; a level-failed routine then ends without effect.
  bool levelCompleted = false;
  /// Stars the win earned (1 to 3), 0 before a win.
  int stars = 0;

  /// Coins the win pays, written straight to the balance.
  static constexpr int kWinReward = 5000;

  void OnCreate() override;
  void OnStart() override;

  /// Stops the world, pays the win, opens the next level and shows the level-complete panel.
  void LevelComplete();
  /// Credits the base win reward and shows it on the panel.
  void GiveReward();
  /// Starts the level-failed routine (waits 2 s of real time first).
  void LevelFailed();

 private:
  Routine LevelFailedRoutine();
};

}  // namespace rubble
