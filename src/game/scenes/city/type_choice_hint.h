#pragma once
// A tap on the city with an attack chosen whose type is not (which missile, which ship...)
// launches nothing; this says so instead of staying silent: "Choose a Missile type first:
// Sparrow or Wasp", naming the types on offer, for a few seconds.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vec2.h"

namespace rubble {

class SceneObject;
struct AttackType;
struct Text;

struct TypeChoiceHint : ComponentOf<TypeChoiceHint> {
  /// Seconds (real time) the hint stays.
  float showSeconds = 3.0f;
  Handle<SceneObject> hintBox;                     ///< shown while the hint is
  Handle<Text> hintText;
  std::vector<Handle<SceneObject>> attackButtons;  ///< per attack: the button (its "Label" names it)
  Handle<AttackType> selector;                     ///< its launchers, per attack
  double shownUntil = -1;                          ///< real time the hint goes, -1 when hidden

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

  /// The hint for a tap with the attack selected now; empty when the tap needs none.
  std::string HintForSelection() const;

 private:
  void OnTap(Vec2 screen);
};

}  // namespace rubble
