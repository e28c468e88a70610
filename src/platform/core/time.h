#pragma once
// Frame timing as game code reads it. All values are seconds.

namespace rubble {

struct TimeState {
  double time = 0;               ///< scaled game time since start
  double unscaledTime = 0;       ///< real time since start, not scaled
  double realtimeSinceStartup = 0;
  float deltaTime = 0;           ///< scaled frame time (capped), or the fixed step inside fixed callbacks
  float unscaledDeltaTime = 0;   ///< real frame time (capped)
  float frameDeltaTime = 0;      ///< the scaled frame time of the current frame
  double fixedTime = 0;          ///< game time of the last fixed step
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  /// Most physics steps one frame runs; game time per frame is held to that many steps, so a
  /// large time scale slows the world down instead of stalling the frame loop.
  int maximumFixedStepsPerFrame = 100;
  float timeScale = 1;
  long long frameCount = 0;
  bool inFixedStep = false;
  /// The game is suspended this frame (see Engine::SetSuspended): no game time passes.
  bool suspended = false;
};

/// Static view of the current engine's clock (there is one engine at a time).
class Time {
 public:
  /// Game time in seconds (stops at time scale 0). Inside a fixed step: that step's time.
  static double Now();
  /// Seconds since the previous frame, scaled and capped at 1/3 s; the fixed step inside fixed callbacks.
  static float Delta();
  /// Real seconds since the previous frame, capped, not scaled.
  static float UnscaledDelta();
  /// Real seconds since the engine started.
  static double RealTime();
  static float FixedDelta();
  static float Scale();
  /// 0 stops game time and physics steps; per-frame callbacks still run.
  static void SetScale(float scale);
  static long long FrameCount();
  static const TimeState& State();
};

}  // namespace rubble
