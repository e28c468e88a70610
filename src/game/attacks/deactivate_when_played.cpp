#include "game/attacks/deactivate_when_played.h"

#include "platform/audio/sound_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/particle_system.h"

namespace rubble {

void DeactivateWhenPlayed::OnEnable() { age = 0; }

bool DeactivateWhenPlayed::Playing() const {
  for (const ParticleSystem* ps : Object().GetComponentsInChildren<ParticleSystem>())
    if (ps->IsAlive()) return true;
  for (const SoundSource* s : Object().GetComponentsInChildren<SoundSource>())
    if (s->IsPlaying()) return true;
  return false;
}

void DeactivateWhenPlayed::OnFrame() {
  // The frame of the activation only starts the effects; judge from the next one on.
  const bool first = age == 0;
  age += Time::Delta();
  if (first) return;
  if (!Playing() || age >= maxSeconds) Object().SetActive(false);
}

}  // namespace rubble
