#pragma once
// What the ad SDK stand-ins would put on a phone's screen, drawn as UI over the game: the
// full-screen ad on screen (an "advertisement" card with its countdown and a close button), the
// standard and the custom banner at their anchors, the consent form and the rate dialog. The
// object survives scene loads; every frame it mirrors the stand-ins' state, and its buttons
// answer them, so a player with a mouse and a script alike can watch, close and answer. The back
// key reaches a full-screen ad before anything of the game: the game is suspended while one is
// up, and this component is what still runs.
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

namespace rubble {

class Engine;

struct ServiceScreens : ComponentOf<ServiceScreens> {
  Handle<SceneObject> fullScreenAd;
  Handle<Text> adTitle;
  Handle<Text> adCountdown;
  Handle<SceneObject> standardBanner;
  Handle<SceneObject> customBanner;
  Handle<SceneObject> consentForm;
  Handle<SceneObject> rateDialog;
  Handle<SceneObject> adCloseButton;

  void OnFrame() override;
  /// The ad's screen is in front of a suspended game: it keeps drawing and answering.
  bool RunsWhileSuspended() const override { return true; }

  // Buttons.
  /// The close button, and the back key while an ad is up: closes it once the button shows.
  void CloseAd();
  void ClickAd();
  void ClickBanner();
  void ClickCustomBanner();
  void ConsentAgree();
  void ConsentDecline();
  void RateNow();
  void RateLater();
  void RateNever();
};

/// Creates the surviving "ServiceScreens" object (once per engine).
void InstallServiceScreens(Engine& engine);

}  // namespace rubble
