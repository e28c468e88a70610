/*
 * Moves the player between the city view and a driven vehicle copy. SelectAttack is the entry: it
 * first undoes the current choice, then either returns to the attack bars or records the new type
 * in selectedAttack and calls Launch, which finds the copy through GetAttack. A type has the same
 * index in attackButtons, attackPrefabs and attacks, so these lists must stay in step. OnDisable
 * drops the choice when the launcher itself is switched off.
 */
#include "game/vehicles/tankand_rpg.h"

#include <string>

#include "game/core/sound_controller.h"
#include "platform/audio/sound_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace rubble {
namespace {

SoundController* Sounds() { return SoundController::instance.Get(); }

}  // namespace

void TankandRPG::Show(const Handle<SceneObject>& o, bool on) {
  if (SceneObject* s = o.Get()) s->SetActive(on);
}

void TankandRPG::SetHighlight(int type, bool on) {
  if (type < 0 || type >= static_cast<int>(attackButtons.size())) return;
  if (SceneObject* button = attackButtons[static_cast<std::size_t>(type)].Get())
    if (auto* image = button->GetComponent<Image>()) image->material = on ? shineMat : nullptr;
}

void TankandRPG::ShowCopy(int type, bool on) {
  if (type < 0 || type >= static_cast<int>(attacks.size())) return;
  Show(attacks[static_cast<std::size_t>(type)], on);
}

void TankandRPG::SelectAttack(int no) {
  // A type without a template would leave the player between views: refuse it up front.
  if (no < -1 || no >= static_cast<int>(attackPrefabs.size())) {
    Log::Warning("TankandRPG: no attack type " + std::to_string(no));
    return;
  }
  // The old choice is undone before anything else. Hiding its copy is also what lets GetAttack
  // hand it out again later, since that returns hidden copies only. Going from 0 to 1 shows the
  // main camera here, and Launch hides it again.
  if (selectedAttack != -1) {
    SetHighlight(selectedAttack, false);
    ShowCopy(selectedAttack, false);
    Show(mainCamera, true);
    Show(tankController, false);
    Show(rpgController, false);
  }
  // With 0 selected, a second 0 leaves just as -1 does, but without the button sound.
  if (no == -1 || no == selectedAttack) {
    if (no == -1)
      if (SoundController* s = Sounds()) s->PlayNormalButtonSound();
    if (selectedAttack != -1) {
      ShowCopy(selectedAttack, false);
      SetHighlight(selectedAttack, false);
    }
    Show(mainCamera, true);
    selectedAttack = -1;
    Show(mainAttacksBar, true);
    Show(variantsBar, true);
    Show(crossButton, false);
    Show(tankExit, false);
    if (SoundController* s = Sounds()) s->PlayMainBGM();
    return;
  }
  // Set before the calls below, as Launch and GetAttack read the type from this field.
  selectedAttack = no;
  if (attacks.empty()) IntializeAttacks();
  Launch();
  if (SoundSource* s = selectSound.Get()) s->Play();
  SetHighlight(no, true);
  if (SoundController* s = Sounds()) s->PlayTankBGM();
}

void TankandRPG::IntializeAttacks() {
  Engine& engine = Engine::Current();
  for (std::size_t i = 0; i < attackPrefabs.size(); ++i) {
    const SceneObject* prefab = attackPrefabs[i].Get();
    if (!prefab) {
      // An empty handle keeps the later copies at their template's index; GetAttack then yields
      // null for this type.
      attacks.emplace_back();
      continue;
    }
    SceneObject& copy = engine.Copy(*prefab);
    copy.SetName(prefab->Name() + std::to_string(i));
    copy.SetActive(false);
    attacks.emplace_back(&copy);
  }
}

SceneObject* TankandRPG::GetAttack() {
  if (selectedAttack < 0 || selectedAttack >= static_cast<int>(attacks.size())) return nullptr;
  SceneObject* copy = attacks[static_cast<std::size_t>(selectedAttack)].Get();
  return copy && !copy->ActiveSelf() ? copy : nullptr;
}

void TankandRPG::Launch() {
  if (selectedAttack == -1) return;
  SceneObject* copy = GetAttack();
  if (!copy) return;
  // The copy is placed while still hidden, so whatever runs on activation finds it at its spawn
  // point. Without spawn points it stays where it was.
  if (!spawnPoints.empty()) {
    const int at = Random::Range(0, static_cast<int>(spawnPoints.size()));
    if (SceneObject* point = spawnPoints[static_cast<std::size_t>(at)].Get()) {
      const Transform& p = point->GetTransform();
      copy->GetTransform().SetPositionAndRotation(p.Position(), p.Rotation());
    }
  }
  Show(mainCamera, false);
  copy->SetActive(true);
  if (selectedAttack == kTank) {
    Show(tankController, true);
    Show(tankExit, true);
  } else {
    Show(rpgController, true);
    Show(crossButton, true);
  }
  Show(mainAttacksBar, false);
  Show(variantsBar, false);
}

void TankandRPG::OnDisable() {
  if (selectedAttack != -1 && selectedAttack < static_cast<int>(attackButtons.size())) {
    SceneObject* button = attackButtons[static_cast<std::size_t>(selectedAttack)].Get();
    if (button && button->ChildCount() > 0) {
      SetHighlight(selectedAttack, false);
      ShowCopy(selectedAttack, false);
      Show(mainCamera, true);
    }
  }
  // Cleared even when the button is gone, so the next enable starts without a choice.
  selectedAttack = -1;
  Show(tankController, false);
  Show(rpgController, false);
  if (SoundController* s = Sounds()) s->PlayMainBGM();
}

}  // namespace rubble
