#pragma once
// Loading screens: every scene change the player causes goes through one. Shown (its object
// activated), the screen starts loading its target scene in the background with activation held
// back, fills its bar over timeToLoad seconds of game time, optionally ends with an interstitial
// and then lets the new scene replace the current one. LoadingScene is the simpler picture
// switch of a scene that starts with a loading picture.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/scene_manager.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace rubble {

struct LoadingScreen : ComponentOf<LoadingScreen> {
  /// Scene shown when the target is unknown, so the player is never left on the screen.
  static constexpr const char* kFallbackScene = "MainMenu";

  std::shared_ptr<SceneLoad> loadingOperation;
  bool showAd = false;      ///< end with an interstitial (cleared at start when offline)
  float timeToLoad = 4.0f;  ///< seconds of game time the screen stays up and the bar takes to fill
  std::string sceneToLoad;
  Handle<SceneObject> loadingAd;  ///< picture used when an ad follows
  Handle<SceneObject> loading;    ///< plain picture
  Handle<Image> barToFill;
  float time = 0.0f;  ///< seconds since the screen started

  void OnStart() override;
  void OnFrame() override;
  Routine loadScene();
};

struct LoadingScene : ComponentOf<LoadingScene> {
  Handle<SceneObject> loading;
  Handle<SceneObject> loadingAd;

  void OnStart() override;
};

}  // namespace rubble
