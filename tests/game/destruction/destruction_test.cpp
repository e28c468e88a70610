// Buildings: coins and demolition reports per hit, pieces knocked out by the hit sphere, the
// ways a building breaks (health, start broken, no support, explosive) and the break effects.
#include <set>
#include <string>

#include "game/destruction/city_fixture.h"
#include "game/destruction/register.h"
#include "platform/audio/sound_clip.h"
#include "platform/audio/sound_source.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"

namespace rubble::test {
namespace {

using DestructionTest = CityFixture;

// One row of the hit table. The three lists run in parallel and need the same length, as the test
// indexes them together without a bounds check. Coins are given per hit, while reports are running
// totals.
struct HitCase {
  const char* name;
  std::vector<float> damages;
  std::vector<int> coinsPerHit;   // coins paid by each hit
  std::vector<int> reportsAfter;  // demolition reports counted after each hit
  float healthAfter;
};

// GoogleTest builds a fresh fixture for each row, so coins, reports and health do not carry over
// between rows.
class DestructionHits : public CityFixture, public ::testing::WithParamInterface<HitCase> {};

// A hit that leaves the building standing pays 5 coins per whole point of damage, and the hit that
// breaks it pays a flat 500.
TEST_P(DestructionHits, PaysAndReportsPerHit) {
  const HitCase& c = GetParam();
  Building b = MakeBuilding({0, 0, 0}, 4);
  Frame();
  // A radius that reaches no piece keeps the building standing between hits.
  const AttackInfo far = Hit({50, 0, 50}, 0.1f, 0);
  for (std::size_t i = 0; i < c.damages.size(); ++i) {
    AttackInfo hit = far;
    hit.damage = c.damages[i];
    // Coins add up over the row, so each hit is judged by the difference it makes.
    const int before = Coins();
    b.destruction->RecieveDamage(hit);
    EXPECT_EQ(Coins() - before, c.coinsPerHit[i]) << c.name << " hit " << i;
    EXPECT_EQ(Reports(), c.reportsAfter[i]) << c.name << " hit " << i;
  }
  EXPECT_FLOAT_EQ(b.destruction->Health, c.healthAfter);
}

// Health starts at 100 and loses the full damage even where the pay is cut: 12.7 pays 5 x 12 = 60
// but leaves 87.3. In the first row 100 damage pays 5 x 100 and leaves 0, then 1 more takes health
// to -1 and pays the break bonus. The function at the end turns each row's name into the test
// name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, DestructionHits,
    ::testing::Values(
        // Exactly 0 is still standing and pays for the damage; any further damage breaks it.
        HitCase{"ExactlyZero", {100, 1}, {500, 500}, {0, 1}, -1},
        // The breaking hit pays the break bonus only, not 5 x 45.
        HitCase{"ThirtyThirtyFortyFive", {30, 30, 45}, {150, 150, 500}, {0, 0, 1}, -5},
        // The fraction of the damage is dropped before paying.
        HitCase{"FractionalDamage", {12.7f}, {60}, {0}, 87.3f},
        // A broken building ignores further hits: no coins, no report, health unchanged.
        HitCase{"BrokenIgnoresHits", {101, 30, 500}, {500, 0, 0}, {1, 1, 1}, -1},
        HitCase{"NoDamage", {0}, {0}, {0}, 100}),
    [](const ::testing::TestParamInfo<HitCase>& p) { return std::string(p.param.name); });

TEST_F(DestructionTest, BreakingHitSwitchesOnDustAndReleasesEveryPiece) {
  SceneObject& dust = engine.CreateObject("Dust");
  dust.SetActive(false);
  Building b = MakeBuilding({0, 0, 0}, 4, [&](Destruction& d) { d.destParticles = dust; });
  Frame();
  // The pieces were added with ordinary bodies; Destruction makes them kinematic at its start,
  // which holds the building up until it breaks.
  for (SceneObject* p : b.pieces) EXPECT_TRUE(p->GetComponent<RigidBody>()->IsKinematic());

  // The sphere is far from the building, so the pieces released later are freed by the break and
  // not by a direct hit. Two hits of 60 take health to 40 and then to -20.
  b.destruction->RecieveDamage(Hit({50, 0, 50}, 0.1f, 60));
  EXPECT_FALSE(dust.ActiveSelf()) << "a hit the building survives shows no dust";
  b.destruction->RecieveDamage(Hit({50, 0, 50}, 0.1f, 60));
  EXPECT_TRUE(dust.ActiveSelf());
  EXPECT_TRUE(b.destruction->isDestroyed);
  for (SceneObject* p : b.pieces) {
    RigidBody* rb = p->GetComponent<RigidBody>();
    EXPECT_FALSE(rb->IsKinematic());
    EXPECT_EQ(rb->Constraints(), Freeze::None);
    EXPECT_EQ(p->Tag(), "Destroyed");
    EXPECT_TRUE(p->ActiveSelf()) << "a break releases pieces, it does not hide them";
  }
}

TEST_F(DestructionTest, HitSphereRemovesPiecesOfEveryBuildingButChangesOnlyOwnHealth) {
  Building own = MakeBuilding({0, 0, 0}, 3);
  Building neighbour = MakeBuilding({1.2f, 0, 0}, 3);
  Building farAway = MakeBuilding({20, 0, 0}, 3);
  // Frozen first, so that the check for Freeze::None below shows the hit cleared the constraints.
  for (auto* p : own.pieces) p->GetComponent<RigidBody>()->SetConstraints(Freeze::All);
  Frame();

  // Sphere around the lowest pieces of the first two buildings (centres at y = 1.5).
  own.destruction->RecieveDamage(Hit({0.6f, 1.5f, 0}, 0.3f, 10));

  // The sphere spans x 0.3 to 0.9 and y 1.2 to 1.8. The first column's boxes end at x 0.5 and the
  // second's begin at 0.7, so it touches both lowest boxes, while the next ones up start at y 2.
  for (Building* b : {&own, &neighbour}) {
    SceneObject* hitPiece = b->pieces[0];
    EXPECT_FALSE(hitPiece->ActiveSelf());
    EXPECT_EQ(hitPiece->Tag(), "Destroyed");
    RigidBody* rb = hitPiece->GetComponent<RigidBody>();
    EXPECT_FALSE(rb->IsKinematic());
    EXPECT_EQ(rb->Constraints(), Freeze::None);
    for (std::size_t i = 1; i < b->pieces.size(); ++i) {
      EXPECT_TRUE(b->pieces[i]->ActiveSelf()) << "piece " << i << " is outside the sphere";
      EXPECT_EQ(b->pieces[i]->Tag(), "Building");
      EXPECT_TRUE(b->pieces[i]->GetComponent<RigidBody>()->IsKinematic());
    }
  }
  for (SceneObject* p : farAway.pieces) EXPECT_TRUE(p->ActiveSelf());
  EXPECT_FLOAT_EQ(own.destruction->Health, 90);
  EXPECT_FLOAT_EQ(neighbour.destruction->Health, 100);
  EXPECT_FALSE(neighbour.destruction->isDestroyed);
  // 10 damage pays 5 x 10 once. The piece knocked out of the neighbour earns nothing and costs
  // that building no health.
  EXPECT_EQ(Coins(), 50);
  EXPECT_EQ(Reports(), 0);
}

TEST_F(DestructionTest, BrokenBuildingHitRemovesNoPieces) {
  Building b = MakeBuilding({0, 0, 0}, 3);
  Frame();
  b.destruction->Break();
  // A radius of 5 covers the whole column, so the pieces stay only because the building was
  // already broken.
  b.destruction->RecieveDamage(Hit({0, 2.5f, 0}, 5, 10));
  for (SceneObject* p : b.pieces) EXPECT_TRUE(p->ActiveSelf());
}

TEST_F(DestructionTest, RootOnPieceLayerIsReleasedButStaysVisible) {
  Building b = MakeBuilding({0, 0, 0}, 1);
  b.root->SetLayer(Destruction::kPieceLayer);
  b.root->AddComponent<BoxCollider>();
  Frame();
  // The sphere reaches up to y 0.4 and the only piece starts at y 1, so just the root's own
  // collider is hit. Hiding the root would hide the entire building with it, which is why it is
  // released but left active.
  b.destruction->RecieveDamage(Hit({0, 0, 0}, 0.4f, 1));
  EXPECT_TRUE(b.root->ActiveSelf());
  EXPECT_EQ(b.root->Tag(), "Destroyed");
}

TEST_F(DestructionTest, PieceWithoutRigidBodyStillVanishes) {
  Building b = MakeBuilding({0, 0, 0}, 1);
  SceneObject& loose = engine.CreateObject("Bare", b.root);
  loose.SetLayer(Destruction::kPieceLayer);
  // Well above the ordinary piece, which ends at y 2, so the hit touches this object alone.
  loose.GetTransform().SetPosition({0, 5, 0});
  loose.AddComponent<BoxCollider>();
  Frame();
  b.destruction->RecieveDamage(Hit({0, 5, 0}, 0.4f, 1));
  EXPECT_FALSE(loose.ActiveSelf());
  EXPECT_FLOAT_EQ(b.destruction->Health, 99);
}

TEST_F(DestructionTest, BreakIsOnceWhicheverWayItIsReached) {
  Building b = MakeBuilding({0, 0, 0}, 2);
  Frame();
  // 200 damage breaks the building at once and pays the single bonus of 500.
  b.destruction->RecieveDamage(Hit({50, 0, 0}, 0.1f, 200));
  ASSERT_EQ(Coins(), 500);
  // The tornado breaks buildings directly; an explosive break of a broken building still pushes.
  b.destruction->Break();
  b.destruction->BreakWithExplosiveForce(10, 5);
  Frame();
  EXPECT_EQ(Coins(), 500);
  EXPECT_EQ(Reports(), 1);
}

TEST_F(DestructionTest, StartBrokenBreaksOnFirstFrame) {
  Building b = MakeBuilding({0, 0, 0}, 3, [](Destruction& d) { d.startBroken = true; });
  // The flag takes effect at the component's start, so nothing is broken or reported before the
  // first frame.
  EXPECT_EQ(Reports(), 0);
  Frame();
  EXPECT_FALSE(b.destruction->together);
  EXPECT_TRUE(b.destruction->isDestroyed);
  EXPECT_EQ(Coins(), 500);
  EXPECT_EQ(Reports(), 1);
  for (SceneObject* p : b.pieces) EXPECT_FALSE(p->GetComponent<RigidBody>()->IsKinematic());
  // Further frames must not break the building again or add another report.
  engine.RunFrames(5, kDt);
  EXPECT_EQ(Reports(), 1);
}

TEST_F(DestructionTest, RigidBodiesOfInactivePiecesAreNotCollected) {
  Building b = MakeBuilding({0, 0, 0}, 3);
  // Set by hand because the start does not reach inactive pieces; the check after the break then
  // shows that the body was left alone.
  b.pieces[1]->GetComponent<RigidBody>()->SetKinematic(true);  // as the scene data has it
  b.pieces[1]->SetActive(false);
  Frame();
  // Bodies are gathered once the first frame runs, and the break releases only those, so a piece
  // inactive at that time keeps its body state and its tag.
  EXPECT_EQ(b.destruction->rigids.size(), 2u);
  b.destruction->Break();
  EXPECT_TRUE(b.pieces[1]->GetComponent<RigidBody>()->IsKinematic());
  EXPECT_EQ(b.pieces[1]->Tag(), "Building");
}

TEST_F(DestructionTest, NoSupportBelowBreaksAndKeepsLogging) {
  // Created before the first frame so that it catches the line logged when the support is missing.
  LogCapture log;
  SceneObject& ground = engine.CreateObject("Ground");
  ground.GetTransform().SetPosition({0, -0.5f, 0});
  // Centred at y -0.5 and one unit thick, the ground has its top at y 0 and reaches from x -5 to
  // 5.
  ground.AddComponent<BoxCollider>().SetSize({10, 1, 10});

  // The root sits at y 0.5, so a probe of length 1 gets down to y -0.5 and meets the ground. The
  // other building is at x 30, beyond the ground's edge. Their own pieces lie above the roots, out
  // of the downward probe's way.
  Building supported = MakeBuilding({0, 0.5f, 0}, 2, [](Destruction& d) { d.breakOnNoSupports = true; });
  Building floating = MakeBuilding({30, 10, 0}, 2, [](Destruction& d) { d.breakOnNoSupports = true; });
  Frame();
  EXPECT_FALSE(supported.destruction->isDestroyed) << "ground 0.5 below, probe 1 long";
  EXPECT_TRUE(floating.destruction->isDestroyed);
  EXPECT_TRUE(log.Contains("No Support Found", LogLevel::Info));
  EXPECT_EQ(Reports(), 1);
  EXPECT_EQ(Coins(), 500);

  // Three more frames must add at least three lines, one for each repeated probe, while the report
  // count stays at 1.
  const std::size_t linesAfterBreak = log.Count(LogLevel::Info);
  engine.RunFrames(3, kDt);
  EXPECT_GE(log.Count(LogLevel::Info), linesAfterBreak + 3) << "the probe goes on after the break";
  EXPECT_EQ(Reports(), 1);
}

TEST_F(DestructionTest, ShortProbeFindsNoSupport) {
  SceneObject& ground = engine.CreateObject("Ground");
  ground.GetTransform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().SetSize({10, 1, 10});
  Building b = MakeBuilding({0, 0.5f, 0}, 1, [](Destruction& d) {
    d.breakOnNoSupports = true;
    // The ground is 0.5 below the root, so a probe of 0.4 stops 0.1 short of it.
    d.raycastLength = 0.4f;
  });
  Frame();
  EXPECT_TRUE(b.destruction->isDestroyed);
}

// Clips made here hold identical samples, so the tests tell them apart by pointer, not by content.
std::shared_ptr<const SoundClip> Clip(const char* name) {
  return SoundClip::FromFloat(name, 8000, 1, std::vector<float>(800, 0.1f));
}

TEST_F(DestructionTest, OnlyTheFirstTwoOfThreeClipsAreDrawn) {
  const auto a = Clip("a"), b = Clip("b"), c = Clip("c");
  std::vector<Building> buildings;
  // Sixty draws make it practically certain that both possible clips turn up, and the fixture's
  // fixed random seed keeps the result the same on each run.
  for (int i = 0; i < 60; ++i)
    buildings.push_back(MakeBuilding({i * 3.0f, 0, 0}, 1, [&](Destruction& d) {
      d.soundOnBreak = true;
      d.clips = {a, b, c};
    }));
  Frame();
  std::set<const SoundClip*> drawn;
  for (const Building& bd : buildings) {
    // The test adds no sound source, so the one found on the root was put there by Destruction.
    SoundSource* src = bd.destruction->src.Get();
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(src, bd.root->GetComponent<SoundSource>());
    EXPECT_FALSE(src->IsPlaying()) << "not played before the break";
    drawn.insert(src->clip.get());
  }
  // Pins the draw as leaving out the last entry: three clips give index 0 or 1, never 2.
  EXPECT_EQ(drawn, (std::set<const SoundClip*>{a.get(), b.get()}));

  buildings[0].destruction->Break();
  EXPECT_TRUE(buildings[0].destruction->src->IsPlaying());
}

TEST_F(DestructionTest, SoundSetupUsesExistingSourceAndSingleClip) {
  const auto only = Clip("only");
  Building b = MakeBuilding({0, 0, 0}, 1, [&](Destruction& d) {
    d.soundOnBreak = true;
    // A draw that leaves out the last entry would have nothing to pick from in a list of one, yet
    // this clip has to be chosen.
    d.clips = {only};
  });
  // Added after Destruction but before the first frame, which is early enough because the sound
  // setup runs at the start. A second source on the root would show that the existing one was
  // overlooked.
  SoundSource& existing = b.root->AddComponent<SoundSource>();
  Frame();
  EXPECT_EQ(b.destruction->src.Get(), &existing);
  EXPECT_EQ(b.root->GetComponents<SoundSource>().size(), 1u);
  EXPECT_EQ(existing.clip, only);
}

TEST_F(DestructionTest, SoundWithoutClipsWarnsAndBreaksSilently) {
  LogCapture log;
  Building b = MakeBuilding({0, 0, 0}, 1, [](Destruction& d) { d.soundOnBreak = true; });
  Frame();
  // The missing clips are reported once, during setup. The break itself must still work and pay
  // without a sound to play.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  b.destruction->Break();
  EXPECT_TRUE(b.destruction->isDestroyed);
  EXPECT_EQ(Coins(), 500);
}

TEST_F(DestructionTest, ParticlesAreStoppedAtStartAndPlayedOnBreak) {
  Building b = MakeBuilding({0, 0, 0}, 1, [](Destruction& d) { d.particlesOnBreak = true; });
  Frame();
  // The test adds no particle system, so the component has to provide one and keep it stopped
  // until the break.
  ParticleSystem* ps = b.destruction->psys.Get();
  ASSERT_NE(ps, nullptr);
  EXPECT_FALSE(ps->IsPlaying());
  b.destruction->Break();
  EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(DestructionTest, ExplosiveBreakPushesPiecesAwayFromTheBuilding) {
  Building b = MakeBuilding({0, 0, 0}, 1);
  // Added after the building but before the first frame, so both pieces are still gathered with
  // the rest.
  SceneObject& east = AddPiece(*b.root, {1.5f, 0, 0});
  SceneObject& west = AddPiece(*b.root, {-1.5f, 0, 0});
  // Without gravity only the push moves the pieces, and the two sideways directions are easy to
  // compare.
  Physics::SetGravity({0, 0, 0});
  Frame();
  b.destruction->BreakWithExplosiveForce(500, 10);
  EXPECT_EQ(Reports(), 1);
  // A force turns into movement only when physics steps, so positions are read a few frames later.
  engine.RunFrames(3, kDt);
  EXPECT_GT(east.GetTransform().Position().x, 1.5f);
  EXPECT_LT(west.GetTransform().Position().x, -1.5f);
}

TEST_F(DestructionTest, AutomationReadsFieldsAndBreaks) {
  // Types must be registered before Reflection can find them by name.
  RegisterDestructionTypes();
  Building b = MakeBuilding({0, 0, 0}, 2);
  Frame();
  const TypeInfo* info = Reflection::Find("Destruction");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->FindField("Health")->get(*b.destruction), Json(100.0f));
  // The list of bodies is exposed as its count, 2 for the two pieces, not as a list of objects.
  EXPECT_EQ(info->FindField("rigids")->get(*b.destruction), Json(2));
  ASSERT_NE(info->FindOperation("Break"), nullptr);
  // Calling the operation by name takes the same path as a direct Break(), so it sets isDestroyed
  // and adds one report.
  info->FindOperation("Break")->call(*b.destruction);
  EXPECT_EQ(info->FindField("isDestroyed")->get(*b.destruction), Json(true));
  EXPECT_EQ(Reports(), 1);
  ASSERT_NE(Reflection::Find("CarHealth"), nullptr);
  EXPECT_NE(Reflection::Find("CarHealth")->FindField("carHealth"), nullptr);
}

}  // namespace
}  // namespace rubble::test
