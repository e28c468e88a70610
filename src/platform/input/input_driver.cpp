#include "platform/input/input_driver.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"

namespace rubble::drive {
namespace {

InputSystem& In() { return InputSystem::Ensure(); }

// Game time, or real time while the game clock stands still (time scale 0).
double Clock() { return Time::Scale() > 0 ? Time::Now() : Time::State().unscaledTime; }

// Runs frames until the clock has advanced by at least seconds from base.
void RunUntil(Engine& engine, double base, double seconds, double frame) {
  // A microsecond past the hold, so that a press timed in single precision on either side still
  // measures at least the requested time.
  const double target = std::max(seconds, static_cast<double>(static_cast<float>(seconds))) + 1e-6;
  frame = std::clamp(frame, 1e-4, static_cast<double>(Time::State().maximumDeltaTime));
  for (int guard = 0; guard < 1000000 && Clock() - base < target; ++guard) {
    const double remaining = target - (Clock() - base);
    const double scale = Time::Scale() > 0 ? Time::Scale() : 1.0;
    double step = std::min(frame, remaining / scale);
    // One float step past the exact remainder, so the engine's float frame time cannot land short.
    step = std::nextafter(static_cast<float>(step), 1.0f);
    engine.Tick(step);
  }
}

}  // namespace

void FingerDown(int finger, Vec2 point) { In().Push(InputEvent::TouchDown(finger, point)); }
void FingerMove(int finger, Vec2 point) { In().Push(InputEvent::TouchMove(finger, point)); }
void FingerUp(int finger, Vec2 point) { In().Push(InputEvent::TouchUp(finger, point)); }
void KeyDown(Key key) { In().Push(InputEvent::KeyDown(key)); }
void KeyUp(Key key) { In().Push(InputEvent::KeyUp(key)); }

void Tap(Engine& engine, Vec2 point, double frameSeconds) {
  FingerDown(0, point);
  engine.Tick(frameSeconds);
  FingerUp(0, point);
  engine.Tick(frameSeconds);
}

void PressAndRelease(Engine& engine, Vec2 point, double holdSeconds, double frameSeconds) {
  FingerDown(0, point);
  const double base = Clock();  // what the press handler reads in the next frame
  RunUntil(engine, base, holdSeconds, frameSeconds);
  FingerUp(0, point);
  engine.Tick(frameSeconds);
}

void Drag(Engine& engine, Vec2 from, Vec2 to, double seconds, double frameSeconds) {
  const int steps = std::max(1, static_cast<int>(std::ceil(seconds / frameSeconds - 1e-9)));
  FingerDown(0, from);
  engine.Tick(frameSeconds);
  for (int i = 1; i <= steps; ++i) {
    FingerMove(0, Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    engine.Tick(frameSeconds);
  }
  FingerUp(0, to);
  engine.Tick(frameSeconds);
}

void Pinch(Engine& engine, Vec2 center, float startDistance, float endDistance, double seconds, double frameSeconds) {
  const int steps = std::max(1, static_cast<int>(std::ceil(seconds / frameSeconds - 1e-9)));
  auto place = [&](float d) {
    return std::pair{center - Vec2{d * 0.5f, 0}, center + Vec2{d * 0.5f, 0}};
  };
  auto [a0, b0] = place(startDistance);
  FingerDown(0, a0);
  FingerDown(1, b0);
  engine.Tick(frameSeconds);
  Vec2 a = a0, b = b0;
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    std::tie(a, b) = place(startDistance + (endDistance - startDistance) * t);
    FingerMove(0, a);
    FingerMove(1, b);
    engine.Tick(frameSeconds);
  }
  FingerUp(0, a);
  FingerUp(1, b);
  engine.Tick(frameSeconds);
}

void KeyPress(Engine& engine, Key key, double frameSeconds) {
  KeyDown(key);
  engine.Tick(frameSeconds);
  KeyUp(key);
  engine.Tick(frameSeconds);
}

}  // namespace rubble::drive
