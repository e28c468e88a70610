#pragma once
// The attack selector: one attack at a time; its controls and launcher are shown while selected.
#include <vector>

#include "platform/audio/sound_source.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace rubble {

struct AttackType : ComponentOf<AttackType> {
  /// Index of the selected attack, -1 for none; class-wide, reset when the selector starts.
  static inline int selectedAttackType = -1;

  std::vector<Handle<SceneObject>> attackTypes;      ///< per attack: controls shown while selected
  std::vector<Handle<SceneObject>> attackLaunchers;  ///< per attack: launcher active while selected
  Handle<SoundSource> selectAttackSound;

  void OnStart() override;

  /// Press handler of attack button i: selects it, or deselects it when it is the selected one.
  void SelectAttackType(int i);

 private:
  void ShowAttack(int i, bool on);
};

}  // namespace rubble
