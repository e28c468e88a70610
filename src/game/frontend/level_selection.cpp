/*
 * Runs the level list from the stored open-level number: start-up sets the locks and disables
 * next, a press picks a level, and next hands a scene to the loading screen. A press records
 * SelectedLevel even for a locked level, since the video offer and its reward read it later.
 * PlayerStore holds the real open-level number; OpenLevels is a copy refreshed at start-up and
 * after a reward.
 */
#include "game/frontend/level_selection.h"

#include "game/core/player_store.h"
#include "game/frontend/loading_screen.h"
#include "game/frontend/mode_selection.h"
#include "game/services/mob_ads_network.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/input/device.h"

namespace rubble {
namespace {

SceneObject* ChildOf(const Handle<Button>& b, std::size_t i) {
  const Button* button = b.Get();
  return button ? button->Object().Child(i) : nullptr;
}

}  // namespace

void LevelSelection::OnStart() { StartRoutine(StartRoutine_()); }

Routine LevelSelection::StartRoutine_() {
  SetNextUsable(false);
  OpenLevels = PlayerStore::GetOpenLevelNumber();
  LockLevels();
  SetSettings();
  if (ScrollView* s = scrollRect.Get()) s->SetEnabled(false);
  // The list can't scroll while the intro plays; handles are resolved again after the wait instead
  // of holding pointers across it.
  co_await WaitSeconds(kIntroSeconds);
  if (ScrollView* s = scrollRect.Get()) s->SetEnabled(true);
  if (Animator* a = animator.Get()) a->SetEnabled(false);
  // A stored sound of 2 gives volume 1, and 1 gives 0; SetSettings has already replaced a stored
  // 0, which would give -1.
  const float volume = PlayerStore::GetSound() - 1.0f;
  if (SoundSource* s = normalButtonSound.Get()) s->volume = volume;
  if (SoundSource* s = LevelSelectSound.Get()) s->volume = volume;
}

void LevelSelection::SetNextUsable(bool on) {
  Button* next = nextButton.Get();
  if (!next) return;
  next->SetInteractable(on);
  if (Animator* a = next->Object().GetComponent<Animator>()) a->SetEnabled(on);
}

void LevelSelection::LockLevels() {
  // Index i is level i + 1: with OpenLevels at 3 the loop starts at index 3, so levels 4 to 10
  // show their locks.
  for (int i = OpenLevels; i < kLevels && i < static_cast<int>(Levels.size()); ++i)
    if (SceneObject* lock = ChildOf(Levels[static_cast<std::size_t>(i)], 1)) lock->SetActive(true);
}

void LevelSelection::SetSettings() {
  if (PlayerStore::GetSound() == 0.0f) {
    PlayerStore::SetSound(PlayerStore::kOn);
    return;
  }
  if (PlayerStore::GetSound() != PlayerStore::kOn) AudioListener::SetPause(true);
}

void LevelSelection::LevelSelected(int i) {
  SelectedLevel = i;
  if (PlayerStore::GetVibration() == PlayerStore::kOn) Device::Vibrate();
  // Level 1 stays playable even when the open level is 0; a locked level leaves the stored current
  // level as it was.
  if (i <= OpenLevels || i == 1) {
    PlayerStore::SetCurrentLevelNumber(i);
    if (SoundSource* s = LevelSelectSound.Get()) s->Play();
    SetNextUsable(true);
  } else {
    SetNextUsable(false);
  }
}

void LevelSelection::OfferVideo() {
  if (SelectedLevel > OpenLevels && SelectedLevel > 1)
    if (SceneObject* w = WatchAd.Get()) w->SetActive(true);
}

void LevelSelection::CloseOffer() {
  if (SoundSource* s = normalButtonSound.Get()) s->Play();
  if (SceneObject* w = WatchAd.Get()) w->SetActive(false);
  if (SceneObject* n = NoInternet.Get()) n->SetActive(false);
}

void LevelSelection::ShowRewardedAd() {
  if (!Device::IsReachable()) {
    if (SceneObject* n = NoInternet.Get()) n->SetActive(true);
    return;
  }
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.Get()) {
    ads->ShowRewardedAd(MobAdsNetwork::Callback(*this, &LevelSelection::VideoRewardGiven),
                        MobAdsNetwork::Callback(*this, &LevelSelection::RewardVideoFailed));
  } else {
    RewardVideoFailed();  // no facade (a scene started on its own): no video can be shown
  }
}

void LevelSelection::VideoRewardGiven() { StartRoutine(RewardRoutine()); }

Routine LevelSelection::RewardRoutine() {
  co_await EndOfFrame();
  if (SceneObject* w = WatchAd.Get()) w->SetActive(false);
  // Only the level right after the open one is unlocked: with 4 open, a reward for level 5 stores
  // 5, while one for level 7 stores nothing.
  if (PlayerStore::GetOpenLevelNumber() + 1 == SelectedLevel) {
    PlayerStore::SetOpenLevelNumber(SelectedLevel);
    const std::size_t at = static_cast<std::size_t>(SelectedLevel - 1);
    if (at < Levels.size())
      for (std::size_t c : {std::size_t{2}, std::size_t{3}})
        if (SceneObject* o = ChildOf(Levels[at], c)) o->SetActive(false);
  }
  OpenLevels = PlayerStore::GetOpenLevelNumber();
  LockLevels();
}

void LevelSelection::RewardVideoFailed() {
  if (SceneObject* n = NoInternet.Get()) n->SetActive(true);
}

void LevelSelection::BackBtn() { Engine::Current().Scenes().Load("ModeSelection"); }

void LevelSelection::NextBtn() {
  Button* next = nextButton.Get();
  if (next && !next->Interactable()) return;
  if (LoadingScreen* l = loadingScreen.Get()) {
    // Set before activation, because the loading screen's OnStart reads sceneToLoad; if the mode
    // has no scene, the screen keeps its own.
    if (const char* city = ModeSelection::SceneOf(PlayerStore::GetMode())) l->sceneToLoad = city;
    l->Object().SetActive(true);
  }
}

}  // namespace rubble
