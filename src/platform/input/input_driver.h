#pragma once
// Scripted input for the headless runner and tests: each call pushes touch or key events and
// runs the engine's frames on its driven clock, so hold times come from that clock.
//
// Pointer handlers read the game time of the frame before the one that delivers an event; a
// hold of h seconds makes the release arrive exactly h seconds of game time after the press
// (at least h when h is not representable as a float).
#include "platform/input/key.h"
#include "platform/math/vec2.h"

namespace rubble {

class Engine;

namespace drive {

inline constexpr double kFrame = 1.0 / 60.0;

/// Finger down and, one frame later, up at the same point; then one more frame.
void Tap(Engine& engine, Vec2 point, double frameSeconds = kFrame);
/// Finger down at point, held for holdSeconds of game time, released at the same point.
void PressAndRelease(Engine& engine, Vec2 point, double holdSeconds, double frameSeconds = kFrame);
/// Finger down at from, moved in a straight line to to over seconds (one move per frame),
/// released at to.
void Drag(Engine& engine, Vec2 from, Vec2 to, double seconds, double frameSeconds = kFrame);
/// Two fingers placed symmetrically about center on a horizontal line, startDistance apart,
/// moved apart (or together) to endDistance over seconds, then lifted.
void Pinch(Engine& engine, Vec2 center, float startDistance, float endDistance, double seconds,
           double frameSeconds = kFrame);
/// Key down for one frame, then up; then one more frame.
void KeyPress(Engine& engine, Key key, double frameSeconds = kFrame);

// Single steps without running frames (the caller advances the engine).
void FingerDown(int finger, Vec2 point);
void FingerMove(int finger, Vec2 point);
void FingerUp(int finger, Vec2 point);
void KeyDown(Key key);
void KeyUp(Key key);

}  // namespace drive
}  // namespace rubble
