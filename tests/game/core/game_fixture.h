#pragma once
// A headless engine for game-core tests: memory-only settings store, null audio output that the
// test can read, analytics kept in memory, and the class-wide game state reset.
#include <gtest/gtest.h>

#include <memory>

#include "game/core/attack_type.h"
#include "game/core/bgm_loop.h"
#include "game/core/coin_popups.h"
#include "game/core/demolished_buildings.h"
#include "game/core/game_play_btns.h"
#include "game/core/game_play_manager.h"
#include "game/core/game_play_references.h"
#include "game/core/manage_coins.h"
#include "game/core/register.h"
#include "game/core/sound_controller.h"
#include "game/core/timer.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/services/analytics_sdk.h"
#include "platform/store/settings_store.h"

namespace rubble::test {

inline void ResetGameStatics() {
  Timer::timeRemaining = 0;
  Timer::timerIsRunning = false;
  AttackType::selectedAttackType = -1;
  GamePlayBtns::showWeaponCursor = false;
  DemolishedBuildings::spawnBuildings.Reset();
  GamePlayManager::instance.Reset();
  GamePlayReferences::Instance.Reset();
  ManageCoins::instance.Reset();
  CoinPopups::instance.Reset();
  SoundController::instance.Reset();
  BGMLoop::BGM.Reset();
  AudioListener::SetPause(false);
  AudioListener::SetVolume(1);
  Device::Reset();
}

class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    Log::SetConsoleEcho(false);
    ResetGameStatics();
    AnalyticsSdk::Reset();
    AnalyticsSdk::Initialize();
    AnalyticsSdk::ClearEvents();
    RegisterCoreTypes();
    auto device = std::make_unique<NullAudioDevice>(8000);
    output = device.get();
    engine.AddSystem(std::make_unique<AudioSystem>(std::move(device)));
  }
  ~GameTest() override {
    ResetGameStatics();
    AnalyticsSdk::Reset();
    Log::SetConsoleEcho(true);
  }

  /// Peak of what was heard since the last call.
  float HeardPeak() {
    const float p = output->Peak();
    output->ClearOutput();
    return p;
  }

  SettingsStore store;  // memory only; current for PlayerStore
  Engine engine;
  NullAudioDevice* output = nullptr;
};

}  // namespace rubble::test
