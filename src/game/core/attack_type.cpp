/*
 * Switches between attacks by hiding the old one's objects before showing the new one's, with the
 * class-wide index as the only record of what is on show.
 */
#include "game/core/attack_type.h"

#include <string>

#include "platform/core/log.h"

namespace rubble {
namespace {

void SetActiveAt(const std::vector<Handle<SceneObject>>& list, int i, bool on) {
  if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return;
  if (SceneObject* o = list[static_cast<std::size_t>(i)].Get()) o->SetActive(on);
}

}  // namespace

void AttackType::OnStart() { selectedAttackType = -1; }

void AttackType::ShowAttack(int i, bool on) {
  SetActiveAt(attackTypes, i, on);
  SetActiveAt(attackLaunchers, i, on);
}

void AttackType::SelectAttackType(int i) {
  // Only attackTypes bounds the index; SetActiveAt skips an attack whose launcher entry is absent.
  if (i < 0 || static_cast<std::size_t>(i) >= attackTypes.size()) {
    Log::Warning("AttackType: no attack at index " + std::to_string(i));
    return;
  }
  if (SoundSource* s = selectAttackSound.Get()) s->Play();
  if (selectedAttackType != -1) ShowAttack(selectedAttackType, false);
  // With 2 selected, pressing 4 shows 4, while pressing 2 again leaves -1.
  if (i != selectedAttackType) {
    selectedAttackType = i;
    ShowAttack(i, true);
  } else {
    selectedAttackType = -1;
  }
}

}  // namespace rubble
