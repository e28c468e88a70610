#pragma once
// The gameplay scene's buttons: pause and resume, back to the menu, restart, next level, the
// rate panel and the offer on the level-complete panel to double the reward with a rewarded
// video. Works on the panels held by GamePlayReferences and leaves the level through their
// loading screens.
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace rubble {

struct GamePlayBtns : ComponentOf<GamePlayBtns> {
  /// Whether the weapon cursor shows over the city; outlives scenes.
  static inline bool showWeaponCursor = true;
  /// Coins the doubled reward adds on top of the win reward.
  static constexpr int kDoubleReward = 5000;

  /// The double-reward button that opened the offer; hidden once the reward is given.
  Handle<SceneObject> rewardButton;
  /// Asks to rate the game; shown when the rate prompt's conditions hold during a level.
  Handle<SceneObject> ratePanel;
  /// Level whose reward has been doubled (0: none yet); a second reward for it pays nothing.
  int rewardedLevel = 0;

  void OnStart() override;
  void OnDestroy() override;
  /// The back key pauses (or resumes a paused level).
  void OnFrame() override;

  void Pause();
  void Resume();
  void Menu();
  void Restart();
  void NextLevel();
  void SkipButton();
  void RateUs();
  void RateLater();
  /// Opens the double-reward offer; rewardBtn is the pressed button.
  void WatchAdConfirm(SceneObject* rewardBtn);
  void ShowRewardedAd();
  void NoInternetOk();
  void VideoRewardGiven();
  void RewardVideoFailed();
  void GiveReward();

  /// A panel that ends or interrupts play (result, offer, loading) is shown: pausing makes no sense.
  bool ResultPanelShown() const;

 private:
  Routine ShowInterstitialNextFrame();
  Routine RewardRoutine();
  void ShowRatePanel();
  void Leave(const Handle<SceneObject>& loadScreen);
  std::uint64_t rateToken = 0;
};

}  // namespace rubble
