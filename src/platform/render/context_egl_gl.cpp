// Offscreen OpenGL through EGL: no window system needed, so CI machines render screenshots.
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <string>

#include "platform/render/gl_context.h"

namespace rubble {
namespace {

// Owns the context but not the display. With no surface there is no default framebuffer, so the
// size is 0 x 0, Swap does nothing, and drawing has to target framebuffer objects.
class EglContext final : public GlContext {
 public:
  EglContext(EGLDisplay d, EGLContext c) : display(d), context(c) {}
  ~EglContext() override {
    // EGL defers destroying a context that is still current, so it is released from this thread
    // first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    // The display stays initialised: the next renderer reuses it, and terminating would unload
    // the driver, which some drivers do not survive being loaded again in one process.
  }
  const char* Kind() const override { return "gl-offscreen"; }
  bool HasWindow() const override { return false; }
  void DrawableSize(int& w, int& h) override { w = h = 0; }
  void Swap() override {}
  void MakeCurrent() override {
    if (eglGetCurrentContext() != context) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
  }

 private:
  EGLDisplay display;
  EGLContext context;
};

bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  // Padding both strings with spaces matches whole names only: "EGL_EXT_device" is not found
  // inside "EGL_EXT_device_enumeration".
  const std::string s = std::string(" ") + list + " ";
  return s.find(std::string(" ") + name + " ") != std::string::npos;
}

// On success the returned context is already current on the calling thread; on failure the result
// is null and error says which step failed.
std::unique_ptr<GlContext> TryDisplay(EGLDisplay display, std::string& error) {
  if (display == EGL_NO_DISPLAY) {
    error = "no EGL display";
    return nullptr;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) {
    error = "eglInitialize failed";
    return nullptr;
  }
  // eglCreateContext uses the API bound to this thread, which is OpenGL ES unless changed, so this
  // must come before it.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error = "EGL has no desktop OpenGL";
    eglTerminate(display);
    return nullptr;
  }
  // The default surface type asks for window support, which would rule out configs on a
  // display-less platform; a mask of 0 accepts any.
  const EGLint configAttribs[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  eglChooseConfig(display, configAttribs, &config, 1, &count);
  const EGLint ctxAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  // With no matching config the context is requested without one, and a driver that refuses ends
  // in the error below.
  EGLContext ctx = eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, ctxAttribs);
  if (ctx == EGL_NO_CONTEXT) {
    error = "no OpenGL 3.3 core context from EGL";
    eglTerminate(display);
    return nullptr;
  }
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
    error = "EGL context without a surface cannot be made current";
    eglDestroyContext(display, ctx);
    eglTerminate(display);
    return nullptr;
  }
  return std::make_unique<EglContext>(display, ctx);
}

}  // namespace

// Takes the first platform that yields a context. error may hold the surfaceless failure even when
// a device then succeeds, so callers must test the pointer, not the string.
std::unique_ptr<GlContext> CreateEglContext(std::string& error) {
  const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!ext) {
    error = "EGL client extensions unavailable";
    return nullptr;
  }
  std::string why;
  if (HasExtension(ext, "EGL_MESA_platform_surfaceless")) {
    if (auto c = TryDisplay(eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr), why))
      return c;
    error = "surfaceless: " + why;
  }
  if (HasExtension(ext, "EGL_EXT_platform_device") && HasExtension(ext, "EGL_EXT_device_enumeration")) {
    EGLDeviceEXT devices[8];
    EGLint n = 0;
    if (eglQueryDevicesEXT(8, devices, &n)) {
      for (EGLint i = 0; i < n; ++i) {
        // why is overwritten by each failing device, so the final message names the last one's
        // reason.
        if (auto c = TryDisplay(eglGetPlatformDisplayEXT(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr), why)) return c;
      }
    }
    error += (error.empty() ? "" : "; ") + std::string("device: ") + (why.empty() ? "no EGL device" : why);
  }
  if (error.empty()) error = "EGL offers no display-less platform";
  return nullptr;
}

}  // namespace rubble
