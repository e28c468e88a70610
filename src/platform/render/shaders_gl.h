#pragma once
// GLSL 330 core sources of the built-in shaders. Internal to the GL backend.

namespace rubble::shaders {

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
