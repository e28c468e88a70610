#pragma once
// A current GL context with its output: on the desktop an SDL window or an offscreen EGL display
// (OpenGL 3.3 core), in the browser the page's canvas (WebGL 2). Internal to the GL backend; no GL
// or SDL types here.
#include <memory>
#include <string>

namespace rubble {

struct GlBackendRequest;

class GlContext {
 public:
  virtual ~GlContext() = default;
  /// "gl-window" or "gl-offscreen".
  virtual const char* Kind() const = 0;
  virtual bool HasWindow() const = 0;
  /// Pixels of the default framebuffer (0 x 0 when there is none).
  virtual void DrawableSize(int& w, int& h) = 0;
  /// Window size in screen units (pointer coordinates); 0 x 0 without a window.
  virtual void WindowSize(int& w, int& h) { w = h = 0; }
  virtual void Swap() = 0;
  /// Makes this context current on the calling thread (cheap when it already is).
  virtual void MakeCurrent() = 0;
  virtual void* NativeWindow() { return nullptr; }
};

/// The context the request asks for, from the target's own implementation (window_sdl.cpp on the
/// desktop, web/canvas_web.cpp in the browser); null with the reason in error.
std::unique_ptr<GlContext> CreateGlContext(const GlBackendRequest& request, std::string& error);

/// Desktop only: EGL without a display (Mesa surfaceless platform, then the EGL device platform).
std::unique_ptr<GlContext> CreateEglContext(std::string& error);

}  // namespace rubble
