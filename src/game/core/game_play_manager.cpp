/*
 * Runs a level from its start to a win or a loss. OnCreate fixes the level number that the
 * rewards, records and panels use later, and OnStart prepares the device and input. LevelComplete
 * does all its work in one call, while LevelFailed starts a delayed routine that gives way if
 * levelCompleted has been set in the meantime. Results go to PlayerStore, and the panels come from
 * GamePlayReferences.
 */
#include "game/core/game_play_manager.h"

#include <string>

#include "game/core/game_play_btns.h"
#include "game/core/game_play_references.h"
#include "game/core/manage_coins.h"
#include "game/core/player_store.h"
#include "game/core/sound_controller.h"
#include "game/core/star_rating.h"
#include "game/core/timer.h"
#include "game/services/analytics.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/device.h"
#include "platform/input/input.h"
#include "platform/services/rate_prompt.h"

namespace rubble {
namespace {

void VibrateIfOn() {
  if (PlayerStore::GetVibration() == 2.0f) Device::Vibrate();
}

void MusicOff() {
  if (SoundController* s = SoundController::instance.Get()) s->GamePlayMusicOff();
}

// The countdown the level started from (the scene's own timer), 0 when it has none.
float LevelSeconds() {
  // Inactive timers are searched too, and the first with a positive start value is used.
  for (const Timer* t : Engine::Current().FindAll<Timer>(Inactive::Include))
    if (t->levelSeconds > 0) return t->levelSeconds;
  return 0;
}

}  // namespace

void GamePlayManager::OnCreate() {
  instance = this;
  currentLevel = PlayerStore::GetCurrentLevelNumber();
}

void GamePlayManager::OnStart() {
  Device::SetKeepScreenAwake(true);
  if (RatePrompt* r = RatePrompt::Current()) r->IncrementEventCount();
  Analytics::LogLevelStart(PlayerStore::GetMode());
  GamePlayBtns::showWeaponCursor = true;
  Input::SetMultiTouchEnabled(true);
}

void GamePlayManager::LevelComplete() {
  // Set before anything else, because a waiting level-failed routine and GamePlayBtns::Pause both
  // test it.
  levelCompleted = true;
  GamePlayBtns::showWeaponCursor = false;
  Time::SetScale(0);
  GiveReward();
  // The level list shows the best win of each level of each city.
  const std::string city(Engine::Current().Scenes().ActiveName());
  // Records are kept per scene name and level, so level 3 of two cities has two separate results.
  PlayerStore::RecordTimeLeft(city, currentLevel, Timer::timeRemaining);
  stars = StarRating::Shared().StarsFor(Timer::timeRemaining, LevelSeconds());
  PlayerStore::RecordStars(city, currentLevel, stars);
  MusicOff();
  AudioListener::SetPause(true);
  VibrateIfOn();
  AudioListener::SetPause(true);
  if (SoundController* s = SoundController::instance.Get()) s->PlayLevelCompleteSound();
  Timer::timerIsRunning = false;
  if (RatePrompt* r = RatePrompt::Current()) r->ShowIfConditionsMet();

  GamePlayReferences* refs = GamePlayReferences::Instance.Get();
  Handle<SceneObject> panel;
  if (currentLevel <= 9) {
    // Only a win on the newest open level opens another: with level 6 open, winning 3 changes
    // nothing and winning 6 opens 7. Level 9 opens 10, and from 10 on nothing more is opened.
    if (currentLevel == PlayerStore::GetOpenLevelNumber()) PlayerStore::SetOpenLevelNumber(PlayerStore::GetOpenLevelNumber() + 1);
    if (refs) panel = refs->levelComplete;
  } else if (refs) {
    panel = refs->lastLevelComplete;
  }
  if (SceneObject* p = panel.Get()) p->SetActive(true);

  Analytics::LogLevelComplete(PlayerStore::GetMode());
}

void GamePlayManager::GiveReward() {
  if (GamePlayReferences* refs = GamePlayReferences::Instance.Get())
    if (Text* t = refs->totallRewardText.Get()) t->text = std::to_string(kWinReward);
  PlayerStore::SetCoins(PlayerStore::GetCoins() + kWinReward);
  if (ManageCoins* coins = ManageCoins::instance.Get()) coins->ShowStoredBalance();
}

void GamePlayManager::LevelFailed() { StartRoutine(LevelFailedRoutine()); }

Routine GamePlayManager::LevelFailedRoutine() {
  // Real time, so the wait also ends while the game's time scale is 0.
  co_await WaitRealSeconds(2);
  // A win within those two seconds takes precedence, and no failure panel appears over it.
  if (levelCompleted) co_return;
  GamePlayReferences* refs = GamePlayReferences::Instance.Get();
  if (refs)
    if (Canvas* c = refs->miniMap.Get()) c->SetEnabled(false);
  Timer::timerIsRunning = false;
  MusicOff();
  AudioListener::SetPause(true);
  if (SoundController* s = SoundController::instance.Get()) s->PlayLevelFailSound();
  VibrateIfOn();
  refs = GamePlayReferences::Instance.Get();
  if (refs)
    if (SceneObject* p = refs->levelFailed.Get()) p->SetActive(true);
}

}  // namespace rubble
