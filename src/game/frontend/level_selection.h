#pragma once
// The level list: ten level buttons (child 1 of each is its lock picture, children 2 and 3 the
// pictures of the video offer that opens it), locks from the open level, a rewarded video that
// opens the next locked level, and next (through its loading screen) and back.
#include <vector>

#include "platform/audio/sound_source.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"

namespace rubble {

struct LoadingScreen;

struct LevelSelection : ComponentOf<LevelSelection> {
  /// Last level number pressed (1-based); outlives scenes.
  static inline int SelectedLevel = 0;
  static constexpr int kLevels = 10;
  /// Seconds of game time the intro animation plays before the list scrolls.
  static constexpr double kIntroSeconds = 3.0;

  std::vector<Handle<Button>> Levels;
  Handle<ScrollView> scrollRect;
  Handle<Animator> animator;
  Handle<LoadingScreen> loadingScreen;
  Handle<SceneObject> NoInternet;
  Handle<SceneObject> WatchAd;
  Handle<Button> nextButton;
  Handle<SoundSource> LevelSelectSound;
  Handle<SoundSource> normalButtonSound;
  int OpenLevels = 0;

  void OnStart() override;

  void LevelSelected(int i);
  void ShowRewardedAd();
  void VideoRewardGiven();
  void RewardVideoFailed();
  void BackBtn();
  void LockLevels();
  void SetSettings();
  /// The next button: the chosen level in the city of the stored environment.
  void NextBtn();
  /// A locked level's offer: shows the video panel for the level just pressed.
  void OfferVideo();
  void CloseOffer();

 private:
  Routine StartRoutine_();
  Routine RewardRoutine();
  void SetNextUsable(bool on);
};

}  // namespace rubble
