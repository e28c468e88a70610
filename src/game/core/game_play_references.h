#pragma once
// The gameplay scene's panels, loading screens and texts, reachable from anywhere.
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace rubble {

struct GamePlayReferences : ComponentOf<GamePlayReferences> {
  static inline Handle<GamePlayReferences> Instance;

  Handle<Canvas> miniMap;                 ///< switched off when the level fails
  Handle<SceneObject> levelComplete;      ///< panel for a won level up to 9
  Handle<SceneObject> lastLevelComplete;  ///< panel for a won level 10 or higher
  Handle<SceneObject> levelFailed;
  Handle<SceneObject> pausePanel;
  Handle<SceneObject> watchAd;
  Handle<SceneObject> noInternet;
  Handle<SceneObject> menuLoadScreen;
  Handle<SceneObject> restartLoadScreen;
  Handle<SceneObject> NextLevelLoadScreen;
  Handle<Text> totallRewardText;          ///< coins won, on the level-complete panel
  Handle<SceneObject> okButton;           ///< hidden for the first 3 s of the level

  /// Seconds of game time the okButton stays hidden.
  static constexpr double kOkButtonDelay = 3.0;

  void OnCreate() override;
  void OnStart() override;

 private:
  Routine ShowOkButtonLater();
};

}  // namespace rubble
