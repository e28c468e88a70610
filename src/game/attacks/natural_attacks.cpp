/*
 * Launches a natural attack at the tapped point and pulses the vignette beside it. SelectAttack
 * makes the copies and sets selectedAttack; Launch casts the tap's ray, and LaunchAttack takes the
 * copy from GetAttack, starts Delay and calls the copy's own Launch. One type number indexes
 * templates, copies and buttons alike, so their order must agree. A copy counts as out while its
 * object is active, and nothing here hides it after a launch.
 */
#include "game/attacks/natural_attacks.h"

#include <string>

#include "game/attacks/lightning_attack.h"
#include "game/attacks/tornado_physics.h"
#include "game/services/analytics.h"
#include "game/touch/touchpad.h"
#include "platform/audio/sound_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/post_processing.h"
#include "platform/ui/image.h"

namespace rubble {

// The pointer leads into the profile that this component shares, so it is fetched anew at each
// use. Before OnStart it is null and the vignette calls do nothing.
Vignette* NaturalAttacks::vignette() const { return profile ? &profile->vignette : nullptr; }

void NaturalAttacks::OnStart() {
  if (PostProcessingVolume* v = volume.Get()) profile = v->profile;
}

void NaturalAttacks::OnEnable() { Touchpad::fire.Add(this, &NaturalAttacks::Launch); }

void NaturalAttacks::OnDisable() {
  SetHighlight(selectedAttack, false);
  selectedAttack = -1;
  Touchpad::fire.Remove(this, &NaturalAttacks::Launch);
  // Without this, disabling the launcher in the middle of a pulse could leave the screen edges
  // dark.
  SetVignetteOn(false);
}

void NaturalAttacks::SetHighlight(int type, bool on) {
  if (type < 0 || type >= static_cast<int>(attackButtons.size())) return;
  if (SceneObject* button = attackButtons[static_cast<std::size_t>(type)].Get())
    if (auto* image = button->GetComponent<Image>()) image->material = on ? shineMat : nullptr;
}

void NaturalAttacks::SetVignetteOn(bool on) {
  if (Vignette* v = vignette()) v->active = on;
}

void NaturalAttacks::SelectAttack(int no) {
  if (no < 0 || no >= static_cast<int>(attackPrefabs.size())) {
    Log::Warning("NaturalAttacks: no natural attack type " + std::to_string(no));
    return;
  }
  if (selectedAttack != -1) SetHighlight(selectedAttack, false);
  if (no != selectedAttack) {
    selectedAttack = no;
    if (attacks.empty()) IntializeAttacks();
    if (SoundSource* s = selectSound.Get()) s->Play();
    SetHighlight(no, true);
  } else {
    SetHighlight(no, false);
    selectedAttack = -1;
  }
}

// Appends without clearing, so the list must be empty on entry; SelectAttack checks that. A second
// call would put another set behind the first, which GetAttack would never return.
void NaturalAttacks::IntializeAttacks() {
  Engine& engine = Engine::Current();
  for (std::size_t i = 0; i < attackPrefabs.size(); ++i) {
    const SceneObject* prefab = attackPrefabs[i].Get();
    if (!prefab) {
      // Keep the index of every later type: the copy list stays in template order.
      Log::Warning("NaturalAttacks: the template of natural attack type " + std::to_string(i) + " is missing");
      attacks.emplace_back();
      continue;
    }
    // The bolt becomes a child of the launcher, so it is not shown while the launcher's object is
    // hidden; the tornado gets no parent here.
    SceneObject& copy = engine.Copy(*prefab, i == kLightning ? &Object() : nullptr);
    copy.SetName(copy.Name() + std::to_string(i));
    copy.SetActive(false);
    attacks.emplace_back(&copy);
  }
}

// The loop looks at every type, not just the selected one: a tornado still active blocks the
// lightning too. ActiveSelf reads the copy's own flag, so a bolt under a hidden parent also counts
// as out.
SceneObject* NaturalAttacks::GetAttack() {
  for (const Handle<SceneObject>& h : attacks)
    if (const SceneObject* a = h.Get(); a && a->ActiveSelf()) return nullptr;
  if (selectedAttack < 0 || selectedAttack >= static_cast<int>(attacks.size())) return nullptr;
  return attacks[static_cast<std::size_t>(selectedAttack)].Get();
}

void NaturalAttacks::Launch(Vec2 mousePosition) {
  if (selectedAttack == -1) return;
  Camera* camera = Camera::Main();
  if (!camera) return;
  if (const auto hit = Physics::Raycast(camera->ScreenPointToRay(mousePosition))) LaunchAttack(*hit);
}

void NaturalAttacks::LaunchAttack(const RaycastHit& hit) {
  if (selectedAttack == -1) return;
  SceneObject* attack = GetAttack();
  if (!attack) return;

  // Reached only with a free copy in hand, so a refused tap does not restart the pulse.
  SetVignetteOn(true);
  StartRoutine(Delay());
  const char* eventName = "Tornado_Attack";
  if (selectedAttack == kLightning) {
    // The bolt aims from where it stands, so it must be back at the launcher before Launch
    // computes its direction.
    attack->GetTransform().SetPosition(GetTransform().Position());
    if (auto* lightning = attack->GetComponent<LightningAttack>()) lightning->Launch(hit);
    eventName = "Lightning_Attack";
  } else if (auto* tornado = attack->GetComponent<TornadoPhysics>()) {
    tornado->Launch(hit);
  }
  Analytics::LogEvent("GamePlay", eventName, 1);
}

// The ramps run beside this routine and add nothing to its waits: with lightning selected
// throughout, the fade-out starts at 2 s, is over at about 2.25 s, and the vignette is switched
// off at 3 s.
Routine NaturalAttacks::Delay() {
  SetVignetteOn(true);
  StartRoutine(SmoothChangeValue(0, 1, 0.25f));
  if (selectedAttack == kLightning) co_await WaitSeconds(2);
  if (selectedAttack == kTornado) co_await WaitSeconds(4);
  StartRoutine(SmoothChangeValue(1, 0, 0.25f));
  co_await WaitSeconds(1);
  SetVignetteOn(false);
}

// Going from 1 to 0 over 0.25 s, the value at 0.1 s is 1 + (0 - 1) * 0.1 / 0.25 = 0.6. A duration
// of zero or less writes nothing.
Routine NaturalAttacks::SmoothChangeValue(int startValue, int endValue, float duration) {
  float elapsed = 0;
  while (elapsed < duration) {
    const float value = static_cast<float>(startValue) + static_cast<float>(endValue - startValue) * elapsed / duration;
    if (Vignette* v = vignette()) {
      v->smoothness = value;
      v->intensity = value;
    }
    elapsed += Time::Delta();
    co_await NextFrame();
  }
}

}  // namespace rubble
