/*
 * Handles the button presses of a running level and the offer to double the win reward. Stopping
 * and continuing play means changing several shared states together: the time scale, the static
 * countdown flag in Timer, the music and the audio listener's pause. Menu, Restart and NextLevel
 * all go through Leave, which shows a loading screen. The offer runs from WatchAdConfirm to
 * ShowRewardedAd and ends in VideoRewardGiven or RewardVideoFailed. Panels and services are looked
 * up at each use, and a missing one is skipped.
 */
#include "game/core/game_play_btns.h"

#include "game/core/game_play_manager.h"
#include "game/core/game_play_references.h"
#include "game/core/manage_coins.h"
#include "game/core/player_store.h"
#include "game/core/sound_controller.h"
#include "game/core/timer.h"
#include "game/services/analytics.h"
#include "game/services/mob_ads_network.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/time.h"
#include "platform/input/device.h"
#include "platform/input/input.h"
#include "platform/services/rate_prompt.h"

namespace rubble {
namespace {

void ButtonSound() {
  if (SoundController* s = SoundController::instance.Get()) s->PlayNormalButtonSound();
}

// Checks the whole hierarchy, so an active panel under a hidden parent counts as not shown.
bool Shown(const Handle<SceneObject>& o) {
  const SceneObject* s = o.Get();
  return s && s->ActiveInHierarchy();
}

void SetShown(const Handle<SceneObject>& o, bool on) {
  if (SceneObject* s = o.Get()) s->SetActive(on);
}

}  // namespace

void GamePlayBtns::OnStart() {
  if (RatePrompt* r = RatePrompt::Current()) {
    // The callback holds a handle instead of a bare this, so a call that arrives after this
    // component is gone finds nothing and does no harm.
    const Handle<GamePlayBtns> self(this);
    rateToken = r->onShow.Add([self] {
      if (GamePlayBtns* b = self.Get()) b->ShowRatePanel();
    });
  }
}

void GamePlayBtns::OnDestroy() {
  // Token 0 means that OnStart found no prompt and nothing was registered.
  if (rateToken != 0)
    if (RatePrompt* r = RatePrompt::Current()) r->onShow.Remove(rateToken);
}

// Over a result panel the key still reaches Pause, which then returns without effect.
void GamePlayBtns::OnFrame() {
  if (!Input::BackKeyDown()) return;
  const GamePlayReferences* refs = GamePlayReferences::Instance.Get();
  if (refs && Shown(refs->pausePanel)) Resume();
  else Pause();
}

bool GamePlayBtns::ResultPanelShown() const {
  const GamePlayReferences* refs = GamePlayReferences::Instance.Get();
  // A won level counts even when no panel could be shown, so this test comes before the one for
  // missing references.
  if (const GamePlayManager* m = GamePlayManager::instance.Get(); m && m->levelCompleted) return true;
  if (!refs) return false;
  // The pause panel is not in this list; Pause tests it separately, and OnFrame uses it to choose
  // between Pause and Resume.
  for (const Handle<SceneObject>* p : {&refs->levelComplete, &refs->lastLevelComplete, &refs->levelFailed, &refs->watchAd,
                                      &refs->noInternet, &refs->menuLoadScreen, &refs->restartLoadScreen,
                                      &refs->NextLevelLoadScreen}) {
    if (Shown(*p)) return true;
  }
  return Shown(ratePanel);
}

void GamePlayBtns::Pause() {
  // Over a result panel the world is already stopped and the panel's own buttons lead on;
  // pausing there would let Resume restart a finished level.
  if (ResultPanelShown()) return;
  GamePlayReferences* refs = GamePlayReferences::Instance.Get();
  if (refs && Shown(refs->pausePanel)) return;
  Time::SetScale(0);
  StartRoutine(ShowInterstitialNextFrame());
  if (refs) SetShown(refs->pausePanel, true);
  Timer::timerIsRunning = false;
  if (SoundController* s = SoundController::instance.Get()) s->GamePlayMusicOff();
  ButtonSound();
  AudioListener::SetPause(true);
  showWeaponCursor = false;
}

Routine GamePlayBtns::ShowInterstitialNextFrame() {
  // Waits in real time because Pause has just set the game's time scale to 0.
  co_await WaitRealSeconds(0);
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.Get()) ads->ShowPlacementInterstitial();
}

void GamePlayBtns::Resume() {
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.Get()) {
    ads->ShowBanner();
    ads->HideCustomBanner();
  }
  if (GamePlayReferences* refs = GamePlayReferences::Instance.Get()) SetShown(refs->pausePanel, false);
  Time::SetScale(1);
  // A countdown that already ran out stays stopped: running it again at zero would start the
  // level-failed sequence a second time.
  Timer::timerIsRunning = Timer::timeRemaining > 0;
  // A player who switched the sound off keeps the listener paused after resuming.
  if (PlayerStore::GetSound() == PlayerStore::kOn) AudioListener::SetPause(false);
  ButtonSound();
  if (SoundController* s = SoundController::instance.Get()) s->GamePlayMusicOn();
  showWeaponCursor = true;
}

// Time runs again before the loading screen appears, because Pause or a won level may have left
// the scale at 0, where anything waiting in game time would stand still.
void GamePlayBtns::Leave(const Handle<SceneObject>& loadScreen) {
  Time::SetScale(1);
  ButtonSound();
  SetShown(loadScreen, true);
}

