#pragma once
// Two short moments of the HUD, in real time: the level's banner ("LEVEL 3" over the city's
// name) that drops in when the level opens and fades away, and the flash of the progress bar
// each time a building falling fills it further.
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace rubble {

struct Image;
struct Text;

struct LevelBanner : ComponentOf<LevelBanner> {
  Handle<Text> title;  ///< "LEVEL 3"
  Handle<Text> city;   ///< the city's name; empty outside the cities

  /// Seconds it takes to come in, stays, and takes to fade.
  static constexpr float kIn = 0.3f, kHold = 1.6f, kOut = 0.5f;

  void OnStart() override;
  void OnFrame() override;

 private:
  float age = 0;
};

struct ProgressFlash : ComponentOf<ProgressFlash> {
  Handle<Image> bar;    ///< the filled bar that is watched
  Handle<Image> flash;  ///< drawn over it, shown bright on each step and faded out

  static constexpr float kFlashSeconds = 0.45f;

  void OnStart() override;
  void OnFrame() override;

 private:
  float lastFill = 0;
  float age = 1e9f;
};

}  // namespace rubble
