#pragma once
// A minimal animator for UI and scene objects: named clips with built-in motions (pulse, spin)
// played by name or by named triggers, an enabled flag (disabling stops the motion and puts the
// object back as it was, when a motion moved it), and timed events that call a registered
// operation of a component on the same object (through Reflection) when the clip passes their
// time.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/quat.h"

namespace rubble {

enum class AnimationMotion {
  None,   ///< no movement: a timeline for events
  Pulse,  ///< scale grows by `amount` and back once per duration
  Spin,   ///< turns about the local z axis by `amount` degrees per second
};

struct AnimationEvent {
  float time = 0;         ///< seconds into the clip
  std::string component;  ///< registered type name on the animated object
  std::string operation;  ///< registered no-argument operation
};

struct AnimationClip {
  std::string name;
  AnimationMotion motion = AnimationMotion::None;
  float duration = 1;   ///< seconds
  bool loop = true;
  float amount = 0.1f;  ///< Pulse: extra scale at the peak; Spin: degrees per second
  std::vector<AnimationEvent> events;
};

struct AnimatorTransition {
  std::string trigger;
  std::string clip;
  /// Taken only while this clip is the current one; empty: from any clip. A transition that
  /// names the current clip wins over one that does not, so one trigger can lead into a clip
  /// and, set again, back out of it.
  std::string from;
};

struct Animator : ComponentOf<Animator> {
  std::vector<AnimationClip> clips;
  /// Clip played when the animator is enabled ("" plays nothing).
  std::string defaultClip;
  /// Trigger name -> clip; a trigger without an entry plays the clip of the same name.
  std::vector<AnimatorTransition> transitions;
  /// Run on real time (keeps going while the game is paused).
  bool unscaledTime = false;

  /// Starts the clip from its beginning; an unknown name is logged and ignored.
  void Play(std::string_view clip);
  /// Sets a trigger; it is taken at the next frame while the animator is enabled.
  void SetTrigger(std::string_view trigger);
  void ResetTrigger(std::string_view trigger);
  const std::string& CurrentClip() const { return current; }
  float ClipTime() const { return time; }

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  const AnimationClip* Find(std::string_view name) const;
  void Apply(const AnimationClip& clip);
  void FireEvents(const AnimationClip& clip, float from, float to);

  std::string current;
  float time = 0;
  bool fresh = false;
  std::vector<std::string> pendingTriggers;
  bool hasBase = false;
  bool posed = false;  // a motion changed the transform since the rest pose was taken
  Vec3 baseScale{1, 1, 1};
  Quat baseRotation;
};

}  // namespace rubble
