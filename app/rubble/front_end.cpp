/*
 * Drives the engine from a window: each step drains the pending SDL events, passes them to the
 * engine or the input layer, then runs at most one frame. RunWindowed repeats this until a quit is
 * requested. The loop keeps pointers to the engine and platform, so both must outlive it.
 */
#include "front_end.h"

#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/input/input_sdl.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"
#include "platform_setup.h"

namespace rubble {

WindowedLoop::WindowedLoop(Engine& e, Platform& p) : engine(&e), platform(&p), input(std::make_unique<InputSdl>(*p.input)) {
  InputSdl::InstallDeviceHooks();
  input->SetPixelScale(p.renderer->PixelScale());
  input->SetWindowSize(p.renderer->Width(), p.renderer->Height());
}

WindowedLoop::~WindowedLoop() = default;

bool WindowedLoop::Step(bool runFrame) {
  auto* window = static_cast<SDL_Window*>(platform->renderer->NativeWindow());
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) engine->Quit();
    if (e.type == SDL_APP_WILLENTERBACKGROUND) engine->SetApplicationPaused(true);
    if (e.type == SDL_APP_DIDENTERFOREGROUND) engine->SetApplicationPaused(false);
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window) {
      int w = 0, h = 0;
      SDL_GL_GetDrawableSize(window, &w, &h);
      input->HandleEvent(e);  // first, so that the drawable size set below wins
      input->SetPixelScale(platform->renderer->PixelScale());
      input->SetWindowSize(w, h);
      if (UiSystem* ui = UiSystem::Find()) ui->SetScreenSize(w, h);
      // HandleEvent has already had this event; falling through would deliver it twice.
      continue;
    }
    input->HandleEvent(e);
  }
  // A quit found among the events skips the frame; the test after it catches one requested during
  // the frame.
  if (engine->QuitRequested()) return false;
  if (runFrame) engine->Frame();
  return !engine->QuitRequested();
}

int RunWindowed(Engine& engine, Platform& platform) {
  WindowedLoop loop(engine, platform);
  while (loop.Step()) {
  }
  return 0;
}

}  // namespace rubble
