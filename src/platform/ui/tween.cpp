/*
 * Moves transforms toward targets a step per frame. Start puts a tween into one flat list and
 * BeginFrame hands the frame's times to Advance, which uses up the delay, reads the start value,
 * writes the eased transform and drops tweens that finish or lose their object. Tweens is the
 * short way in: starting adds the system if the engine has none, while cancelling or asking does
 * not create it.
 */
#include "platform/ui/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace rubble {

// Input outside 0..1 is clamped and the curves run from 0 to 1, but OutBack overshoots on the way:
// at t = 0.5 it gives about 1.09. Code using the result must therefore accept fractions above 1.
float ApplyEase(Ease ease, float t) {
  t = Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InOutSine: return 0.5f * (1 - std::cos(kPi * t));
    case Ease::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1, u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

TweenSystem* TweenSystem::Find() {
  if (!Engine::HasCurrent()) return nullptr;
  return Engine::Current().GetSystem<TweenSystem>();
}

// Needs a current engine, since a missing system is added to it.
TweenSystem& TweenSystem::Ensure() {
  if (TweenSystem* s = Find()) return *s;
  return Engine::Current().AddSystem(std::make_unique<TweenSystem>());
}

TweenId TweenSystem::Start(SceneObject& object, Property property, Vec3 target, float seconds, TweenOptions options) {
  // The replaced tween goes without its callback, even if it was still waiting out its delay.
  // Position and LocalPosition count as different properties, so both can run on one object; the
  // one started later then writes last in each step.
  std::erase_if(tweens, [&](const Tween& t) { return t.object == &object && t.property == property; });
  Tween t;
  t.id = nextId++;
  t.object = Handle<SceneObject>(object);
  t.property = property;
  t.to = target;
  // Computed for every property but read only for LocalRotation.
  t.toRotation = Quat::Euler(target);
  t.duration = std::max(0.0f, seconds);
  t.delay = std::max(0.0f, options.delay);
  t.options = std::move(options);
  tweens.push_back(std::move(t));
  return tweens.back().id;
}

void TweenSystem::CancelAll(const SceneObject& object) {
  std::erase_if(tweens, [&](const Tween& t) { return t.object == &object; });
}

void TweenSystem::Cancel(TweenId id) {
  std::erase_if(tweens, [&](const Tween& t) { return t.id == id; });
}

bool TweenSystem::IsTweening(const SceneObject& object) const {
  return std::any_of(tweens.begin(), tweens.end(), [&](const Tween& t) { return t.object == &object; });
}

void TweenSystem::BeginFrame() {
  const TimeState& ts = Time::State();
  if (ts.suspended) return;  // real-time tweens belong to the game too
  Advance(ts.frameDeltaTime, ts.unscaledDeltaTime);
}

void TweenSystem::Advance(float scaled, float real) {
  // Callbacks are collected and run after the loop, because one that starts or cancels tweens
  // would change the list and leave the reference t dangling.
  std::vector<std::function<void()>> done;
  for (std::size_t i = 0; i < tweens.size();) {
    Tween& t = tweens[i];
    SceneObject* o = t.object.Get();
    if (!o) {
      // Erasing moves the next tween into slot i, so the index stays put.
      tweens.erase(tweens.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    Transform& tr = o->GetTransform();
    float dt = t.options.realTime ? real : scaled;
    if (t.delay > 0) {
      // Time left over from the delay goes into the movement: a delay of 0.1 with a step of 0.25
      // leaves 0.15 to move in the same frame.
      const float used = std::min(t.delay, dt);
      t.delay -= used;
      dt -= used;
      if (t.delay > 0) {
        ++i;
        continue;
      }
    }
    if (!t.started) {  // the start value is read when the tween begins moving
      t.started = true;
      switch (t.property) {
        case Property::Scale: t.from = tr.LocalScale(); break;
        case Property::LocalRotation: t.fromRotation = tr.LocalRotation(); break;
        case Property::Position: t.from = tr.Position(); break;
        case Property::LocalPosition: t.from = tr.LocalPosition(); break;
      }
    }
    t.elapsed += dt;
    // A duration of 0 finishes on its first step, before the division below could divide by zero.
    // Finished tweens write the exact target instead of an interpolated value with rounding error.
    const bool finished = t.elapsed >= t.duration;
    const float k = finished ? 1.0f : ApplyEase(t.options.ease, t.elapsed / t.duration);
    // A quarter of the way through OutQuad, k is 0.25 * 1.75 = 0.4375, so a scale going from 1 to
    // 3 stands at 1.875.
    auto lerp = [&](Vec3 a, Vec3 b) { return a + (b - a) * k; };
    switch (t.property) {
      case Property::Scale: tr.SetLocalScale(finished ? t.to : lerp(t.from, t.to)); break;
      case Property::LocalRotation:
        // Unclamped, so that OutBack can turn past the target and come back.
        tr.SetLocalRotation(finished ? t.toRotation : Quat::SlerpUnclamped(t.fromRotation, t.toRotation, k));
        break;
      case Property::Position: tr.SetPosition(finished ? t.to : lerp(t.from, t.to)); break;
      case Property::LocalPosition: tr.SetLocalPosition(finished ? t.to : lerp(t.from, t.to)); break;
    }
    if (finished) {
      // Moved out first, as the erase destroys the tween that holds it.
      if (t.options.onComplete) done.push_back(std::move(t.options.onComplete));
      tweens.erase(tweens.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
  // The finished tweens are already off the list here, and a tween started by a callback takes its
  // first step in the next Advance.
  for (auto& f : done) f();  // callbacks may start new tweens
}

TweenId Tweens::ScaleTo(SceneObject& o, Vec3 v, float s, TweenOptions opt) {
  return TweenSystem::Ensure().Start(o, TweenSystem::Property::Scale, v, s, std::move(opt));
}
TweenId Tweens::RotateLocalTo(SceneObject& o, Vec3 v, float s, TweenOptions opt) {
  return TweenSystem::Ensure().Start(o, TweenSystem::Property::LocalRotation, v, s, std::move(opt));
}
TweenId Tweens::MoveTo(SceneObject& o, Vec3 v, float s, TweenOptions opt) {
  return TweenSystem::Ensure().Start(o, TweenSystem::Property::Position, v, s, std::move(opt));
}
TweenId Tweens::MoveLocalTo(SceneObject& o, Vec3 v, float s, TweenOptions opt) {
  return TweenSystem::Ensure().Start(o, TweenSystem::Property::LocalPosition, v, s, std::move(opt));
}
void Tweens::Cancel(const SceneObject& o) {
  if (TweenSystem* s = TweenSystem::Find()) s->CancelAll(o);
}
void Tweens::Cancel(TweenId id) {
  if (TweenSystem* s = TweenSystem::Find()) s->Cancel(id);
}
bool Tweens::IsTweening(const SceneObject& o) {
  const TweenSystem* s = TweenSystem::Find();
  return s && s->IsTweening(o);
}

}  // namespace rubble
