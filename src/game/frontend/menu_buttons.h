#pragma once
// The main menu's buttons and settings panel: Play, the sound, music and vibration switches
// with their pictures, the privacy notice, rate, the privacy web page, the machine picker, the
// playground, and the exit dialog (also on the back key).
#include <string>
#include <vector>

#include "platform/audio/sound_source.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace rubble {

struct MenuButtons : ComponentOf<MenuButtons> {
  /// Name of the playground scene; its button shows only while such a scene is registered.
  static constexpr const char* kSandboxScene = "Sandbox";

  Handle<SceneObject> PrivPolicy;
  Handle<SceneObject> ExitPanel;
  Handle<SceneObject> SettingsPanel;
  Handle<SceneObject> loadScreen;          ///< Play's loading screen
  Handle<SceneObject> planeLoadingScreen;  ///< shown 1 s after PlaneSelection
  Handle<SceneObject> soundOn, soundOff;
  Handle<SceneObject> musicOn, musicOff;
  Handle<SceneObject> vibOn, vibOff;
  Handle<SoundSource> NormalSounds;
  Handle<SoundSource> playBtn;
  /// The playground button and its loading screen.
  Handle<SceneObject> sandboxButton;
  Handle<SceneObject> sandboxLoadScreen;
  /// Other pop-ups of the menu; the back key opens the exit dialog only when none is shown.
  std::vector<Handle<SceneObject>> otherPanels;
  /// The policy text in the game, shown with the page: what the device's browser shows it.
  Handle<SceneObject> policyPanel;
  /// The privacy-policy page (a setting, from data/menu.json).
  std::string privacyPolicyUrl = "https://rubble.example.com/privacy";

  void OnStart() override;
  void OnFrame() override;

  void Play();
  void showSettings();
  void closeSettings();
  void privClicked();
  void PrivAccepted();
  void PlaneSelection();
  void Rate();
  void VisitWeb();
  void ClosePolicy();
  /// The exit button: asks whether to quit (what the back key does).
  void ExitDialog();
  void dontExit();
  void Exit();
  void ChangeSound();
  void ChangeMusic();
  void ChangeVib();
  void SetSettings();
  /// Loads the playground through its loading screen when that scene exists.
  void Sandbox();

 private:
  Routine ShowBannerLater();
  Routine ShowPlaneLoadingLater();
  void Click();
};

}  // namespace rubble
