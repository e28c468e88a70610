/*
 * Plays named clips on a scene object: each frame it takes at most one pending trigger, advances
 * the clip time, fires the events passed on the way and then poses the object. Poses are computed
 * from the scale and rotation recorded in OnEnable, so they do not accumulate from frame to frame.
 * Event operations may switch clips or disable the animator, so the state is checked again after
 * they run.
 */
#include "platform/ui/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace rubble {

const AnimationClip* Animator::Find(std::string_view name) const {
  for (const AnimationClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

void Animator::Play(std::string_view name) {
  if (!Find(name)) {
    Log::Warning("Animator on \"" + Object().Path() + "\": no clip \"" + std::string(name) + "\"");
    return;
  }
  current = std::string(name);
  time = 0;
  fresh = true;
}

// Setting a trigger twice before it is consumed counts once.
void Animator::SetTrigger(std::string_view trigger) {
  if (std::find(pendingTriggers.begin(), pendingTriggers.end(), trigger) == pendingTriggers.end())
    pendingTriggers.emplace_back(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) { std::erase(pendingTriggers, std::string(trigger)); }

void Animator::OnEnable() {
  baseScale = GetTransform().LocalScale();
  baseRotation = GetTransform().LocalRotation();
  hasBase = true;
  current.clear();
  time = 0;
  if (!defaultClip.empty()) Play(defaultClip);
}

// The rest pose is put back only if a clip posed the object, so changes made by other code survive
// when no clip with motion has run.
void Animator::OnDisable() {
  if (hasBase && posed) {
    GetTransform().SetLocalScale(baseScale);
    GetTransform().SetLocalRotation(baseRotation);
  }
  hasBase = false;
  posed = false;
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to) {
  const Handle<Animator> self(this);
  for (const AnimationEvent& e : clip.events) {
    // The range excludes from and includes to, so an event exactly on a frame boundary fires in
    // one frame, not in both.
    if (!(e.time > from && e.time <= to)) continue;
    Component* c = Reflection::FindOn(Object(), e.component);
    const TypeInfo* t = c ? Reflection::Of(*c) : nullptr;
    const OperationInfo* op = t ? t->FindOperation(e.operation) : nullptr;
    if (!op) {
      Log::Warning("Animation event on \"" + Object().Path() + "\": no " + e.component + "." + e.operation);
      continue;
    }
    op->call(*c);
    if (!self || !IsActiveAndEnabled()) return;
  }
}

void Animator::Apply(const AnimationClip& clip) {
  switch (clip.motion) {
    case AnimationMotion::None:
      return;
    case AnimationMotion::Pulse: {
      posed = true;
      const float phase = clip.duration > 0 ? time / clip.duration : 0.0f;
      // The factor runs from 1 to 1 + amount and back over one duration: with amount 0.2 it is 1
      // at phase 0, 1.2 at phase 0.5 and 1 again at phase 1.
      const float k = 1.0f + clip.amount * 0.5f * (1.0f - std::cos(phase * 2.0f * kPi));
      GetTransform().SetLocalScale(baseScale * k);
      return;
    }
    case AnimationMotion::Spin:
      posed = true;
      GetTransform().SetLocalRotation(baseRotation * Quat::Euler(0, 0, std::fmod(clip.amount * time, 360.0f)));
      return;
  }
}

void Animator::OnFrame() {
  if (!pendingTriggers.empty()) {
    const std::string trigger = pendingTriggers.front();
    pendingTriggers.erase(pendingTriggers.begin());
    const std::string* general = nullptr;
    const std::string* fromCurrent = nullptr;
    for (const AnimatorTransition& t : transitions) {
      if (t.trigger != trigger) continue;
      if (t.from.empty()) general = &t.clip;
      else if (t.from == current) fromCurrent = &t.clip;
    }
    // A transition from the current clip beats one with an empty from, and among equals the last
    // listed wins. Without a match the trigger's own name is tried as a clip name.
    const std::string target = fromCurrent ? *fromCurrent : general ? *general : trigger;
    if (Find(target)) {
      // A new clip starts from the object's rest pose. Clips without motion never posed the
      // object, so an object that moves by other means (a flying unit) keeps its placement.
      if (posed) {
        GetTransform().SetLocalScale(baseScale);
        GetTransform().SetLocalRotation(baseRotation);
        posed = false;
      }
      current = target;
      time = 0;
      fresh = true;
    } else {
      Log::Warning("Animator on \"" + Object().Path() + "\": trigger \"" + trigger + "\" leads to no clip");
    }
  }
  const AnimationClip* clip = Find(current);
  if (!clip) return;
  const float dt = unscaledTime ? Time::UnscaledDelta() : Time::Delta();
  const float from = fresh ? -1.0f : time;  // a fresh clip also fires its events at 0
  fresh = false;
  float to = time + dt;
  if (from < 0 && dt == 0) to = 0;
  if (clip->duration > 0 && to >= clip->duration) {
    if (clip->loop) {
      // A wrap fires events in two parts. With duration 1, time 0.9 and a step of 0.3, the first
      // covers 0.9 to 1.0 and the second runs up to 0.2, starting just below zero so that events
      // at 0 fire again.
      FireEvents(*clip, from, clip->duration);
      if (!IsActiveAndEnabled() || Find(current) != clip) return;
      to = std::fmod(to, clip->duration);
      time = to;
      FireEvents(*clip, -1e-9f, to);
    } else {
      // Time stays at the end, so later frames have equal from and to and fire nothing, while the
      // final pose is still applied.
      time = clip->duration;
      FireEvents(*clip, from, clip->duration);
    }
  } else {
    time = to;
    FireEvents(*clip, from, to);
  }
  if (!IsActiveAndEnabled()) return;
  // The clip is looked up again because an event may have called Play.
  if (const AnimationClip* c = Find(current)) Apply(*c);
}

}  // namespace rubble
