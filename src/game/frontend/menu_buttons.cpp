/*
 * Turns menu presses into panel switches, stored settings and scene changes. The sound, music and
 * vibration values live in PlayerStore; SetSettings applies them at start, and the Change methods
 * flip one value together with its pictures and its effect. Scenes are entered by activating a
 * loading screen object, which does the loading itself. The back key is polled every frame and
 * gives way to whatever panel is open.
 */
#include "game/frontend/menu_buttons.h"

#include "game/core/bgm_loop.h"
#include "game/core/player_store.h"
#include "game/services/analytics.h"
#include "game/services/mob_ads_network.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/input/device.h"
#include "platform/services/rate_prompt.h"
#include "platform/input/input.h"
#include "platform/store/settings_store.h"

namespace rubble {
namespace {

// Looks at the whole hierarchy, so a panel that is active under a hidden parent does not count as
// shown. An empty handle counts as hidden.
bool Shown(const Handle<SceneObject>& o) {
  const SceneObject* s = o.Get();
  return s && s->ActiveInHierarchy();
}

void SetShown(const Handle<SceneObject>& o, bool on) {
  if (SceneObject* s = o.Get()) s->SetActive(on);
}

void Flush() {
  if (SettingsStore::HasCurrent()) SettingsStore::Current().Flush();
}

// Null when no music object exists; callers check it and still store the setting.
BGMLoop* Music() { return BGMLoop::BGM.Get(); }

}  // namespace

void MenuButtons::OnStart() {
  Device::SetKeepScreenAwake(true);
  PlayerStore::SetPolicy(1);
  Flush();
  SetShown(PrivPolicy, false);
  SetSettings();
  Analytics::initialize(1);
  // Decided once here; Sandbox asks again when pressed.
  SetShown(sandboxButton, Engine::Current().Scenes().Has(kSandboxScene));
}

// An open panel swallows the key without being closed by it, and that includes the exit dialog
// itself.
void MenuButtons::OnFrame() {
  if (!Input::BackKeyDown()) return;
  if (Shown(PrivPolicy) || Shown(SettingsPanel) || Shown(ExitPanel) || Shown(policyPanel)) return;
  for (const auto& p : otherPanels)
    if (Shown(p)) return;
  SetShown(ExitPanel, true);
}

void MenuButtons::Click() {
  if (SoundSource* s = NormalSounds.Get()) s->Play();
}

// Each setting has three cases: 0 is treated as not chosen yet and becomes on, kOn is on, and
// anything else is off. In the 0 case the pictures stay as the scene left them; otherwise both are
// hidden and the matching one is shown.
void MenuButtons::SetSettings() {
  BGMLoop* bgm = Music();
  if (PlayerStore::GetMusic() == 0.0f) {
    if (bgm) bgm->musicOn();
    PlayerStore::SetMusic(PlayerStore::kOn);
  } else {
    SetShown(musicOn, false);
    SetShown(musicOff, false);
    if (PlayerStore::GetMusic() == PlayerStore::kOn) {
      if (bgm) bgm->musicOn();
      SetShown(musicOn, true);
    } else {
      if (bgm) bgm->musicOff();
      SetShown(musicOff, true);
    }
  }
  if (PlayerStore::GetSound() == 0.0f) {
    PlayerStore::SetSound(PlayerStore::kOn);
  } else {
    SetShown(soundOn, false);
    SetShown(soundOff, false);
    if (PlayerStore::GetSound() == PlayerStore::kOn) {
      SetShown(soundOn, true);
      // The switch works on the listener rather than on single sources, so the menu's sources need
      // no volume change.
      AudioListener::SetPause(false);
    } else {
      SetShown(soundOff, true);
      AudioListener::SetPause(true);
    }
  }
  if (PlayerStore::GetVibration() == 0.0f) {
    PlayerStore::SetVibration(PlayerStore::kOn);
    // Vibration comes last, so this return skips nothing else. A setting added below it would be
    // missed on the first run.
    return;
  }
  SetShown(vibOn, false);
  SetShown(vibOff, false);
  SetShown(PlayerStore::GetVibration() == PlayerStore::kOn ? vibOn : vibOff, true);
}

// Switching off makes no click. Switching on clicks last, after the listener is released, so that
// the player hears the sound come back.
void MenuButtons::ChangeSound() {
  SetShown(soundOn, false);
  SetShown(soundOff, false);
  if (PlayerStore::GetSound() == PlayerStore::kOn) {
    PlayerStore::SetSound(PlayerStore::kOff);
    AudioListener::SetPause(true);
    SetShown(soundOff, true);
  } else {
    SetShown(soundOn, true);
    PlayerStore::SetSound(PlayerStore::kOn);
    AudioListener::SetPause(false);
    Click();
  }
}

// Tests for "not on", so a stored 0 is switched on just like a stored off. The click plays in both
// directions, since it belongs to the sound setting.
void MenuButtons::ChangeMusic() {
  SetShown(musicOn, false);
  SetShown(musicOff, false);
  Click();
  BGMLoop* bgm = Music();
  if (PlayerStore::GetMusic() != PlayerStore::kOn) {
    PlayerStore::SetMusic(PlayerStore::kOn);
    if (bgm) bgm->musicOn();
    SetShown(musicOn, true);
  } else {
    SetShown(musicOff, true);
    PlayerStore::SetMusic(PlayerStore::kOff);
    if (bgm) bgm->musicOff();
  }
}

// Switching on gives a short buzz as a sample of the setting; switching off stays still.
void MenuButtons::ChangeVib() {
  if (PlayerStore::GetVibration() == PlayerStore::kOn) {
    SetShown(vibOff, true);
    SetShown(vibOn, false);
    PlayerStore::SetVibration(PlayerStore::kOff);
  } else {
    Device::Vibrate();
    PlayerStore::SetVibration(PlayerStore::kOn);
    SetShown(vibOff, false);
    SetShown(vibOn, true);
  }
}

// playBtn is the sound of the button, not the button. Activating loadScreen is what starts the
// scene change.
void MenuButtons::Play() {
  if (SoundSource* s = playBtn.Get()) s->Play();
  SetShown(loadScreen, true);
  Analytics::LogEvent("MainMenu", "Play_Button_Clicked", 1);
}

void MenuButtons::showSettings() {
  Click();
  SetShown(SettingsPanel, true);
}

void MenuButtons::closeSettings() {
  Click();
  SetShown(SettingsPanel, false);
}

void MenuButtons::privClicked() {
  Click();
  SetShown(PrivPolicy, true);
}

void MenuButtons::PrivAccepted() {
  Click();
  PlayerStore::SetPolicy(1);
  Flush();
  SetShown(PrivPolicy, false);
  StartRoutine(ShowBannerLater());
}

// The ad network is looked up after the wait, not before, because it may have come or gone in that
// second.
Routine MenuButtons::ShowBannerLater() {
  co_await WaitSeconds(1);
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.Get()) ads->ShowBanner();
}

