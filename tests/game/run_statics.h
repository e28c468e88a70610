#pragma once
// The class-wide state a game run leaves behind, reset by every test that runs the game's scenes.
#include "game/camera/camera_effect.h"
#include "game/camera/camera_shake.h"
#include "game/core/game_fixture.h"
#include "game/touch/touchpad.h"
#include "platform/core/time.h"
#include "platform/input/virtual_axis.h"
#include "platform/services/analytics_sdk.h"

namespace rubble::test {

/// Everything a game run leaves behind in class-wide state: the game core's, the city cameras'
/// shakes, the touch surface, the held joystick axes and the time scale.
inline void ResetRunStatics() {
  ResetGameStatics();
  AnalyticsSdk::Reset();
  CameraEffect::cameraShaker.Reset();
  CameraShake::cameraController.Reset();
  Touchpad::fire.Clear();
  Touchpad::tapCapture.Clear();
  Touchpad::isBeingDrag = false;
  VirtualAxes::Clear();
  Time::SetScale(1);
}

}  // namespace rubble::test
