// Landmarks of the cities: closed meshes, hit by attacks, breaking into fragments that fall.
#include "content/landmark_meshes.h"
#include "fracture/mesh_invariants.h"
#include "fracture/mesh_volume.h"
#include "game/fracture/fracture.h"
#include "game/fracture/fracture_fixture.h"
#include "game/fracture/fragment_batch.h"
#include "game/fracture/fragmenter.h"
#include "game/fracture/settled_fragment.h"
#include "game/scenes/setup/landmark_setup.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"

namespace rubble::test {
namespace {

using LandmarkTest = FractureFixture;

TEST_F(LandmarkTest, EveryKindIsAClosedOutwardMesh) {
  using content::LandmarkKind;
  for (LandmarkKind kind : {LandmarkKind::WaterTower, LandmarkKind::Statue, LandmarkKind::GlassDome,
                            LandmarkKind::Billboard, LandmarkKind::Wall}) {
    // Each kind is built at a low and a higher detail, so a seam that opens at just one
    // subdivision is caught too.
    for (int detail : {1, 3}) {
      const MeshData m = content::BuildLandmarkMesh(kind, detail);
      EXPECT_TRUE(fracture::CheckClosed(m).Watertight()) << content::LandmarkName(kind) << " detail " << detail;
      // A closed mesh turned inside out still passes the watertight check, but its signed volume
      // comes out negative. A volume above zero therefore shows that the faces wind outward.
      EXPECT_GT(fracture::SignedVolumePrecise(m), 0.0) << content::LandmarkName(kind);
      // Normals and uvs run parallel to the positions, one of each per vertex.
      EXPECT_EQ(m.normals.size(), m.positions.size());
      EXPECT_EQ(m.uvs.size(), m.positions.size());
    }
  }
}

TEST_F(LandmarkTest, RaysFindTheLandmarks) {
  SceneObject& city = engine.CreateObject("City");
  // The landmark is named after its kind plus an index, which is how the ray's hit is recognised
  // below as "GlassDome0".
  AddFractureLandmarks(engine, city, {{content::LandmarkKind::GlassDome, {0, 0, 0}, 0}});
  Frame();
  // The ray starts 50 above the origin, where the dome stands, and goes straight down, so nothing
  // else in this scene can be met first.
  const auto hit = Physics::Raycast(Vec3(0, 50, 0), Vec3(0, -1, 0));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->Object().Name(), "GlassDome0");
}

// A projectile of an attack flies into the landmark: it breaks into its pieces one cut per
// frame, and the pieces fall.
TEST_F(LandmarkTest, AnAttackThatHitsItBreaksItAndThePiecesFall) {
  SceneObject& city = engine.CreateObject("City");
  SceneObject& ground = engine.CreateObject("Ground");
  // The box is 1 high and centred at -0.5, which puts its top face at y = 0, the height the
  // landmark is placed at.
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
  // Without gravity the shot keeps its height of 5 all the way to the statue.
  body.SetUseGravity(false);
  body.SetMass(5);
  body.SetVelocity({40, 0, 0});
  // At 40 units per second the shot moves about 0.67 per frame and covers the 10 units to the
  // statue's axis in 15 frames. The limit of 60 leaves room and ends the loop if nothing breaks.
  for (int i = 0; i < 60 && !engine.FindByPath("City/Landmarks/Statue0Fragments"); ++i) Frame();
  SceneObject* root = engine.FindByPath("City/Landmarks/Statue0Fragments");
  ASSERT_NE(root, nullptr) << "the hit started a fracture";
  // Eight pieces take seven cuts at one per frame, so 20 frames leave time for the cuts and for
  // finishing the pieces.
  for (int i = 0; i < 20; ++i) Frame();
  // A lower bound, since the root can also hold the "MergedFragments" child once pieces have come
  // to rest.
  ASSERT_GE(root->ChildCount(), 8u);
  EXPECT_FALSE(engine.FindByPath("City/Landmarks/Statue0")->ActiveSelf());
  // Heights are summed over the whole root, so a single piece that already lies on the ground does
  // not decide the result.
  float before = 0;
  for (SceneObject* f : root->Children()) before += f->GetTransform().Position().y;
  for (int i = 0; i < 60; ++i) Frame();
  float after = 0;
  for (SceneObject* f : root->Children()) after += f->GetTransform().Position().y;
  EXPECT_LT(after, before) << "the pieces fall";
}

}  // namespace
}  // namespace rubble::test

