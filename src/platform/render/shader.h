#pragma once
// The built-in shaders. Lit draws with the directional light, ambient, shadows and fog; the
// keyword "_EMISSION" adds "_EmissionColor". Transparent blends by alpha, Additive adds (fire,
// sparks, glows); both draw after opaque geometry without writing depth. Sky fills the
// background from a sky material.
#include <string_view>

namespace rubble {

enum class ShaderKind { Lit, Unlit, Transparent, Additive, Sky };

/// "Lit", "Unlit", "Transparent", "Additive", "Sky".
std::string_view ShaderName(ShaderKind kind);
/// Lookup by the names above; false for an unknown name.
bool FindShader(std::string_view name, ShaderKind& out);
inline bool IsTransparent(ShaderKind k) { return k == ShaderKind::Transparent || k == ShaderKind::Additive; }

}  // namespace rubble
