#pragma once
// Puts the engine's platform systems in place, in the order the frame loop needs them: input
// first (read at the start of the frame), the UI before the renderer (the UI's draw list is
// handed over before the frame is drawn) and audio. The settings store and the SDK stand-ins come
// first of all, so that everything else can read settings while it starts.
#include <filesystem>
#include <memory>

#include "options.h"

namespace rubble {

class Engine;
class Renderer;
class InputSystem;
class UiRenderSink;
class RatePrompt;

struct Platform {
  Renderer* renderer = nullptr;
  InputSystem* input = nullptr;
  std::unique_ptr<UiRenderSink> uiSink;
  std::unique_ptr<RatePrompt> ratePrompt;
  std::filesystem::path dataDir;
  ~Platform();
};

/// Windowed runs get an SDL window; headless runs draw offscreen when they need pictures
/// (screenshots, the demo) and use the null renderer otherwise.
std::unique_ptr<Platform> SetUpPlatform(Engine& engine, const RunOptions& options);

}  // namespace rubble
