#pragma once
// A headless game for front-end tests: the whole game installed (every scene, the service
// screens), null audio, memory store, the SDK stand-ins pumped by the frame loop with a
// configuration the test sets, the UI and input systems, and the automation commands.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/attacks/register.h"
#include "game/camera/camera_effect.h"
#include "game/camera/camera_shake.h"
#include "game/core/game_fixture.h"
#include "game/game.h"
#include "game/services/mob_ads_network.h"
#include "game/touch/touchpad.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_device.h"
#include "platform/automation/automation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"
#include "platform/services/analytics_sdk.h"
#include "platform/services/services_commands.h"
#include "platform/services/services_system.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui_commands.h"
#include "platform/ui/ui_system.h"

namespace rubble::test {

inline void ResetFrontEndStatics() {
  ResetGameStatics();
  CameraEffect::cameraShaker.Reset();
  CameraShake::cameraController.Reset();
  Touchpad::fire.Clear();
  Touchpad::tapCapture.Clear();
  Touchpad::isBeingDrag = false;
  MobAdsNetwork::instance.Reset();
  Time::SetScale(1);
}

class FrontEndTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;

  FrontEndTest() {
    Log::SetConsoleEcho(false);
    Log::Clear();
    Random::InitState(7);
    ResetFrontEndStatics();
    ResetServices();
    AnalyticsSdk::Reset();
    Automation::Clear();
  }
  ~FrontEndTest() override {
    WallClock::Reset();
    Automation::Clear();
    ResetFrontEndStatics();
    ResetServices();
    AnalyticsSdk::Reset();
    Log::SetConsoleEcho(true);
  }

  /// Installs the game with the stand-ins behaving as config says.
  void Install(const ServicesConfig& config = {}) {
    engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioDevice>(8000)));
    engine.AddSystem(std::make_unique<ServicesSystem>(config));
    UiSystem::Ensure().SetScreenSize(1280, 720);
    RegisterGameTypes();
    GameOptions options;
    options.headless = true;
    InstallGame(engine, options);
    Automation::RegisterCoreCommands(engine, kDt);
    RegisterInputCommands(engine, kDt);
    Automation::Register("ad_screen", AdScreenCommand);
    Automation::Register("consent_form", ConsentFormCommand);
    Automation::Register("network", NetworkCommand);
  }

  /// One automation request; fails the test when it is refused.
  Json Do(const Json& request) {
    Json answer = Automation::Handle(request);
    EXPECT_TRUE(answer.value("ok", false)) << request.dump() << " -> " << answer.dump();
    return answer;
  }
  void Press(const std::string& path) { Do({{"cmd", "call"}, {"path", path}, {"component", "Button"}, {"op", "Press"}}); }
  void Advance(double seconds) { Do({{"cmd", "advance"}, {"seconds", seconds}}); }
  std::string Scene() { return engine.Scenes().ActiveName(); }
  bool Shown(const std::string& path) const {
    const SceneObject* o = engine.FindByPath(path);
    return o && o->ActiveInHierarchy();
  }

  SettingsStore store;  // memory only; current for PlayerStore
  Engine engine;
};

}  // namespace rubble::test
