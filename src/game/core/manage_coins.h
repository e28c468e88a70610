#pragma once
// The coin counter of a scene: every change is stored at once and shown by a one-second
// counting animation on the coin label.
#include "platform/audio/sound_source.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/animator.h"
#include "platform/ui/text.h"

namespace rubble {

struct ManageCoins : ComponentOf<ManageCoins> {
  static inline Handle<ManageCoins> instance;

  Handle<Text> coinsText;  ///< the coin label; may be absent
  /// Divisor of the counting animation's progress (the count itself always runs 1 s).
  float duration = 1.0f;
  Handle<SceneObject> watchAd;
  Handle<SceneObject> noInternet;
  Handle<SoundSource> normalButtonSound;
  Handle<Animator> coinAnim;  ///< enabled only while a count runs

  void OnCreate() override;
  void OnStart() override;

  /// Adds amount coins (callers pass positive amounts).
  void Addcoins(int amount);
  /// Spends amount coins when the balance covers them; true when spent.
  bool Purchase(int amount);
  /// Counts the label from startValue toward endValue over 1 s of game time, then shows the
  /// stored balance.
  Routine SmoothChangeValue(int startValue, int endValue);
  /// Shows the stored balance now and ends every running count: for balances written straight
  /// to the store (the win reward and its doubling), which a count started earlier would
  /// otherwise hide, or hold for as long as the world is stopped.
  void ShowStoredBalance();

  // Coins for a rewarded video (manage_coins_video.cpp).
  /// Coins a watched video pays.
  static constexpr int kVideoReward = 2000;
  /// Shows the offer panel.
  void WatchAdConfirm();
  /// The offer's yes button.
  void showRewardedAd();
  void NoInternetOk();
  void rewardGiven();
  void rewardFailed();

 private:
  void Show(int value);
  int countGeneration = 0;  ///< counts started under an older generation have been ended
};

}  // namespace rubble
