#pragma once
// A thrower beside the camera: each press of "Fire1" throws a ball along the pointer's ray with
// a push of forceMultiplier; the scroll wheel raises or lowers the power by 1 % per frame of
// movement, shown as "Throw Power: <power>". At most maxBalls balls lie about: past that the
// oldest one is thrown again, so a long play does not fill the scene.
#include <string>

#include "game/attacks/object_pool.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vec2.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"

namespace rubble {

struct ThrowBall : ComponentOf<ThrowBall> {
  Handle<SceneObject> ball;     ///< template with a rigid body
  float forceMultiplier = 100;  ///< throw power
  Handle<Text> text;            ///< shows the power
  Handle<Camera> camera;        ///< the camera of this object, taken at start
  int maxBalls = 40;            ///< balls kept in the scene at most
  ObjectPool balls;             ///< thrown so far, oldest first
  int thrown = 0;               ///< throws since the start

  void OnStart() override;
  void OnFrame() override;

  /// The power as the label shows it.
  static std::string PowerText(float power);
  /// Throws one ball along the ray through the screen point.
  void Throw(Vec2 screenPoint);
};

}  // namespace rubble
