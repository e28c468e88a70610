#pragma once
#include <memory>

namespace rubble {

class Engine;
class InputSdl;
struct Platform;

/// One pass of the windowed loop: SDL events into the input layer, then (unless the clock is
/// driven from outside) one engine frame on the real clock. The desktop loops over it until the
/// window closes; the browser calls it once per animation frame.
class WindowedLoop {
 public:
  WindowedLoop(Engine& engine, Platform& platform);
  ~WindowedLoop();
  /// Handles pending events and, when runFrame, runs a frame. False once the game quits.
  bool Step(bool runFrame = true);

 private:
  Engine* engine;
  Platform* platform;
  std::unique_ptr<InputSdl> input;
};

/// The desktop's windowed loop, until the window closes or the game quits.
int RunWindowed(Engine& engine, Platform& platform);

}  // namespace rubble
