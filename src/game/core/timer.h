#pragma once
// The level countdown, shown as minutes and seconds. At zero it shows its failed object and
// starts the level-failed sequence.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

namespace rubble {

struct Timer : ComponentOf<Timer> {
  /// Seconds left; class-wide, so it outlives the scene.
  static inline float timeRemaining = 0.0f;
  /// Whether the countdown advances (scaled time: it stands still at time scale 0).
  static inline bool timerIsRunning = false;

  Handle<Text> timeText;
  Handle<SceneObject> levelFailed;  ///< shown when the countdown reaches zero

  /// Seconds the countdown starts from when the level starts; 0 leaves the countdown as it is.
  float levelSeconds = 0.0f;
  /// Start the countdown with the level (otherwise only the resume button starts it).
  bool startWithLevel = true;
  /// At zero, also start GamePlayManager's level-failed sequence.
  bool failLevelAtZero = true;
  /// The game's own pop-ups that hold the countdown while one of them is shown: what asks the
  /// player something over the city (buying an attack, a video offer, the hints before the first
  /// shot) is not time the level takes from them.
  std::vector<Handle<SceneObject>> holdWhileShown;

  void OnStart() override;
  void OnFrame() override;
  /// One of holdWhileShown is shown.
  bool Held() const;

  /// Writes t as "MM:SS" to timeText.
  void DisplayTime(float timeToDisplay);
  /// "MM:SS" for t seconds (75.4 gives "01:15").
  static std::string Format(float timeToDisplay);
};

}  // namespace rubble
