#pragma once
// Plays a level of a city by itself: selects the first missile type, then taps the screen
// point of a piece of a standing building every `tapInterval` seconds (through Touchpad::fire,
// like a finger would) until the level is complete. Writes a screenshot before the first tap and
// one after the win when screenshotDir is set and a renderer draws.
#include <string>

#include "platform/core/component.h"
#include "platform/math/vec2.h"

namespace rubble {

struct CityDemo : ComponentOf<CityDemo> {
  float startDelay = 1.0f;    ///< game seconds before the first tap
  float tapInterval = 0.6f;   ///< game seconds between taps (above the launcher's cooldown)
  int missileType = 0;
  std::string screenshotDir;  ///< empty: no screenshots
  std::string shotPrefix = "toon";  ///< pictures are "<prefix>_before.png" and "<prefix>_after.png"
  int taps = 0;               ///< taps made so far
  bool finished = false;      ///< the level was won

  /// Screen point (pixels, top-left origin) to tap next, or false when no building stands.
  bool NextTarget(Vec2& screen) const;

  void OnStart() override;

 private:
  Routine Play();
  void Screenshot(const std::string& name) const;
};

}  // namespace rubble
