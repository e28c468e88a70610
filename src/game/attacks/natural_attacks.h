#pragma once
// The natural-attacks launcher: type 0 the lightning, type 1 the tornado. Enabled with its attack
// in the attack bar; while enabled it listens to Touchpad::fire. Only one natural attack is out at
// a time, and each launch darkens the screen edges through the vignette of the city's
// post-processing volume for the length of the attack.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vec2.h"

namespace rubble {

class SceneObject;
class SoundSource;
class PostProcessingVolume;
struct PostProcessingProfile;
struct RaycastHit;
struct UiMaterial;
struct Vignette;

struct NaturalAttacks : ComponentOf<NaturalAttacks> {
  static constexpr int kLightning = 0;
  static constexpr int kTornado = 1;

  std::shared_ptr<const UiMaterial> shineMat;      ///< highlight of the selected type's button
  Handle<PostProcessingVolume> volume;             ///< holds the vignette; may be empty (no pulse)
  std::vector<Handle<SceneObject>> attackButtons;  ///< 0 lightning, 1 tornado; each carries an Image
  std::vector<Handle<SceneObject>> attackPrefabs;  ///< 0 carries LightningAttack, 1 TornadoPhysics
  Handle<SoundSource> selectSound;                 ///< played on selection
  std::vector<Handle<SceneObject>> attacks;        ///< one copy per template, made at the first selection
  int selectedAttack = -1;                         ///< selected type, -1 for none

  /// The vignette taken from the volume's profile at start; null without a volume.
  Vignette* vignette() const;

  /// Button handler: selects type no, or deselects it when it is selected.
  void SelectAttack(int no);
  /// Tap handler (screen pixels, top-left origin): launches at what the tap's ray hits.
  void Launch(Vec2 mousePosition);
  /// Launches the selected type at the hit unless a natural attack is already out.
  void LaunchAttack(const RaycastHit& hit);
  /// One hidden copy of every template, in template order; the lightning's under this object.
  void IntializeAttacks();
  /// The selected type's copy when no copy is out, else null.
  SceneObject* GetAttack();
  /// The vignette pulse beside an attack: in over 0.25 s, out after 2 s (lightning) or 4 s (tornado).
  Routine Delay();
  /// Ramps the vignette's smoothness and intensity from startValue toward endValue over duration
  /// seconds of game time, one step a frame (the last step falls short of endValue).
  Routine SmoothChangeValue(int startValue, int endValue, float duration);

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetHighlight(int type, bool on);
  void SetVignetteOn(bool on);
  std::shared_ptr<PostProcessingProfile> profile;  // keeps the vignette alive with the volume gone
};

}  // namespace rubble
