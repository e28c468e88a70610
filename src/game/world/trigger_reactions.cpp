/*
 * Answers trigger contacts with small effects on the same or a linked object. Each handler first
 * filters what entered, by tag or, for the footstep, by object name, and then shows, hides or
 * plays something. Empty handles are skipped.
 */
#include "game/world/trigger_reactions.h"

#include "platform/audio/sound_source.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"

namespace rubble {

void Hide::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("Player")) Object().SetActive(false);
}

void ShowInfo::OnStart() {
  if (SceneObject* info = infoToShow.Get()) info->SetActive(false);
}

void ShowInfo::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("Player")) return;
  // With its box collider destroyed, the marker cannot be triggered through that box again, even
  // if the object is reactivated.
  if (auto* box = Object().GetComponent<BoxCollider>()) Engine::Current().Destroy(box);
  if (SceneObject* info = infoToShow.Get()) info->SetActive(true);
  Object().SetActive(false);
}

void waterEffect::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("Water"))
    if (SceneObject* s = waterSplash.Get()) s->SetActive(true);
}

void waterEffect::OnTriggerExit(Collider& other) {
  if (other.CompareTag("Water"))
    if (SceneObject* s = waterSplash.Get()) s->SetActive(false);
}

// This replaces whatever was set in footStep; with no sound source on the object, steps stay
// silent.
void PlayFootSound::OnStart() { footStep = Object().GetComponent<SoundSource>(); }

void PlayFootSound::OnTriggerEnter(Collider& other) {
  if (other.Object().Name() == "Terrain")
    if (SoundSource* s = footStep.Get()) s->Play();
}

void PlayStepInWaterSound::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("Player") || isPlayedOnce) return;
  if (SoundSource* s = stepInWater.Get()) s->Play();
  // Set even when stepInWater is empty, so the first entry uses up the one chance either way.
  isPlayedOnce = true;
}

}  // namespace rubble
