#pragma once
// A current OpenGL 3.3 core context with its output: an SDL window or an offscreen EGL display.
// Internal to the GL backend; no GL or SDL types here.
#include <memory>
#include <string>

namespace rubble {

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

/// EGL without a display (Mesa surfaceless platform, then the EGL device platform).
std::unique_ptr<GlContext> CreateEglContext(std::string& error);
/// An SDL window with a GL context; hidden for offscreen use.
std::unique_ptr<GlContext> CreateSdlContext(int width, int height, const std::string& title, bool hidden, bool vsync,
                                            std::string& error);

}  // namespace rubble
