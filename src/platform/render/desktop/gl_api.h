#pragma once
// The GL entry points on the desktop: OpenGL 3.3 core through libepoxy. Each target has its own
// gl_api.h (the build picks the folder); the GL backend includes only this header.
#include <epoxy/gl.h>

namespace rubble::gl_api {

/// GL version of the current context as major * 10 + minor (33 for 3.3).
inline int Version() { return epoxy_gl_version(); }
/// Asking for the GL error is cheap enough to do once a frame.
inline constexpr bool kCheapErrorQuery = true;
/// Desktop GL reads a one-channel texture as (1, 1, 1, red) through its swizzle.
inline constexpr bool kTextureSwizzle = true;
/// Makes the bound one-channel texture read as (1, 1, 1, red).
inline void ReadRedAsWhiteWithAlpha() {
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
}
/// What every shader starts with: the backend's shaders are written for GL 3.3 core and GLSL ES
/// 3.00 alike.
inline constexpr const char* kShaderPreamble = "#version 330 core\n";

}  // namespace rubble::gl_api
