#pragma once
// Tweens: move a transform's scale, local rotation or position to a target over a duration
// with an easing curve. Cancelling an object's tweens stops them where they are (no jump to
// the end, no completion callback). A new tween of the same property on the same object
// replaces the running one. Tweens run at the start of each frame on game time (scaled) unless
// asked for real time, and end quietly when their object is destroyed.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/handle.h"
#include "platform/math/quat.h"

namespace rubble {

class SceneObject;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutSine, OutBack };
/// Eased fraction for t in 0..1.
float ApplyEase(Ease ease, float t);

struct TweenOptions {
  Ease ease = Ease::OutQuad;
  bool realTime = false;  ///< run on unscaled time (goes on while the game is paused)
  float delay = 0;        ///< seconds before it starts
  std::function<void()> onComplete;
};

using TweenId = std::uint32_t;

class TweenSystem : public EngineSystem {
 public:
  static TweenSystem* Find();
  static TweenSystem& Ensure();

  enum class Property { Scale, LocalRotation, Position, LocalPosition };
  TweenId Start(SceneObject& object, Property property, Vec3 target, float seconds, TweenOptions options);
  void CancelAll(const SceneObject& object);
  void Cancel(TweenId id);
  bool IsTweening(const SceneObject& object) const;
  std::size_t Running() const { return tweens.size(); }
  /// Advances every tween (the frame's start calls this with the frame's times).
  void Advance(float scaledSeconds, float realSeconds);

  void BeginFrame() override;

 private:
  struct Tween {
    TweenId id;
    Handle<SceneObject> object;
    Property property;
    Vec3 from, to;
    Quat fromRotation, toRotation;
    float duration, elapsed = 0, delay = 0;
    bool started = false;
    TweenOptions options;
  };
  std::vector<Tween> tweens;
  TweenId nextId = 1;
};

/// Static shorthands over the current engine's TweenSystem (added when missing).
class Tweens {
 public:
  static TweenId ScaleTo(SceneObject& object, Vec3 scale, float seconds, TweenOptions options = {});
  /// Local rotation to Euler angles in degrees.
  static TweenId RotateLocalTo(SceneObject& object, Vec3 eulerDegrees, float seconds, TweenOptions options = {});
  /// World position.
  static TweenId MoveTo(SceneObject& object, Vec3 position, float seconds, TweenOptions options = {});
  static TweenId MoveLocalTo(SceneObject& object, Vec3 position, float seconds, TweenOptions options = {});
  /// Stops the object's tweens where they are, without completing them.
  static void Cancel(const SceneObject& object);
  static void Cancel(TweenId id);
  static bool IsTweening(const SceneObject& object);
};

}  // namespace rubble
