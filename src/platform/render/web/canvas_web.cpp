// The browser's GL context: a WebGL 2 context on the page's canvas, through SDL's emscripten
// video driver. The page's style sheet sizes the canvas; SDL follows that size and the device
// pixel ratio (a high-DPI window), so the drawable is the canvas in device pixels. There is no
// offscreen context in the browser.
#include <SDL.h>

#include <string>

#include "platform/render/gl_context.h"
#include "platform/render/render_backend.h"

namespace rubble {
namespace {

class CanvasContext final : public GlContext {
 public:
  CanvasContext(SDL_Window* w, SDL_GLContext c) : window(w), context(c) {}
  ~CanvasContext() override {
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  const char* Kind() const override { return "webgl2"; }
  bool HasWindow() const override { return true; }
  void DrawableSize(int& w, int& h) override { SDL_GL_GetDrawableSize(window, &w, &h); }
  void WindowSize(int& w, int& h) override { SDL_GetWindowSize(window, &w, &h); }
  // The browser shows the canvas when the frame's script returns; there is nothing to swap.
  void Swap() override {}
  void* NativeWindow() override { return window; }
  void MakeCurrent() override {}

 private:
  SDL_Window* window;
  SDL_GLContext context;
};

}  // namespace

std::unique_ptr<GlContext> CreateGlContext(const GlBackendRequest& req, std::string& error) {
  if (!req.window) {
    error = "the browser has no offscreen GL context";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The scene has its own depth buffer and the frame is copied to the canvas by a blit, which a
  // multisampled canvas would refuse: the canvas needs neither.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  SDL_Window* window = SDL_CreateWindow(req.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, req.width,
                                        req.height, flags);
  if (!window) {
    error = std::string("SDL window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(window);
  if (!ctx) {
    error = std::string("WebGL 2: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(window, ctx);
  return std::make_unique<CanvasContext>(window, ctx);
}

}  // namespace rubble