// The loading screen follows a second later from a routine, so this call returns before anything
// is shown.
void MenuButtons::PlaneSelection() {
  Click();
  StartRoutine(ShowPlaneLoadingLater());
}

Routine MenuButtons::ShowPlaneLoadingLater() {
  co_await WaitSeconds(1);
  SetShown(planeLoadingScreen, true);
}

void MenuButtons::Rate() {
  Click();
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.Get()) ads->RateUs();
  Analytics::LogEvent("MainMenu", "RateUs", 1);
  // The rating stand-in asks in the game, as the store page would.
  if (RatePrompt* r = RatePrompt::Current()) r->ShowOnRequest();
}

// The in-game text opens along with the browser page and holds back the exit dialog until
// ClosePolicy hides it.
void MenuButtons::VisitWeb() {
  Click();
  Device::OpenAddress(privacyPolicyUrl);
  SetShown(policyPanel, true);
}

void MenuButtons::ClosePolicy() {
  Click();
  SetShown(policyPanel, false);
}

void MenuButtons::ExitDialog() {
  Click();
  SetShown(ExitPanel, true);
}

void MenuButtons::dontExit() {
  Click();
  SetShown(ExitPanel, false);
}

void MenuButtons::Exit() {
  Click();
  Device::Quit();
}

void MenuButtons::Sandbox() {
  Click();
  // Checked at press time: the playground may be registered after the menu was built.
  if (!Engine::Current().Scenes().Has(kSandboxScene)) {
    // The scene is not registered, so the button is withdrawn instead of opening a loading screen
    // with no such target.
    SetShown(sandboxButton, false);
    return;
  }
  SetShown(sandboxLoadScreen, true);
}

}  // namespace rubble
