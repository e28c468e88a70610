// An SDL2 window with an OpenGL 3.3 core context (landscape, resizable, high-DPI aware).
#include <SDL.h>

#include <string>

#include "platform/render/gl_context.h"
#include "platform/render/render_backend.h"

namespace rubble {
namespace {

// Owns the window, the context and one count of SDL's video subsystem, all handed over by
// CreateSdlContext on success.
class SdlContext final : public GlContext {
 public:
  SdlContext(SDL_Window* w, SDL_GLContext c, bool hidden) : window(w), context(c), hiddenWindow(hidden) {}
  ~SdlContext() override {
    // The context goes before its window, and the subsystem that serves both goes last.
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  const char* Kind() const override { return hiddenWindow ? "gl-offscreen" : "gl-window"; }
  bool HasWindow() const override { return !hiddenWindow; }
  void DrawableSize(int& w, int& h) override { SDL_GL_GetDrawableSize(window, &w, &h); }
  void WindowSize(int& w, int& h) override { SDL_GetWindowSize(window, &w, &h); }
  void Swap() override {
    // A hidden window has nothing to present, so Swap does nothing there.
    if (!hiddenWindow) SDL_GL_SwapWindow(window);
  }
  void* NativeWindow() override { return window; }
  void MakeCurrent() override {
    // Skips the switch when the context is already current on this thread.
    if (SDL_GL_GetCurrentContext() != context) SDL_GL_MakeCurrent(window, context);
  }

 private:
  SDL_Window* window;
  SDL_GLContext context;
  bool hiddenWindow;
};

/// An SDL window with a GL context; hidden for offscreen use.
std::unique_ptr<GlContext> CreateSdlContext(int width, int height, const std::string& title, bool hidden, bool vsync,
                                            std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window) {
    error = std::string("SDL window: ") + SDL_GetError();
    // Each failure undoes just the steps that succeeded before it, which keeps the subsystem count
    // balanced.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(window);
  if (!ctx) {
    error = std::string("SDL GL context: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(window, ctx);
  // An interval of -1 asks for adaptive sync, where a late frame is shown at once; where that is
  // unsupported the call fails and ordinary sync is used.
  if (!hidden && vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (hidden || !vsync) SDL_GL_SetSwapInterval(0);
  return std::make_unique<SdlContext>(window, ctx, hidden);
}

}  // namespace

// A request for a window goes straight to SDL. An offscreen one tries EGL first and a hidden
// window second, and error is written only when both fail, with both reasons in it.
std::unique_ptr<GlContext> CreateGlContext(const GlBackendRequest& req, std::string& error) {
  if (req.window) return CreateSdlContext(req.width, req.height, req.title, false, req.vsync, error);
  std::string eglError, sdlError;
  std::unique_ptr<GlContext> ctx = CreateEglContext(eglError);
  if (!ctx) ctx = CreateSdlContext(req.width, req.height, req.title, true, false, sdlError);
  if (!ctx) error = "EGL: " + eglError + "; hidden window: " + sdlError;
  return ctx;
}

}  // namespace rubble
