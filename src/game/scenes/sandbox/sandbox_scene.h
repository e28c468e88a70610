#pragma once
// "Sandbox": a physics playground without level rules. A ground, a tower of breakable pieces
// and stacks of loose crates; the hand gun and the ball thrower picked from a tool panel; a
// reset button that builds the playground anew.
#include "platform/core/component.h"

namespace rubble {

class Engine;
class SceneManager;

inline constexpr const char* kSandboxScene = "Sandbox";

/// The tool panel's logic: which hand tool is live, and the reset.
struct SandboxTools : ComponentOf<SandboxTools> {
  enum Tool { kGun = 0, kBall = 1 };
  Handle<SceneObject> gun;      ///< object carrying FireGun
  Handle<SceneObject> thrower;  ///< object carrying ThrowBall (the camera)
  int tool = kGun;

  void OnStart() override { SelectTool(tool); }
  void SelectTool(int t);
  void SelectGun() { SelectTool(kGun); }
  void SelectBall() { SelectTool(kBall); }
  // Slice plane and fracture projectile tools join the panel here once the fracture
  // components are part of the game.
  /// Builds the playground anew.
  void Reset();
};

void BuildSandbox(Engine& engine);
void RegisterSandboxScene(SceneManager& scenes);
void RegisterSandboxTypes();

}  // namespace rubble
