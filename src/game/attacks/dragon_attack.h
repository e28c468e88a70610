#pragma once
// The dragon attack's launcher: a row of type buttons (one per dragon template) and one shared
// list holding one copy of every template, made at the first selection of any type. A tap
// sends the copy of the selected type from a random launch pad toward the tapped point, only
// while no dragon is in flight: one dragon at a time, and no other cooldown. Each launch is
// logged as the design event "GamePlay:Dragon_Attack:<type>". Enabled and disabled with the
// attack selection; while enabled it listens to Touchpad::fire.
#include <memory>
#include <vector>

#include "game/attacks/object_pool.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"

namespace rubble {

class SceneObject;
class SoundSource;
struct UiMaterial;

struct DragonAttack : ComponentOf<DragonAttack> {
  std::shared_ptr<const UiMaterial> shineMat;        ///< marks the selected type's button
  std::vector<Handle<SceneObject>> attackButtons;    ///< one per template; each carries an Image
  std::vector<Handle<SceneObject>> airCraftPrefabs;  ///< dragon templates carrying DragonController
  std::vector<Handle<SceneObject>> launchPads;       ///< where launched dragons appear
  Handle<SoundSource> selectSound;
  ObjectPool dragons;                                ///< one copy per template, in template order
  int selectedAirCraft = -1;                         ///< selected type, -1 for none

  /// Type button no: selects it, or deselects it when it is the selected one.
  void SelectAircraft(int no);
  /// Tap handler (pixels, top-left origin): launches toward what the tap's ray hits.
  void Launch(Vec2 mousePosition);
  /// Sends the selected type's dragon from a random pad toward Target, unless a dragon flies.
  void LaunchAircraft(Vec3 Target);
  /// Makes one copy of every template, named <template name><template index>.
  void IntializeAircraft();
  /// The selected type's dragon (the launch is logged) when no dragon flies, else nullptr.
  SceneObject* GetAircraft();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace rubble