namespace rubble::test {
namespace {

// Fragments that lie still are drawn as one mesh per material and frozen; a hit frees the one
// it hits, which is drawn on its own again.
TEST_F(LandmarkTest, RestingFragmentsAreDrawnMergedAndAHitFreesThem) {
  SceneObject& ground = engine.CreateObject("Ground");
  ground.GetTransform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().SetSize({100, 1, 100});
  SceneObject& city = engine.CreateObject("City");
  LandmarkOptions options;
  options.fragmentCount = 6;
  SceneObject* landmark = AddFractureLandmarks(engine, city, {{content::LandmarkKind::Statue, {0, 0, 0}, 0}}, options)[0];
  Fracture* f = landmark->GetComponent<Fracture>();
  // With this off the fragments are made inside CauseFracture. In the asynchronous test below, the
  // root exists after the call but stays empty for many frames.
  f->fractureOptions.asynchronous = false;
  f->CauseFracture();
  SceneObject* root = f->fragmentRoot.Get();
  ASSERT_NE(root, nullptr);
  auto* batch = root->GetComponent<FragmentBatch>();
  ASSERT_NE(batch, nullptr);
  // The loop gives the pieces up to 600 frames, ten simulated seconds, to come to rest, and stops
  // as soon as all six are merged.
  for (int i = 0; i < 600 && batch->MergedCount() < 6; ++i) Frame();
  ASSERT_EQ(batch->MergedCount(), 6) << "all pieces came to rest";
  SceneObject* merged = root->FindChild("MergedFragments");
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->GetComponent<MeshRenderer>()->SharedMaterials().size(), 2u);
  for (SceneObject* c : root->Children()) {
    // The merged object is a child of the same root as the pieces, but it is the one that must
    // stay visible, so it is left out of the checks.
    if (c == merged) continue;
    EXPECT_FALSE(c->GetComponent<MeshRenderer>()->Enabled()) << c->Name();
    EXPECT_EQ(c->GetComponent<RigidBody>()->Constraints(), Freeze::All) << c->Name();
  }
  SettledFragment* hit = root->Child(0)->GetComponent<SettledFragment>();
  ASSERT_NE(hit, nullptr);
  Collider& other = Hitter("Destroyer");
  // Weight times 0.02 is the impulse gravity gives the piece in 0.02 seconds. For a mass of 2 that
  // is 19.62 * 0.02 = 0.39, and the second hit of 25 times as much is 9.81. The limit for freeing
  // a piece must lie between the two.
  const float weight = root->Child(0)->GetComponent<RigidBody>()->Mass() * 9.81f;
  // The contact is handed over directly and no frame runs, so the impulse is exact and no real
  // collision can disturb the other pieces.
  hit->OnContactBegin(ContactWith(other, {weight * 0.02f, 0, 0}));
  EXPECT_TRUE(hit->settled) << "a push of its own weight does not free it";
  hit->OnContactBegin(ContactWith(other, {weight * 0.02f * 25, 0, 0}));
  EXPECT_FALSE(hit->settled);
  EXPECT_EQ(root->Child(0)->GetComponent<RigidBody>()->Constraints(), Freeze::None);
  EXPECT_TRUE(root->Child(1)->GetComponent<SettledFragment>()->settled) << "only the hit piece goes";
  // No frame runs after the hit, so the batch is brought up to date by hand before the drawing
  // state and the count, now 6 - 1 = 5, are read.
  batch->Refresh();
  EXPECT_TRUE(root->Child(0)->GetComponent<MeshRenderer>()->Enabled());
  EXPECT_EQ(batch->MergedCount(), 5);
}

// A big landmark's fragments need collision hulls for thousands of vertices: they are worked out
// a bounded amount per frame after the cuts, and the fragments then appear together with them.
TEST_F(LandmarkTest, AsynchronousFractureSpreadsTheFragmentHullsOverFramesAndTheFragmentsAppearTogether) {
  SceneObject& city = engine.CreateObject("City");
  LandmarkOptions options;
  options.fragmentCount = 24;
  options.detail = 5;
  SceneObject* landmark = AddFractureLandmarks(engine, city, {{content::LandmarkKind::GlassDome, {0, 0, 0}, 0}}, options)[0];
  Frame();
  Fracture* f = landmark->GetComponent<Fracture>();
  // The options above leave this at its default, so the test also pins that landmarks break
  // asynchronously unless told otherwise.
  ASSERT_TRUE(f->fractureOptions.asynchronous);
  f->CauseFracture();
  SceneObject* root = f->fragmentRoot.Get();
  ASSERT_NE(root, nullptr);
  int frames = 0;
  // Counts the frames until the first child appears. The count of 24 right after the loop shows
  // that no fragment came before the others.
  for (; frames < 200 && root->ChildCount() == 0; ++frames) {
    EXPECT_TRUE(landmark->ActiveSelf()) << "whole until its fragments are ready";
    Frame();
  }
  ASSERT_EQ(root->ChildCount(), 24u);
  EXPECT_FALSE(landmark->ActiveSelf());
  // Frames: the 23 cuts (the first in the call), the one that finishes the pieces and starts the
  // hulls, and one more per further batch of hull vertices.
  int batches = 1;
  std::size_t vertices = 0;
  for (SceneObject* c : root->Children()) {
    const std::size_t n = c->GetComponent<MeshFilter>()->SharedMesh()->Data().positions.size();
    // Repeats the packing in child order: a batch closes when the next piece would take it over
    // the limit. With a limit of 1000, pieces of 600, 300 and 200 would give two batches, 900 and
    // 200. The test for vertices > 0 lets a piece larger than the limit have a batch of its own
    // instead of opening an empty one.
    if (vertices > 0 && vertices + n > Fragmenter::kHullVerticesPerFrame) {
      ++batches;
      vertices = 0;
    }
    vertices += n;
    const auto& corners = c->GetComponent<MeshCollider>()->HullCorners();
    ASSERT_NE(corners, nullptr) << c->Name();
    // Spreading the work must not change it: the stored corners equal those computed in one go
    // from the same mesh.
    EXPECT_EQ(*corners, MeshCollider::HullCornersOf(c->GetComponent<MeshFilter>()->SharedMesh()->Data()));
  }
  EXPECT_GT(batches, 1) << "the landmark is big enough to need several frames of hulls";
  // The first of the 23 cuts happens in the call, which leaves 22 frames. One more finishes the
  // pieces and does the first batch, and each further batch adds one: 22 + 1 + (batches - 1).
  // Three batches give 25.
  EXPECT_EQ(frames, 24 + batches - 2);
}

}  // namespace
}  // namespace rubble::test
