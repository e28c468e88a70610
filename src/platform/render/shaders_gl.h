#pragma once
// Sources of the built-in shaders, written so that GLSL 330 core and GLSL ES 3.00 both accept
// them; the backend puts its target's version and precision lines (gl_api.h) in front. Internal
// to the GL backend.

namespace rubble::shaders {

extern const char* const kFog;
extern const char* const kMeshVs;
extern const char* const kMeshFs;
extern const char* const kDepthVs;
extern const char* const kDepthFs;
extern const char* const kSkyVs;
extern const char* const kSkyFs;
extern const char* const kEffectVs;
extern const char* const kEffectFs;
extern const char* const kFullscreenVs;
extern const char* const kVignetteFs;
extern const char* const kOverlayVs;
extern const char* const kOverlayFs;

}  // namespace rubble::shaders
