// What holds a building up: for walls drawn floor by floor, the pieces a hole leaves without
// support are exactly the ones marked to fall; then the same rule on a city building, through
// its component, with the building's health and coins untouched.
#include <string>
#include <vector>

#include "game/destruction/building_supports.h"
#include "game/destruction/city_fixture.h"
#include "game/destruction/support_graph.h"

namespace rubble::test {
namespace {

// A wall one cell deep, drawn top floor first:
//   '#' a piece that stays, 'v' a piece that must fall, 'x' a piece knocked out,
//   'o' hidden fill, '.' nothing.
struct WallCase {
  const char* name;
  std::vector<std::string> rows;
  int overhang = SupportGraph::kDefaultOverhang;
};

struct Wall {
  std::vector<SupportNode> nodes;
  std::vector<std::uint8_t> standing;
  std::vector<int> mustFall;
};

Wall Parse(const std::vector<std::string>& rows) {
  Wall w;
  const int floors = static_cast<int>(rows.size());
  for (int r = 0; r < floors; ++r) {
    const int y = floors - 1 - r;
    for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(r)].size()); ++x) {
      const char c = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)];
      if (c == '.') continue;
      // Pieces 2 wide and 3 tall, to keep the test off unit cubes.
      const Bounds box({2.0f * static_cast<float>(x), 3.0f * static_cast<float>(y) + 1.5f, 0}, {2, 3, 2});
      if (c == 'o') {
        w.nodes.push_back({box, -1});
        continue;
      }
      const int piece = static_cast<int>(w.standing.size());
      w.nodes.push_back({box, piece});
      w.standing.push_back(c == 'x' ? 0 : 1);
      if (c == 'v') w.mustFall.push_back(piece);
    }
  }
  return w;
}

class SupportWalls : public ::testing::TestWithParam<WallCase> {};

TEST_P(SupportWalls, ReleaseExactlyTheUnheldPieces) {
  const Wall w = Parse(GetParam().rows);
  const SupportGraph graph(w.nodes, 0.0f, GetParam().overhang);
  EXPECT_EQ(graph.Unheld(w.standing), w.mustFall);
  // Once they are gone, what is left holds: the rule settles in one pass.
  std::vector<std::uint8_t> after = w.standing;
  for (int p : w.mustFall) after[static_cast<std::size_t>(p)] = 0;
  EXPECT_TRUE(graph.Unheld(after).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Holes, SupportWalls,
    ::testing::Values(
        WallCase{"Whole", {"###", "###", "###"}},
        WallCase{"ColumnKnockedOutUnderATop", {"v", "v", "x", "#"}},
        WallCase{"MiddleOfTheGroundFloorGone", {"###", "###", "#x#"}},
        WallCase{"FullFloorRemoved", {"vvv", "vvv", "xxx", "###"}},
        WallCase{"OverhangOfTwoStays", {"###", "#xx", "#xx"}},
        WallCase{"OverhangOfThreeLosesItsTip", {"###v", "#xxx", "#xxx"}},
        WallCase{"NoOverhangAllowed", {"#vv", "#xx"}, 0},
        WallCase{"PieceOnTheGroundEdge", {"x..", "x..", "#x#"}},
        WallCase{"FloatingIsland", {".vv.", ".vv.", "#xx#", "#xx#"}},
        WallCase{"TopStandsOnAnOverhang", {".#", "##", "#x"}},
        WallCase{"GroundFloorGoneUnderAHollowCore", {"vvv", "vov", "xox"}},
        WallCase{"HollowCoreHeldByItsShell", {"###", "#o#", "#o#"}},
        WallCase{"LastGroundPieceHoldsWhatItReaches", {"####", "###v", "#xxx"}}),
    [](const ::testing::TestParamInfo<WallCase>& p) { return std::string(p.param.name); });

TEST(SupportGraph, FootprintsMustOverlapAndFacesMustTouch) {
  // The upper box stands on the left one only where their footprints overlap; the right one
  // sits a hair away and touches nothing.
  const SupportGraph graph({{Bounds({0, 0.5f, 0}, {1, 1, 1}), 0},
                            {Bounds({0.6f, 1.5f, 0}, {1, 1, 1}), 1},
                            {Bounds({2.3f, 1.5f, 0}, {1, 1, 1}), 2}},
                           0.0f);
  EXPECT_EQ(graph.Below(1), std::vector<int>{0});
  EXPECT_TRUE(graph.Below(2).empty());
  EXPECT_TRUE(graph.Beside(1).empty());
  EXPECT_EQ(graph.Unheld({1, 1, 1}), std::vector<int>{2});
  EXPECT_EQ(graph.Unheld({0, 1, 1}), (std::vector<int>{1, 2}));
}

using BuildingSupportsTest = CityFixture;

TEST_F(BuildingSupportsTest, AHoleUnderAColumnDropsItsTopWithoutPayingOrHurting) {
  // A column six pieces high on the ground.
  Building b = MakeBuilding({0, 0, 0}, 6);
  SceneObject& ground = engine.CreateObject("Ground");
  ground.GetTransform().SetPosition({0, 0.5f, 0});
  ground.AddComponent<BoxCollider>().SetSize({40, 1, 40});
  BuildingSupports& supports = b.root->AddComponent<BuildingSupports>();
  supports.LayOutFromPieces();
  Frame();
  const int before = Coins();
  // Knock out the third piece (centre y 3.5): the three above it have nothing under them.
  b.destruction->RecieveDamage(Hit({0, 3.5f, 0}, 0.3f, 10));
  EXPECT_EQ(Coins() - before, 50) << "the hit pays for its damage, and the fall nothing more";
  EXPECT_FLOAT_EQ(b.destruction->Health, 90);
  Frame();
  EXPECT_EQ(supports.released, 3);
  for (int i = 0; i < 6; ++i) {
    SceneObject* p = b.pieces[static_cast<std::size_t>(i)];
    auto* body = p->GetComponent<RigidBody>();
    if (i < 2) {
      EXPECT_TRUE(body->IsKinematic()) << i;
      EXPECT_TRUE(p->CompareTag("Building")) << i;
    } else if (i == 2) {
      EXPECT_FALSE(p->ActiveSelf());
    } else {
      EXPECT_TRUE(p->ActiveSelf()) << i;
      EXPECT_FALSE(body->IsKinematic()) << i;
      EXPECT_EQ(body->Constraints(), Freeze::None) << i;
      EXPECT_TRUE(p->CompareTag("Destroyed")) << i;
    }
  }
  EXPECT_EQ(Coins() - before, 50);
  EXPECT_EQ(Reports(), 0) << "a released top does not break the building";
  for (int f = 0; f < 60; ++f) Frame();
  EXPECT_NEAR(b.pieces[5]->GetTransform().Position().y, 5.5f, 0.1f) << "the top fell into the gap";
}

}  // namespace
}  // namespace rubble::test
