#pragma once
// The GL entry points in the browser: WebGL 2 through emscripten's OpenGL ES 3.0 bindings.
// Each target has its own gl_api.h (the build picks the folder); the GL backend includes only
// this header.
#include <GLES3/gl3.h>

namespace rubble::gl_api {

/// WebGL 2 is OpenGL ES 3.0, which has everything the backend takes from GL 3.3; the context
/// either exists with it or not at all.
inline int Version() { return 33; }
/// Asking WebGL for its error waits for all the GPU work queued so far (the browser runs the GL
/// in another process), which would stall every frame: the backend asks only while setting up.
inline constexpr bool kCheapErrorQuery = false;
/// WebGL has no texture swizzle: one-channel textures go up as white with the channel in alpha.
inline constexpr bool kTextureSwizzle = false;
/// Not reached without swizzle (one-channel textures are expanded before they go up).
inline void ReadRedAsWhiteWithAlpha() {}
/// ES needs precisions; the shadow samplers have no default one.
inline constexpr const char* kShaderPreamble =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";

}  // namespace rubble::gl_api
