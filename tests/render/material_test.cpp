/*
 * Checks when renderers share a material and when they get their own. GetMaterial and GetMaterials
 * give the renderer private copies, while SharedMaterial and MaterialFor only read what is in use.
 * Edits to a shared material therefore reach the renderers still using it, and edits to an
 * instance stay with its owner. The remaining checks cover named values, keywords and shader
 * lookup.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"

namespace rubble {
namespace {

TEST(MaterialInstances, ChangingOneCarsColourChangesOnlyThatCar) {
  Engine engine;
  auto paint = Material::Create(ShaderKind::Lit, "CarPaint");
  paint->SetColor(Color::Red());
  SceneObject& car = engine.CreateObject("Car");
  car.AddComponent<MeshFilter>(PrimitiveMesh(PrimitiveType::Cube));
  car.AddComponent<MeshRenderer>(paint);
  // Both copies are taken before the first GetMaterial call, while the car still uses the shared
  // paint.
  SceneObject& car2 = engine.Copy(car);
  SceneObject& car3 = engine.Copy(car);

  Material* own = car.GetComponent<MeshRenderer>()->GetMaterial();
  own->SetColor(Color::Black());
  EXPECT_EQ(car.GetComponent<MeshRenderer>()->GetMaterial(), own) << "the instance is made once";
  EXPECT_EQ(own->Name(), "CarPaint (Instance)");
  EXPECT_EQ(paint->GetColor(), Color::Red());
  EXPECT_EQ(car2.GetComponent<MeshRenderer>()->SharedMaterial(), paint);
  // Read through MaterialFor, since GetMaterial would give this car its own instance and spoil the
  // last check.
  EXPECT_EQ(car3.GetComponent<MeshRenderer>()->MaterialFor(0)->GetColor(), Color::Red());

  // The second car's own instance starts from the shared colour and stays apart from the first.
  Material* own2 = car2.GetComponent<MeshRenderer>()->GetMaterial();
  EXPECT_EQ(own2->GetColor(), Color::Red());
  own2->SetColor(Color::White());
  EXPECT_EQ(own->GetColor(), Color::Black());
  EXPECT_NE(own->Id(), own2->Id());

  // Changing the shared asset still reaches every renderer that uses it.
  paint->SetColor(Color::Blue());
  // This car never asked for its own material, so it still follows the shared one.
  EXPECT_EQ(car3.GetComponent<MeshRenderer>()->MaterialFor(0)->GetColor(), Color::Blue());
}

TEST(MaterialProperties, NamedValuesAndKeywords) {
  Material m(ShaderKind::Lit, "Beam");
  EXPECT_EQ(m.GetColor(), Color::White()) << "unset main colour reads white";
  // The second argument is the fallback for a name that has not been set.
  EXPECT_EQ(m.GetFloat("_CubemapTransition", 0.25f), 0.25f);
  m.SetFloat("_CubemapTransition", 0.75f);
  m.SetFloat("_CubemapTransition", 1.0f);
  EXPECT_EQ(m.GetFloat("_CubemapTransition"), 1.0f);
  const float inf = std::numeric_limits<float>::infinity();
  m.SetVector("CutPlaneOrigin", {inf, inf, inf, 0});
  // Infinity must be stored as it is, without clamping.
  EXPECT_TRUE(std::isinf(m.GetVector("CutPlaneOrigin").x));
  m.SetVector("CutPlaneNormal", {0, 1, 0, 0});
  EXPECT_EQ(m.GetVector("CutPlaneNormal"), Vec4(0, 1, 0, 0));
  EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
  m.EnableKeyword("_EMISSION");
  // Enabled twice on purpose: keywords behave as a set, so the count below stays at one.
  m.EnableKeyword("_EMISSION");
  m.SetColor("_EmissionColor", Color::White());
  EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(m.Keywords().size(), 1u);
  auto copy = m.Instantiate();
  // Done after Instantiate, so a keyword list shared between the two would lose the entry in the
  // copy as well.
  m.DisableKeyword("_EMISSION");
  EXPECT_TRUE(copy->IsKeywordEnabled("_EMISSION")) << "instances keep their own keywords";
  EXPECT_TRUE(copy->HasProperty("CutPlaneNormal"));
  EXPECT_FALSE(copy->HasProperty("Missing"));
  ShaderKind k;
  ASSERT_TRUE(FindShader("Additive", k));
  EXPECT_EQ(k, ShaderKind::Additive);
  EXPECT_FALSE(FindShader("Standard", k));
}

TEST(MaterialInstances, SubMeshMaterialsRepeatTheLast) {
  Engine engine;
  SceneObject& o = engine.CreateObject("Fragment");
  auto& r = o.AddComponent<MeshRenderer>();
  // With no materials assigned there is no last one to repeat, so the result is null.
  EXPECT_EQ(r.MaterialFor(0), nullptr);
  auto surface = Material::Create(), inside = Material::Create();
  r.SetSharedMaterials({surface, inside});
  EXPECT_EQ(r.MaterialFor(1), inside.get());
  // Two materials are set, so index 5 falls back to the one at index 1.
  EXPECT_EQ(r.MaterialFor(5), inside.get());
  const auto mats = r.GetMaterials();
  ASSERT_EQ(mats.size(), 2u);
  EXPECT_NE(mats[1], inside.get());
  // After GetMaterials the renderer itself draws with the copies, not only the caller.
  EXPECT_EQ(r.MaterialFor(1), mats[1]);
}

}  // namespace
}  // namespace rubble
