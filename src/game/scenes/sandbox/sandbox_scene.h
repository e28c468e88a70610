#pragma once
// "Sandbox": a physics playground without level rules, where everything can be shot, thrown
// and broken. A tool panel picks the hand gun, the laser or the ball thrower; a reset builds
// the playground anew; a switch slows the world down. The slicing plane cuts blocks in two and
// the launcher's fracture ball breaks landmarks and releases a prefractured wall. Around the free-look camera stand a
// tower of breakable pieces, loose crates, a target board whose mesh caves in where it is hit,
// a ghost wall that balls punch holes into, a tiled patio, a collector pit for loose pieces, an
// extended block, a house whose windows are taken out, a dummy that counts its hits, a pool
// that splashes and a checkpoint course for the balls. A short opening title plays first.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vec2.h"
#include "platform/math/color.h"
#include "platform/math/vec3.h"

namespace rubble {

class Engine;
class SceneManager;
class Text;

inline constexpr const char* kSandboxScene = "Sandbox";

/// The tool panel's logic: which hand tool is live, the slow-motion switch and the reset.
struct SandboxTools : ComponentOf<SandboxTools> {
  enum Tool { kGun = 0, kLaser = 1, kBall = 2, kSlice = 3, kProjectile = 4 };
  static constexpr int kToolCount = 5;
  static constexpr float kSlowTime = 0.3f;

  Handle<SceneObject> gun;      ///< object carrying FireGun
  Handle<SceneObject> laser;    ///< object carrying FireGunAlt
  Handle<SceneObject> thrower;  ///< object carrying ThrowBall (the camera)
  Handle<SceneObject> slicePlane;  ///< object carrying PlaneSlicer
  Handle<SceneObject> launcher;    ///< object carrying Projectile
  Handle<SceneObject> highlights[kToolCount];  ///< one marker per tool button
  Handle<SceneObject> sliceControls;  ///< the plane's Cut and Turn buttons, shown with it
  Handle<SceneObject> slowMotion;     ///< the live slow-motion switch, if on
  Handle<SceneObject> slowMark;       ///< lit while slow motion is on
  Handle<SceneObject> sun;            ///< the sun light with its sky switch
  Handle<Text> powerText;             ///< the thrower's power, shown with the ball tool only
  Handle<SceneObject> powerPlate;     ///< the power's plate, shown and hidden with it
  Color dayAmbient{0.5f, 0.52f, 0.58f, 1};
  Color nightAmbient{0.12f, 0.13f, 0.2f, 1};
  float daySun = 1.0f, nightSun = 0.25f;
  int tool = kGun;
  bool holdLaser = false;  ///< fires the laser at the middle of the view (scripts, a held key)

  void OnStart() override { SelectTool(tool); }
  void OnFrame() override;
  void OnLateFrame() override;

  void SelectTool(int t);
  void SelectGun() { SelectTool(kGun); }
  void SelectLaser() { SelectTool(kLaser); }
  void SelectBall() { SelectTool(kBall); }
  void SelectSlice() { SelectTool(kSlice); }
  void SelectProjectile() { SelectTool(kProjectile); }
  /// Stands the slicing plane upright just before a world point, across the view, so a cut
  /// splits what is there into a left and a right piece.
  void PlaceSlicePlane(Vec3 point);
  /// Cuts what the slicing plane reaches.
  void Cut();
  /// Tilts the slicing plane by 45 degrees about the view direction.
  void TurnPlane();
  /// Fires a fracture ball from the launcher at a world point (aimed over the drop).
  void FireProjectileAt(Vec3 point);
  void ToggleSlowMotion();
  /// The night sky, with the sun and the ambient light dimmed to match; Day brings all back.
  void Night();
  void Day();
  bool SlowMotionOn() const { return slowMotion.Get() != nullptr; }
  /// Builds the playground anew.
  void Reset();
  /// Back to the main menu (also the back key): the playground is left like any other screen.
  void Menu();

 private:
  /// A tap on the world with the slice or the projectile tool live.
  void TapWorld(Vec2 screen);
};

/// Scene glue: hands every hit by a gun missile or a ball to the target board's mesh.
struct SandboxTargetBoard : ComponentOf<SandboxTargetBoard> {
  float radius = 0.9f;
  int hits = 0;
  void OnContactBegin(const Contact& contact) override;
};

void BuildSandbox(Engine& engine);
void RegisterSandboxScene(SceneManager& scenes);
void RegisterSandboxTypes();

}  // namespace rubble
