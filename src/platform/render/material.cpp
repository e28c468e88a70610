/*
 * Keeps a material's properties in small per-type name/value lists that are searched linearly,
 * with writes going through Put and reads through Find. Construction and copying draw a new id
 * from a shared counter and raise the live count, which the destructor lowers. Shader, property
 * and keyword setters also raise one process-wide edit counter, but only when something really
 * changes, so repeating the same settings each frame leaves it still.
 */
#include "platform/render/material.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace rubble {
namespace {
std::atomic<std::uint64_t> gNextMaterialId{1};
std::atomic<std::int64_t> gLiveMaterials{0};
}

std::string_view ShaderName(ShaderKind kind) {
  switch (kind) {
    case ShaderKind::Lit: return "Lit";
    case ShaderKind::Unlit: return "Unlit";
    case ShaderKind::Transparent: return "Transparent";
    case ShaderKind::Additive: return "Additive";
    case ShaderKind::Sky: return "Sky";
  }
  // Reached only by a value outside the enumerators, which is then named like Lit.
  return "Lit";
}

// Matches the exact, case-sensitive name and leaves out untouched on failure. A new kind must be
// added to this list as well as to ShaderName, or it cannot be found by name.
bool FindShader(std::string_view n, ShaderKind& out) {
  for (ShaderKind k : {ShaderKind::Lit, ShaderKind::Unlit, ShaderKind::Transparent, ShaderKind::Additive, ShaderKind::Sky}) {
    if (ShaderName(k) == n) {
      out = k;
      return true;
    }
  }
  return false;
}

Material::Material(ShaderKind s, std::string n) : name(std::move(n)), shader(s), id(gNextMaterialId++) {
  ++gLiveMaterials;
}

Material::Material(const Material& o)
    : name(o.name), shader(o.shader), id(gNextMaterialId++), floats(o.floats), vectors(o.vectors),
      colors(o.colors), textures(o.textures), keywords(o.keywords) {
  ++gLiveMaterials;
}

Material::~Material() { --gLiveMaterials; }

std::int64_t Material::LiveCount() { return gLiveMaterials; }

std::shared_ptr<Material> Material::Create(ShaderKind s, std::string n) {
  return std::make_shared<Material>(s, std::move(n));
}

std::shared_ptr<Material> Material::Instantiate() const {
  auto m = std::make_shared<Material>(*this);
  m->name = name + " (Instance)";
  return m;
}

namespace {
std::uint64_t gEdits = 0;
}  // namespace

std::uint64_t Material::EditCount() { return gEdits; }

void Material::SetShader(ShaderKind s) {
  if (s != shader) ++gEdits;
  shader = s;
}

// The first write of a name counts as an edit even if the value equals a getter's fallback, since
// HasProperty now answers differently. On a new material, setting "_Exposure" to 1 twice adds one
// entry and one edit.
template <class T>
void Material::Put(std::vector<Prop<T>>& list, std::string_view n, T v) {
  for (auto& p : list) {
    if (p.name == n) {
      // The comparison is bytewise, so for floats -0 over 0 counts as an edit while rewriting an
      // identical NaN does not.
      if (std::memcmp(&p.value, &v, sizeof v) != 0) ++gEdits;  // setting the same value changes nothing
      p.value = v;
      return;
    }
  }
  ++gEdits;
  list.push_back({std::string(n), v});
}

// The pointer aims into the list and goes stale once Put appends to it, so the getters copy the
// value out at once.
template <class T>
const T* Material::Find(const std::vector<Prop<T>>& list, std::string_view n) {
  for (const auto& p : list)
    if (p.name == n) return &p.value;
  return nullptr;
}

void Material::SetFloat(std::string_view p, float v) { Put(floats, p, v); }
float Material::GetFloat(std::string_view p, float fallback) const {
  const float* v = Find(floats, p);
  return v ? *v : fallback;
}
void Material::SetVector(std::string_view p, Vec4 v) { Put(vectors, p, v); }
Vec4 Material::GetVector(std::string_view p, Vec4 fallback) const {
  const Vec4* v = Find(vectors, p);
  return v ? *v : fallback;
}
void Material::SetColor(std::string_view p, Color v) { Put(colors, p, v); }
Color Material::GetColor(std::string_view p, Color fallback) const {
  const Color* v = Find(colors, p);
  return v ? *v : fallback;
}
void Material::SetTexture(std::string_view p, TextureHandle t) { Put(textures, p, t); }
TextureHandle Material::GetTexture(std::string_view p) const {
  const TextureHandle* v = Find(textures, p);
  return v ? *v : 0;
}
// The lists are independent: one name may hold both a float and a colour, and either makes this
// true.
bool Material::HasProperty(std::string_view p) const {
  return Find(floats, p) || Find(vectors, p) || Find(colors, p) || Find(textures, p);
}

void Material::EnableKeyword(std::string_view k) {
  if (IsKeywordEnabled(k)) return;
  keywords.emplace_back(k);
  ++gEdits;
}
void Material::DisableKeyword(std::string_view k) {
  // remove returns the old end when nothing matched, so disabling an absent keyword is not an
  // edit.
  const auto end = std::remove(keywords.begin(), keywords.end(), k);
  if (end != keywords.end()) ++gEdits;
  keywords.erase(end, keywords.end());
}
bool Material::IsKeywordEnabled(std::string_view k) const {
  return std::find(keywords.begin(), keywords.end(), k) != keywords.end();
}

}  // namespace rubble
