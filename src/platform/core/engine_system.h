#pragma once
// A subsystem that the frame loop drives (physics, rendering, input, audio, the store).

namespace rubble {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Start of the frame, before any fixed step (input is read here).
  virtual void BeginFrame() {}
  /// One fixed step of dt seconds, after the components' per-step hooks (physics runs here
  /// and delivers contacts and triggers).
  virtual void FixedStep(float /*dt*/) {}
  /// After the late hooks: draw the frame.
  virtual void Render() {}
  /// After deferred scene loads and destroys.
  virtual void EndFrame() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  /// The current scene's objects are gone and the next scene is about to be built.
  virtual void OnSceneUnloaded() {}
  /// The engine is shutting down (flush what must persist).
  virtual void OnQuit() {}
};

}  // namespace rubble
