#pragma once
// Small reactions of a trigger volume to what enters it: hiding, showing a note, a splash,
// footstep and wading sounds.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rubble {

class SoundSource;

/// The player entering hides this object.
struct Hide : ComponentOf<Hide> {
  void OnTriggerEnter(Collider& other) override;
};

/// The player entering shows infoToShow (hidden at start) and puts this marker away.
struct ShowInfo : ComponentOf<ShowInfo> {
  Handle<SceneObject> infoToShow;
  void OnStart() override;
  void OnTriggerEnter(Collider& other) override;
};

/// Water entering shows the splash, which hides again when that water leaves.
struct waterEffect : ComponentOf<waterEffect> {
  Handle<SceneObject> waterSplash;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

/// A step onto the object named "Terrain" plays the footstep on this object.
struct PlayFootSound : ComponentOf<PlayFootSound> {
  Handle<SoundSource> footStep;
  void OnStart() override;
  void OnTriggerEnter(Collider& other) override;
};

/// The player's first step in plays the splash sound, once.
struct PlayStepInWaterSound : ComponentOf<PlayStepInWaterSound> {
  Handle<SoundSource> stepInWater;
  bool isPlayedOnce = false;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace rubble
