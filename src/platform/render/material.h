#pragma once
// A material: a built-in shader plus named float, vector, colour and texture properties and
// shader keywords. Materials are shared assets (std::shared_ptr); a renderer's per-object
// instance is a copy made by Instantiate, so changing one car's colour changes only that car.
//
// Properties the built-in shaders read:
//   "_Color" (colour, default white), "_MainTex" (texture, default white),
//   "_EmissionColor" (colour, with keyword "_EMISSION"; added unlit and tinted by "_Color",
//   so a red material with white emission glows red),
//   sky: "_CubemapTransition" (0 day .. 1 night), "_Exposure" (default 1),
//   "_DayTopColor", "_DayHorizonColor", "_NightTopColor", "_NightHorizonColor" (optional).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vec4.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"

namespace rubble {

class Material {
 public:
  explicit Material(ShaderKind shader = ShaderKind::Lit, std::string name = "Material");
  /// Copies carry every property and get a new identity.
  Material(const Material& other);
  Material& operator=(const Material&) = delete;
  ~Material();
  /// Materials alive now (a soak watches it for leaks).
  static std::int64_t LiveCount();

  static std::shared_ptr<Material> Create(ShaderKind shader = ShaderKind::Lit, std::string name = "Material");
  /// Independent copy named "<name> (Instance)".
  std::shared_ptr<Material> Instantiate() const;

  const std::string& Name() const { return name; }
  void SetName(std::string n) { name = std::move(n); }
  ShaderKind Shader() const { return shader; }
  void SetShader(ShaderKind s);

  void SetFloat(std::string_view property, float value);
  /// fallback when the property was never set.
  float GetFloat(std::string_view property, float fallback = 0.0f) const;
  void SetVector(std::string_view property, Vec4 value);
  Vec4 GetVector(std::string_view property, Vec4 fallback = {}) const;
  void SetColor(std::string_view property, Color value);
  Color GetColor(std::string_view property, Color fallback = Color::White()) const;
  void SetTexture(std::string_view property, TextureHandle texture);
  TextureHandle GetTexture(std::string_view property) const;
  bool HasProperty(std::string_view property) const;

  /// The main colour "_Color".
  Color GetColor() const { return GetColor("_Color"); }
  void SetColor(Color c) { SetColor("_Color", c); }
  /// The main texture "_MainTex" (0 = white).
  TextureHandle MainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(TextureHandle t) { SetTexture("_MainTex", t); }

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::vector<std::string>& Keywords() const { return keywords; }

  /// Process-unique identity, used to sort and batch draws.
  std::uint64_t Id() const { return id; }
  /// Counts every change of any material's shader, properties or keywords: a renderer keeps a
  /// picture of still things only while it stands.
  static std::uint64_t EditCount();

 private:
  template <class T>
  struct Prop {
    std::string name;
    T value;
  };
  template <class T>
  static void Put(std::vector<Prop<T>>& list, std::string_view n, T v);
  template <class T>
  static const T* Find(const std::vector<Prop<T>>& list, std::string_view n);

  std::string name;
  ShaderKind shader;
  std::uint64_t id;
  std::vector<Prop<float>> floats;
  std::vector<Prop<Vec4>> vectors;
  std::vector<Prop<Color>> colors;
  std::vector<Prop<TextureHandle>> textures;
  std::vector<std::string> keywords;
};

}  // namespace rubble
