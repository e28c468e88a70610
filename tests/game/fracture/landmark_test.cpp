// Landmarks of the cities: closed meshes, hit by attacks, breaking into fragments that fall.
#include "content/landmark_meshes.h"
#include "fracture/mesh_invariants.h"
#include "fracture/mesh_volume.h"
#include "game/fracture/fracture.h"
#include "game/fracture/fracture_fixture.h"
#include "game/fracture/landmark_setup.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"

namespace rubble::test {
namespace {

using LandmarkTest = FractureFixture;

TEST_F(LandmarkTest, EveryKindIsAClosedOutwardMesh) {
  using content::LandmarkKind;
  for (LandmarkKind kind : {LandmarkKind::WaterTower, LandmarkKind::Statue, LandmarkKind::GlassDome,
                            LandmarkKind::Billboard, LandmarkKind::Wall}) {
    for (int detail : {1, 3}) {
      const MeshData m = content::BuildLandmarkMesh(kind, detail);
      EXPECT_TRUE(fracture::CheckClosed(m).Watertight()) << content::LandmarkName(kind) << " detail " << detail;
      EXPECT_GT(fracture::SignedVolumePrecise(m), 0.0) << content::LandmarkName(kind);
      EXPECT_EQ(m.normals.size(), m.positions.size());
      EXPECT_EQ(m.uvs.size(), m.positions.size());
    }
  }
}

TEST_F(LandmarkTest, RaysFindTheLandmarks) {
  SceneObject& city = engine.CreateObject("City");
  AddFractureLandmarks(engine, city, {{content::LandmarkKind::GlassDome, {0, 0, 0}, 0}});
  Frame();
  const auto hit = Physics::Raycast(Vec3(0, 50, 0), Vec3(0, -1, 0));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->Object().Name(), "GlassDome0");
}

// A projectile of an attack flies into the landmark: it breaks into its pieces one cut per
// frame, and the pieces fall.
TEST_F(LandmarkTest, AnAttackThatHitsItBreaksItAndThePiecesFall) {
  SceneObject& city = engine.CreateObject("City");
  SceneObject& ground = engine.CreateObject("Ground");
  ground.GetTransform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().SetSize({200, 1, 200});
  LandmarkOptions options;
  options.fragmentCount = 8;
  AddFractureLandmarks(engine, city, {{content::LandmarkKind::Statue, {0, 0, 0}, 0}}, options);
  Frame();
  SceneObject& shot = engine.CreateObject("Shot");
  shot.SetTag("Destroyer");
  shot.GetTransform().SetPosition({-10, 5, 0});
  shot.AddComponent<SphereCollider>().SetRadius(0.4f);
  auto& body = shot.AddComponent<RigidBody>();
  body.SetUseGravity(false);
  body.SetMass(5);
  body.SetVelocity({40, 0, 0});
  for (int i = 0; i < 60 && !engine.FindByPath("City/Landmarks/Statue0Fragments"); ++i) Frame();
  SceneObject* root = engine.FindByPath("City/Landmarks/Statue0Fragments");
  ASSERT_NE(root, nullptr) << "the hit started a fracture";
  for (int i = 0; i < 20; ++i) Frame();
  ASSERT_GE(root->ChildCount(), 8u);
  EXPECT_FALSE(engine.FindByPath("City/Landmarks/Statue0")->ActiveSelf());
  float before = 0;
  for (SceneObject* f : root->Children()) before += f->GetTransform().Position().y;
  for (int i = 0; i < 60; ++i) Frame();
  float after = 0;
  for (SceneObject* f : root->Children()) after += f->GetTransform().Position().y;
  EXPECT_LT(after, before) << "the pieces fall";
}

}  // namespace
}  // namespace rubble::test