void GamePlayBtns::Menu() {
  if (GamePlayReferences* refs = GamePlayReferences::Instance.Get()) Leave(refs->menuLoadScreen);
}

void GamePlayBtns::Restart() {
  if (GamePlayReferences* refs = GamePlayReferences::Instance.Get()) Leave(refs->restartLoadScreen);
}

void GamePlayBtns::NextLevel() {
  GamePlayReferences* refs = GamePlayReferences::Instance.Get();
  if (!refs) return;
  // A second press while the screen loads would skip a level.
  if (Shown(refs->NextLevelLoadScreen)) return;
  Leave(refs->NextLevelLoadScreen);
  // GamePlayManager reads this number when it is created, so it has to be stored before the next
  // level's scene comes up. From level 3 it stores 4.
  PlayerStore::SetCurrentLevelNumber(PlayerStore::GetCurrentLevelNumber() + 1);
}

void GamePlayBtns::SkipButton() { ButtonSound(); }

void GamePlayBtns::ShowRatePanel() { SetShown(ratePanel, true); }

void GamePlayBtns::RateUs() {
  ButtonSound();
  PlayerStore::SetRateUs(1);
  SetShown(ratePanel, false);
  // Only a prompt that is showing gets an answer; the panel itself is hidden either way.
  if (RatePrompt* r = RatePrompt::Current(); r && r->IsShowing()) r->Answer(RateAnswer::Rate);
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.Get()) ads->RateUs();
}

void GamePlayBtns::RateLater() {
  ButtonSound();
  Timer::timerIsRunning = false;
  SetShown(ratePanel, false);
  if (RatePrompt* r = RatePrompt::Current(); r && r->IsShowing()) r->Answer(RateAnswer::Later);
}

// Keeps the pressed button so that GiveReward can hide it, and stops the world while the offer is
// open.
void GamePlayBtns::WatchAdConfirm(SceneObject* rewardBtn) {
  rewardButton = rewardBtn;
  if (GamePlayReferences* refs = GamePlayReferences::Instance.Get()) SetShown(refs->watchAd, true);
  if (SoundController* s = SoundController::instance.Get()) s->GamePlayMusicOff();
  AudioListener::SetPause(true);
  ButtonSound();
  Time::SetScale(0);
}

void GamePlayBtns::ShowRewardedAd() {
  // Without a connection no video is requested and no failure event is logged; the player only
  // sees the noInternet panel.
  if (!Device::IsReachable()) {
    if (GamePlayReferences* refs = GamePlayReferences::Instance.Get()) SetShown(refs->noInternet, true);
    return;
  }
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.Get()) {
    ads->ShowRewardedAd(MobAdsNetwork::Callback(*this, &GamePlayBtns::VideoRewardGiven),
                        MobAdsNetwork::Callback(*this, &GamePlayBtns::RewardVideoFailed));
  } else {
    // Without the facade (a scene started on its own) no video can be shown.
    RewardVideoFailed();
  }
}

// The payment is put off to the end of the frame by the routine instead of running inside the ad
// callback.
void GamePlayBtns::VideoRewardGiven() { StartRoutine(RewardRoutine()); }

Routine GamePlayBtns::RewardRoutine() {
  co_await EndOfFrame();
  GiveReward();
  if (GamePlayReferences* refs = GamePlayReferences::Instance.Get()) SetShown(refs->watchAd, false);
  Time::SetScale(1);
}

void GamePlayBtns::GiveReward() {
  const int level = GamePlayManager::instance ? GamePlayManager::instance->currentLevel : PlayerStore::GetCurrentLevelNumber();
  // The offer pays once per level: a late second success (a stand-in reporting twice, a
  // placement completing after a primary reward) must not pay again.
  if (rewardedLevel == level) return;
  rewardedLevel = level;
  // The shown total is the win reward plus the doubling, 5000 + 5000. It is a fixed text, so it
  // must be changed together with kWinReward or kDoubleReward.
  if (GamePlayReferences* refs = GamePlayReferences::Instance.Get())
    if (Text* t = refs->totallRewardText.Get()) t->text = "10000";
  // Adds only the second half, since the win itself has already been credited: a balance of 1200
  // is 6200 after the win and 11200 after the video.
  PlayerStore::SetCoins(PlayerStore::GetCoins() + kDoubleReward);
  if (ManageCoins* coins = ManageCoins::instance.Get()) coins->ShowStoredBalance();
  SetShown(rewardButton, false);
  Analytics::rewardGivenToUser("GamePlay", "DoubleReward_Given", 1);
}

// Pays nothing and leaves the offer open underneath; NoInternetOk closes both panels.
void GamePlayBtns::RewardVideoFailed() {
  if (GamePlayReferences* refs = GamePlayReferences::Instance.Get()) SetShown(refs->noInternet, true);
  Analytics::LogEvent("GamePlay", "DoubleReward_Failed", 1);
}

void GamePlayBtns::NoInternetOk() {
  if (GamePlayReferences* refs = GamePlayReferences::Instance.Get()) {
    SetShown(refs->watchAd, false);
    SetShown(refs->noInternet, false);
  }
  ButtonSound();
  Time::SetScale(1);
}

}  // namespace rubble
