/*
 * Runs the game in a window until the engine is asked to quit. Each round hands the waiting SDL
 * events to the input layer and then advances the engine by one frame, so a frame sees all input
 * that arrived before it.
 */
#include "front_end.h"

#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/input/input_sdl.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"
#include "platform_setup.h"

namespace rubble {

int RunWindowed(Engine& engine, Platform& platform) {
  InputSdl sdlInput(*platform.input);
  InputSdl::InstallDeviceHooks();
  sdlInput.SetPixelScale(platform.renderer->PixelScale());
  sdlInput.SetWindowSize(platform.renderer->Width(), platform.renderer->Height());
  // May be null; resize events then take the ordinary path below.
  auto* window = static_cast<SDL_Window*>(platform.renderer->NativeWindow());
  while (!engine.QuitRequested()) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) engine.Quit();
      if (e.type == SDL_APP_WILLENTERBACKGROUND) engine.SetApplicationPaused(true);
      if (e.type == SDL_APP_DIDENTERFOREGROUND) engine.SetApplicationPaused(false);
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        sdlInput.HandleEvent(e);  // first, so that the drawable size set below wins
        sdlInput.SetPixelScale(platform.renderer->PixelScale());
        sdlInput.SetWindowSize(w, h);
        if (UiSystem* ui = UiSystem::Find()) ui->SetScreenSize(w, h);
        // The event was already handled above; falling through would handle it twice.
        continue;
      }
      sdlInput.HandleEvent(e);
    }
    engine.Frame();
  }
  return 0;
}

}  // namespace rubble
