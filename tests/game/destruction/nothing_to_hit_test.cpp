// A building that has nothing left for an attack to hit breaks, whichever way its pieces went
// (knocked out by its own hit or a neighbour's, or let go for want of support), the way running
// out of health breaks it: 500 coins, one demolition report, once. A building with a piece left
// to hit stands on; children that no attack can touch do not keep it standing.
#include <string>

#include "game/destruction/building_supports.h"
#include "game/destruction/city_fixture.h"

namespace rubble::test {
namespace {

// One more child of the building, out of reach of the hits below: what an attack could do to it.
enum class Leftover { None, Hittable, NoCollider, DisabledCollider, Untagged, Inactive };

struct NothingToHitCase {
  const char* name;
  int height;            // pieces in the column (piece i centred at y = 1.5 + i)
  bool supports;         // a support graph lets go of what a hole leaves hanging
  Leftover leftover;
  bool neighbourHits;    // the hit is a neighbour's whose sphere reaches this building
  AttackInfo hit;
  int coinsFromHit;      // paid by the hit itself
  bool broken;           // broken by itself in the frames after the hit
  bool dustFromHit;      // the hit switched on destParticles
};

class NothingToHit : public CityFixture, public ::testing::WithParamInterface<NothingToHitCase> {};

TEST_P(NothingToHit, BreaksOnceWhenNothingIsLeftToHit) {
  const NothingToHitCase& c = GetParam();
  SceneObject& dust = engine.CreateObject("Dust");
  dust.SetActive(false);
  Building b = MakeBuilding({0, 0, 0}, c.height, [&](Destruction& d) { d.destParticles = dust; });
  Building neighbour = MakeBuilding({10, 0, 0}, 1);  // clear of the sphere; only its hit reaches
  if (c.supports) b.root->AddComponent<BuildingSupports>().LayOutFromPieces();
  if (c.leftover != Leftover::None) {
    SceneObject& other = engine.CreateObject("Other", b.root);
    other.GetTransform().SetPosition({0, 20, 0});
    other.SetTag(c.leftover == Leftover::Untagged ? "Untagged" : "Building");
    other.SetLayer(Destruction::kPieceLayer);
    if (c.leftover != Leftover::NoCollider) other.AddComponent<BoxCollider>();
    if (c.leftover == Leftover::DisabledCollider) other.GetComponent<BoxCollider>()->SetEnabled(false);
    if (c.leftover == Leftover::Inactive) other.SetActive(false);
  }
  Frame();

  const float health = b.destruction->Health;
  (c.neighbourHits ? neighbour : b).destruction->RecieveDamage(c.hit);
  EXPECT_EQ(Coins(), c.coinsFromHit);
  EXPECT_EQ(dust.ActiveSelf(), c.dustFromHit);
  engine.RunFrames(10, kDt);

  EXPECT_EQ(b.destruction->isDestroyed, c.broken);
  const int breakReward = c.broken ? Destruction::kBreakReward : 0;
  EXPECT_EQ(Coins(), c.coinsFromHit + (c.dustFromHit ? 0 : breakReward)) << "the break reward, once";
  EXPECT_EQ(Reports(), c.broken ? 1 : 0);
  EXPECT_FLOAT_EQ(b.destruction->Health, c.neighbourHits ? health : health - c.hit.damage)
      << "running out of pieces is not damage";
  EXPECT_FALSE(neighbour.destruction->isDestroyed) << "the neighbour keeps its own piece";
  if (c.broken) {
    for (SceneObject* p : b.pieces) EXPECT_TRUE(p->CompareTag("Destroyed"));
  }

  // Later frames and later breaks (the tornado's, say) add nothing.
  const int paid = Coins();
  b.destruction->Break();
  engine.RunFrames(5, kDt);
  EXPECT_EQ(Reports(), 1);
  if (c.broken) {
    EXPECT_EQ(Coins(), paid);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NothingToHit,
    ::testing::Values(
        // A hole under the building: the hit takes the ground piece and pays for its damage; the
        // three above are let go on the next frame, and with nothing left the building breaks.
        NothingToHitCase{"HoleUnderTheBuildingLetsEverythingGo", 4, true, Leftover::None, false,
                         Hit({0, 1.5f, 0}, 0.3f, 10), 50, true, false},
        // The hit takes the last piece: it finishes the building at once, as a fatal hit does.
        NothingToHitCase{"LastPieceKnockedOutByTheHit", 1, false, Leftover::None, false,
                         Hit({0, 1.5f, 0}, 0.3f, 10), 500, true, true},
        NothingToHitCase{"WholeColumnInTheSphere", 3, false, Leftover::None, false,
                         Hit({0, 2.5f, 0}, 1.2f, 30), 500, true, true},
        // A neighbour's hit takes this building's only piece (and pays the neighbour's coins):
        // this one breaks on its next frame without losing health.
        NothingToHitCase{"NeighbourTakesTheLastPiece", 1, false, Leftover::None, true,
                         Hit({0, 1.5f, 0}, 0.3f, 10), 50, true, false},
        // Pieces left to hit keep the building standing.
        NothingToHitCase{"TopKnockedOutLowerPiecesStand", 3, true, Leftover::None, false,
                         Hit({0, 3.5f, 0}, 0.3f, 10), 50, false, false},
        NothingToHitCase{"LowerHoleLeavesTheGroundPiece", 3, true, Leftover::None, false,
                         Hit({0, 2.5f, 0}, 0.3f, 10), 50, false, false},
        NothingToHitCase{"OneHittablePieceLeft", 1, false, Leftover::Hittable, false,
                         Hit({0, 1.5f, 0}, 0.3f, 10), 50, false, false},
        // What is left cannot be hit, so it does not keep the building up.
        NothingToHitCase{"LeftoverWithoutCollider", 1, false, Leftover::NoCollider, false,
                         Hit({0, 1.5f, 0}, 0.3f, 10), 500, true, true},
        NothingToHitCase{"LeftoverWithDisabledCollider", 1, false, Leftover::DisabledCollider, false,
                         Hit({0, 1.5f, 0}, 0.3f, 10), 500, true, true},
        NothingToHitCase{"LeftoverNotTaggedBuilding", 1, false, Leftover::Untagged, false,
                         Hit({0, 1.5f, 0}, 0.3f, 10), 500, true, true},
        NothingToHitCase{"LeftoverInactive", 1, false, Leftover::Inactive, false,
                         Hit({0, 1.5f, 0}, 0.3f, 10), 500, true, true}),
    [](const ::testing::TestParamInfo<NothingToHitCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace rubble::test
