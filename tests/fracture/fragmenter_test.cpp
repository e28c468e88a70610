#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fracture/fracture_job.h"
#include "fracture/fragmenter.h"
#include "fracture/mesh_invariants.h"
#include "fracture/mesh_utils.h"
#include "fracture/mesh_volume.h"
#include "fracture/pinch_separation.h"
#include "fracture/random_source.h"
#include "fracture/real_meshes.h"
#include "fracture/test_meshes.h"

namespace rubble::fracture {
namespace {

using testing::Box;

// Scripted numbers; records every request so tests can see which axes were drawn.
class ScriptedRandom final : public RandomSource {
 public:
  explicit ScriptedRandom(std::vector<float> values) : values_(std::move(values)) {}
  // Hands out the script in order and starts over at its end, so three numbers give every
  // three-axis cut the same normal. The script must not be empty, since the index is taken modulo
  // its size.
  float Range(float min, float max) override {
    ++draws;
    EXPECT_EQ(min, -1.0f);
    EXPECT_EQ(max, 1.0f);
    return values_[next_++ % values_.size()];
  }
  int draws = 0;

 private:
  std::vector<float> values_;
  std::size_t next_ = 0;
};

// Compares without tolerance, so even a rounding difference fails. Normals and uvs are indexed by
// the position count and must be as long. A failed ASSERT leaves only this helper; the calling
// test goes on.
void ExpectSameMeshes(const std::vector<MeshData>& a, const std::vector<MeshData>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].name, b[i].name);
    ASSERT_EQ(a[i].positions.size(), b[i].positions.size());
    for (std::size_t v = 0; v < a[i].positions.size(); ++v) {
      EXPECT_TRUE(a[i].positions[v].ExactlyEquals(b[i].positions[v]));
      EXPECT_TRUE(a[i].normals[v].ExactlyEquals(b[i].normals[v]));
      EXPECT_TRUE(a[i].uvs[v].x == b[i].uvs[v].x && a[i].uvs[v].y == b[i].uvs[v].y);
    }
    EXPECT_EQ(a[i].submeshes, b[i].submeshes);
  }
}

TEST(Fragmenter, FragmentCountGivesThatManyClosedPieces) {
  const MeshData cube = Box({-1, -1, -1}, {1, 1, 1});
  struct Case {
    int fragmentCount;
    int cuts;
    std::size_t fragments;
  };
  // Each cut replaces one piece by two, so n pieces take n - 1 cuts: 10 pieces, 9 cuts. A count of
  // 0 behaves like 1 and leaves the mesh uncut.
  for (const Case c : {Case{1, 0, 1}, Case{2, 1, 2}, Case{10, 9, 10}, Case{0, 0, 1}}) {
    FractureOptions options;
    options.fragmentCount = c.fragmentCount;
    SeededRandom random(7);
    FractureJob job(cube, options, random);
    while (job.Step()) {
    }
    EXPECT_EQ(job.CutCount(), c.cuts);
    const std::vector<MeshData>& fragments = job.Fragments();
    ASSERT_EQ(fragments.size(), c.fragments);
    EXPECT_LT(VolumeError(cube, fragments), 1e-5);
    for (std::size_t i = 0; i < fragments.size(); ++i) {
      EXPECT_EQ(fragments[i].name, "Fragment" + std::to_string(i));
      EXPECT_EQ(fragments[i].submeshes.size(), 2u);
      EXPECT_TRUE(CheckClosed(fragments[i]).Closed()) << c.fragmentCount << " #" << i;
    }
  }
}

TEST(Fragmenter, OneFragmentIsTheWholeMeshCutNowhere) {
  FractureOptions options;
  options.fragmentCount = 1;
  ScriptedRandom random({0.5f});
  const MeshData cube = Box({0, 0, 0}, {1, 2, 3});
  const std::vector<MeshData> f = Fragmenter::Fracture(cube, options, random);
  ASSERT_EQ(f.size(), 1u);
  // With no cut to make, no normal may be drawn from the source.
  EXPECT_EQ(random.draws, 0);
  EXPECT_EQ(f[0].positions.size(), cube.positions.size());
  EXPECT_EQ(f[0].submeshes[0], cube.submeshes[0]);
  EXPECT_TRUE(f[0].submeshes[1].empty());
}

TEST(Fragmenter, TwoFragmentsAreSplitThroughTheBoundsCentre) {
  FractureOptions options;
  options.fragmentCount = 2;
  ScriptedRandom random({1.0f, 0.0f, 0.0f});  // normal (1, 0, 0)
  const MeshData box = Box({2, 0, 0}, {6, 1, 1});
  const std::vector<MeshData> f = Fragmenter::Fracture(box, options, random);
  ASSERT_EQ(f.size(), 2u);
  // Top piece (x >= 4) first.
  EXPECT_FLOAT_EQ(f[0].bounds.Min().x, 4.0f);
  EXPECT_FLOAT_EQ(f[1].bounds.Max().x, 4.0f);
  EXPECT_NEAR(Volume(f[0]), 2.0f, 1e-5f);
  EXPECT_NEAR(Volume(f[1]), 2.0f, 1e-5f);
}

TEST(Fragmenter, NormalsAreDrawnXYZOnlyForEnabledAxes) {
  struct Case {
    bool x, y, z;
    Vec3 expected;
    int draws;
  };
  // A disabled axis stays 0 and uses up no number: with y off, z receives the second value, 0.2,
  // and not 0.3. The normal is returned as drawn, without being scaled to length 1.
  const Case cases[] = {{true, true, true, {0.1f, 0.2f, 0.3f}, 3},
                        {false, true, false, {0, 0.1f, 0}, 1},
                        {true, false, true, {0.1f, 0, 0.2f}, 2},
                        {false, false, false, {0, 0, 0}, 0}};
  for (const Case& c : cases) {
    FractureOptions o;
    o.xAxis = c.x, o.yAxis = c.y, o.zAxis = c.z;
    ScriptedRandom random({0.1f, 0.2f, 0.3f});
    EXPECT_TRUE(Fragmenter::RandomCutNormal(o, random).ExactlyEquals(c.expected));
    EXPECT_EQ(random.draws, c.draws);
  }
}

TEST(Fragmenter, OnlyTheYAxisGivesHorizontalCuts) {
  FractureOptions options;
  options.fragmentCount = 6;
  options.xAxis = options.zAxis = false;
  SeededRandom random(3);
  const MeshData box = Box({-1, -1, -1}, {1, 1, 1});
  const std::vector<MeshData> f = Fragmenter::Fracture(box, options, random);
  ASSERT_EQ(f.size(), 6u);
  // Horizontal cuts give horizontal caps and slabs that span the whole box in x and z.
  for (const MeshData& m : f) {
    EXPECT_NEAR(m.bounds.Size().x, 2.0f, 1e-6f);
    EXPECT_NEAR(m.bounds.Size().z, 2.0f, 1e-6f);
    // The two caps of a middle slab face opposite ways and cancel in this sum, so y is not
    // checked. Opposite tilts could cancel too, which the check of each cap vertex's normal below
    // would catch.
    const Vec3 a = AreaVector(m, 1);
    EXPECT_NEAR(a.x, 0.0f, 1e-5f);
    EXPECT_NEAR(a.z, 0.0f, 1e-5f);
    for (std::uint32_t i : m.submeshes[1]) EXPECT_NEAR(m.normals[i].x, 0.0f, 0.0f);
  }
}

TEST(Fragmenter, AllAxesOffGiveCopiesAndEmptyPieces) {
  FractureOptions options;
  options.fragmentCount = 3;
  options.xAxis = options.yAxis = options.zAxis = false;
  SeededRandom random(1);
  const MeshData box = Box({0, 0, 0}, {1, 1, 1});
  // The zero normal puts every vertex on top, so a cut yields a full copy and an empty piece. Cut
  // 1 leaves box, empty; cut 2 takes the box from the front of the queue and leaves empty, box,
  // empty.
  const std::vector<MeshData> f = Fragmenter::Fracture(box, options, random);
  ASSERT_EQ(f.size(), 3u);
  std::size_t empty = 0;
  for (const MeshData& m : f) empty += m.positions.empty();
  EXPECT_EQ(empty, 2u);
  // With part detection, empty pieces yield no fragment.
  options.detectFloatingFragments = true;
  SeededRandom again(1);
  EXPECT_EQ(Fragmenter::Fracture(box, options, again).size(), 1u);
}

TEST(FractureJob, StepsGiveTheSameResultAsTheOneCallFracture) {
  const MeshData sphere = testing::UvSphere(1.0f, 24, 12);
  FractureOptions options;
  options.fragmentCount = 7;
  options.textureScale = {2, 2};
  SeededRandom a(42), b(42);
  const std::vector<MeshData> direct = Fragmenter::Fracture(sphere, options, a);
  int completions = 0;
  FractureJob job(sphere, options, b, [&] { ++completions; });
  int frames = 0;
  // Seven pieces need six cuts, and each of those steps returns true. The seventh call publishes
  // the fragments, runs the callback and returns false, so the loop body never sees the result.
  while (job.Step()) {
    ++frames;
    EXPECT_TRUE(job.Fragments().empty());  // nothing appears before the last frame
    EXPECT_EQ(completions, 0);
  }
  EXPECT_EQ(frames, 6);  // one frame per cut, the fragments in the frame after the last cut
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(job.Step());
  EXPECT_EQ(completions, 1);
  ExpectSameMeshes(direct, job.Fragments());
}

TEST(Fragmenter, OlderPiecesAreCutFirst) {
  FractureOptions options;
  options.fragmentCount = 3;
  // First cut x = 0 (normal +x), second cut of the top piece (x >= 0) along z.
  ScriptedRandom random({1, 0, 0, 0, 0, 1});
  const std::vector<MeshData> f = Fragmenter::Fracture(Box({-1, -1, -1}, {1, 1, 1}), options, random);
  ASSERT_EQ(f.size(), 3u);
  // Queue after two cuts: bottom of cut 1, then top and bottom of cut 2.
  EXPECT_FLOAT_EQ(f[0].bounds.Max().x, 0.0f);
  // Cut 2 goes through the centre of its own piece, (0.5, 0, 0), so it lies on z = 0. The minimum
  // x of 0 shows that the top piece was the one cut.
  EXPECT_FLOAT_EQ(f[1].bounds.Min().z, 0.0f);
  EXPECT_FLOAT_EQ(f[1].bounds.Min().x, 0.0f);
  EXPECT_FLOAT_EQ(f[2].bounds.Max().z, 0.0f);
}

TEST(Fragmenter, SliceGivesTopThenBottom) {
  SliceOptions options;
  const std::vector<MeshData> f = Fragmenter::Slice(Box({0, 0, 0}, {1, 1, 1}), {0, 0, 1}, {0, 0, 0.25f}, options);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_NEAR(Volume(f[0]), 0.75f, 1e-6f);
  EXPECT_NEAR(Volume(f[1]), 0.25f, 1e-6f);
  EXPECT_EQ(f[0].name, "Fragment0");
  EXPECT_EQ(f[1].name, "Fragment1");
}

TEST(MeshUtils, TwoSeparateBoxesBecomeTwoPartsThatKeepBothSubmeshes) {
  MeshData two = testing::Merge(Box({0, 0, 0}, {1, 1, 1}), Box({3, 0, 0}, {4, 1, 1}));
  two.submeshes.resize(2);
  // Move the top face of the second box into sub-mesh 1.
  const std::vector<std::uint32_t> second(two.submeshes[0].begin() + 36, two.submeshes[0].end());
  // A box has 36 indices, so the second one starts at 36. They are copied out before this resize
  // discards them; the first 6 then go to sub-mesh 1 and the other 30 return to sub-mesh 0.
  two.submeshes[0].resize(36);
  two.submeshes[0].insert(two.submeshes[0].end(), second.begin() + 6, second.end());
  two.submeshes[1].assign(second.begin(), second.begin() + 6);
  const std::vector<MeshData> parts = MeshUtils::FindDisconnectedMeshes(two);
  ASSERT_EQ(parts.size(), 2u);
  for (const MeshData& p : parts) {
    EXPECT_EQ(p.submeshes.size(), 2u);
    EXPECT_EQ(p.positions.size(), 24u);
    EXPECT_TRUE(CheckClosed(p).Closed());
    EXPECT_NEAR(Volume(p), 1.0f, 1e-6f);
    EXPECT_EQ(p.Validate(), "");
  }
  // The first box has nothing in sub-mesh 1 but keeps the empty list, so sub-mesh numbers mean the
  // same in both parts.
  EXPECT_EQ(parts[0].submeshes[1].size(), 0u);
  EXPECT_EQ(parts[1].submeshes[1].size(), 6u);
  EXPECT_FLOAT_EQ(parts[1].bounds.Min().x, 3.0f);
}

TEST(MeshUtils, CoincidentVerticesJoinPartsAndLooseVerticesStandAlone) {
  // Two triangles that only share a position through different vertices, plus a loose vertex.
  MeshData m;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {9, 9, 9}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}};
  m.submeshes = {{0, 1, 2, 4, 5, 6}};
  const std::vector<MeshData> parts = MeshUtils::FindDisconnectedMeshes(m);
  ASSERT_EQ(parts.size(), 2u);
  // Vertices 1 and 4 coincide and join the triangles, yet both are kept: joining parts does not
  // weld, so there are six vertices and not five.
  EXPECT_EQ(parts[0].positions.size(), 6u);
  EXPECT_EQ(parts[0].submeshes[0].size(), 6u);
  EXPECT_EQ(parts[1].positions.size(), 1u);
  EXPECT_TRUE(parts[1].submeshes[0].empty());
  EXPECT_TRUE(parts[1].positions[0].ExactlyEquals({9, 9, 9}));
}

TEST(Fragmenter, PartDetectionSplitsPiecesOfADisconnectedSource) {
  FractureOptions options;
  options.fragmentCount = 2;
  options.detectFloatingFragments = true;
  ScriptedRandom random({0, 1, 0});  // one horizontal cut through both boxes
  const MeshData two = testing::Merge(Box({0, 0, 0}, {1, 1, 1}), Box({3, 0, 0}, {4, 1, 1}));
  const std::vector<MeshData> f = Fragmenter::Fracture(two, options, random);
  // The cut at y = 0.5 gives two pieces, each with halves of both boxes; detection splits each in
  // two, giving four parts of volume 0.5. Names are numbered across the split parts.
  ASSERT_EQ(f.size(), 4u);
  for (std::size_t i = 0; i < f.size(); ++i) {
    EXPECT_EQ(f[i].name, "Fragment" + std::to_string(i));
    EXPECT_NEAR(Volume(f[i]), 0.5f, 1e-6f);
    EXPECT_TRUE(CheckClosed(f[i]).Closed());
  }
}

// Two solids that touch along an edge share it among four triangles; each becomes a mesh of its
// own. A closed mesh, and one whose sheets would not close by themselves, stay as they are.
TEST(MeshUtils, SplitAtSharedEdgesSeparatesSolidsTouchingAlongAnEdge) {
  const MeshData a = testing::Box({0, 0, 0}, {1, 1, 1}), b = testing::Box({1, 1, 0}, {2, 2, 1});
  const MeshData touching = testing::Merge(a, b);
  ASSERT_GT(CheckClosed(touching, PositionWeld::Exact).overusedEdges, 0u);
  const std::vector<MeshData> parts = MeshUtils::SplitAtSharedEdges(touching);
  ASSERT_EQ(parts.size(), 2u);
  for (const MeshData& p : parts) {
    EXPECT_TRUE(CheckClosed(p, PositionWeld::Exact).Closed());
    EXPECT_EQ(p.TriangleCount(), 12u);
    EXPECT_NEAR(Volume(p), 1.0f, 1e-5f);
  }
  EXPECT_EQ(MeshUtils::SplitAtSharedEdges(a).size(), 1u);
  MeshData open = touching;
  open.submeshes[0].resize(open.submeshes[0].size() - 3);
  EXPECT_EQ(MeshUtils::SplitAtSharedEdges(open).size(), 1u);
}

// A groove whose bottom edge lies in the cut plane: above the plane the solid is two ridges that
// meet along that edge. Every fragment must be a closed manifold, the ridges apart if need be.
TEST(Fragmenter, RidgesMeetingAlongAnEdgeInThePlaneGiveClosedFragments) {
  const MeshData grooved = testing::Prism({{0, 0}, {4, 0}, {4, 3}, {3, 3}, {2, 2.5f}, {1, 3}, {0, 3}}, 0, 1);
  ASSERT_TRUE(CheckClosed(grooved, PositionWeld::Exact).Closed());
  const std::vector<MeshData> fragments = Fragmenter::Slice(grooved, {0, 0, 1}, {0, 0, 2.5f}, SliceOptions{});
  ASSERT_GE(fragments.size(), 2u);
  for (const MeshData& f : fragments) {
    const ClosedReport r = CheckClosed(f, PositionWeld::Exact);
    EXPECT_TRUE(r.Closed()) << f.name << ": open " << r.openEdges << ", overused " << r.overusedEdges;
  }
  EXPECT_LT(VolumeError(grooved, fragments), 1e-5);
}

// Two cubes of one solid that touch along an edge, joined by a layer above them: the sheets at
// the edge cannot become meshes of their own, so they are drawn apart there. A mesh without such
// an edge stays as it is.
TEST(MeshUtils, SeparatePinchesDrawsApartSheetsOfOneSolidTouchingAlongAnEdge) {
  const MeshData pinched = testing::VoxelSolid(3, 1.0f, [](int x, int y, int z) {
    return (z == 0 && x == y && x < 2) || (z == 1 && (x == 0 || y == 1) && x < 2 && y < 2);
  });
  ASSERT_GT(CheckClosed(pinched, PositionWeld::Exact).overusedEdges, 0u);
  ASSERT_EQ(MeshUtils::SplitAtSharedEdges(pinched).size(), 1u);
  // Only edges at the given positions are looked at: an end of the shared edge finds it, a corner
  // of the solid far from it does not.
  EXPECT_TRUE(MeshUtils::OverusedEdgeAt(pinched, {Vec3(1, 1, 0)}));
  EXPECT_FALSE(MeshUtils::OverusedEdgeAt(pinched, {Vec3(0, 0, 0), Vec3(2, 2, 2)}));
  EXPECT_FALSE(MeshUtils::OverusedEdgeAt(pinched, {}));
  MeshData separated = pinched;
  ASSERT_TRUE(MeshUtils::SeparatePinches(separated));
  EXPECT_TRUE(CheckClosed(separated, PositionWeld::Exact).Closed());
  EXPECT_TRUE(CheckClosed(separated).Closed());
  EXPECT_EQ(separated.TriangleCount(), pinched.TriangleCount());
  EXPECT_NEAR(Volume(separated), 5.0f, 1e-3f);

  MeshData closed = testing::Box({0, 0, 0}, {1, 1, 1});
  EXPECT_FALSE(MeshUtils::SeparatePinches(closed));
  EXPECT_EQ(closed.positions.size(), 24u);
}

// A flat flap on an edge of a solid (layers over one area wound against each other, no volume
// between) makes the edge used four times: the flap encloses nothing and goes. Twin slivers over
// the same corners, as two caps leave them, and a flat quad whose layers split it along different
// diagonals, as a weld folding a thin wedge's tip leaves it.
TEST(MeshUtils, SeparatePinchesDropsFlatFlapsOnAnEdge) {
  struct Case {
    const char* name;
    std::vector<Vec3> corners;                 ///< after the edge's ends (0, 0, 0) and (1, 0, 0)
    std::vector<std::uint32_t> triangles;      ///< 0 and 1: the edge's ends, 2 on: corners
  };
  const Case cases[] = {
      {"twin slivers", {Vec3(0.5f, -0.3f, -0.3f)}, {0, 1, 2, 1, 0, 2}},
      {"flat quad", {Vec3(0.7f, -0.2f, -0.2f), Vec3(0.3f, -0.2f, -0.2f)}, {0, 1, 2, 0, 2, 3, 1, 0, 3, 1, 3, 2}},
  };
  for (const Case& c : cases) {
    MeshData flapped = testing::Box({0, 0, 0}, {1, 1, 1});
    const std::uint32_t base = static_cast<std::uint32_t>(flapped.positions.size());
    std::vector<Vec3> added{Vec3(0, 0, 0), Vec3(1, 0, 0)};
    added.insert(added.end(), c.corners.begin(), c.corners.end());
    for (const Vec3 p : added) {
      flapped.positions.push_back(p);
      flapped.normals.emplace_back(0, -1, 0);
      flapped.uvs.emplace_back(0, 0);
    }
    for (const std::uint32_t v : c.triangles) flapped.submeshes[0].push_back(base + v);
    ASSERT_GT(CheckClosed(flapped, PositionWeld::Exact).overusedEdges, 0u) << c.name;
    ASSERT_TRUE(MeshUtils::SeparatePinches(flapped)) << c.name;
    EXPECT_TRUE(CheckClosed(flapped, PositionWeld::Exact).Closed()) << c.name;
    EXPECT_TRUE(CheckClosed(flapped).Closed()) << c.name;
    EXPECT_EQ(flapped.TriangleCount(), 12u) << c.name;
    EXPECT_NEAR(Volume(flapped), 1.0f, 1e-6f) << c.name;
  }
}

// Fractures that left a flat flap on an edge of a fragment. Level 3 seed 47: a plane grazing a
// thin wedge passed its edge's vertex just beyond the weld distance, and the weld joined the
// cut points on the wedge's two faces, folding its tip into a flat quad. The gear: a crossed
// cap's strip triangulated anew put a sliver over three corners on the straight run where it
// meets another cap, whose own sliver lay over the same corners the other way.
TEST(Fragmenter, FlatFlapsLeftByWeldsAndCapSliversAreDropped) {
  struct Case {
    const char* name;
    MeshData mesh;
    int pieces;
    std::uint32_t seed;
  };
  const MeshData gear = testing::Transformed(testing::GearWithBore(24, 20, 17, 6, 8), 1.0f, {2500, -1200, 800});
  const Case cases[] = {
      {"recursive cube solid level 3", testing::MengerSponge(3, 1.0f), 50, 47},
      {"gear in millimetres", gear, 50, 91},
      {"gear in millimetres", gear, 50, 154},
      {"gear in millimetres", gear, 50, 472},
  };
  for (const Case& c : cases) {
    FractureOptions options;
    options.fragmentCount = c.pieces;
    SeededRandom random(c.seed);
    const std::vector<MeshData> fragments = Fragmenter::Fracture(c.mesh, options, random);
    const std::string what = std::string(c.name) + " seed " + std::to_string(c.seed) + ", ";
    for (const MeshData& f : fragments) {
      const ClosedReport exact = CheckClosed(f, PositionWeld::Exact), welded = CheckClosed(f);
      EXPECT_TRUE(exact.Closed()) << what << f.name << ": open " << exact.openEdges << ", overused "
                                  << exact.overusedEdges << ", misoriented " << exact.misorientedEdges;
      EXPECT_TRUE(welded.Closed()) << what << f.name << " (welded): open " << welded.openEdges << ", overused "
                                   << welded.overusedEdges << ", misoriented " << welded.misorientedEdges;
    }
    EXPECT_LT(VolumeError(c.mesh, fragments), 1e-4) << what;
  }
}

// Cuts of the recursive cube solid that left fragments touching themselves while connected
// elsewhere: a plane running nearly along a reflex edge, whose vertex the weld put in the plane
// (level 3, seed 19), and a plane passing an earlier cut point on a cube edge closer than the weld
// distance, which joined the two (level 2, seed 523).
TEST(Fragmenter, RecursiveCubeSolidCutNearlyAlongReflexEdgesGivesClosedManifolds) {
  struct Case {
    int level;
    int pieces;
    std::uint32_t seed;
  };
  for (const Case c : {Case{3, 10, 19}, Case{2, 50, 523}}) {
    const MeshData solid = testing::MengerSponge(c.level, 1.0f);
    FractureOptions options;
    options.fragmentCount = c.pieces;
    SeededRandom random(c.seed);
    const std::vector<MeshData> fragments = Fragmenter::Fracture(solid, options, random);
    for (const MeshData& f : fragments) {
      const ClosedReport exact = CheckClosed(f, PositionWeld::Exact), welded = CheckClosed(f);
      EXPECT_TRUE(exact.Closed()) << "level " << c.level << ", " << f.name << ": open " << exact.openEdges
                                  << ", overused " << exact.overusedEdges << ", misoriented " << exact.misorientedEdges;
      EXPECT_TRUE(welded.Closed()) << "level " << c.level << ", " << f.name << " (welded): open " << welded.openEdges
                                   << ", overused " << welded.overusedEdges << ", misoriented " << welded.misorientedEdges;
    }
    EXPECT_LT(VolumeError(solid, fragments), 1e-4) << "level " << c.level;
  }
}

}  // namespace
}  // namespace rubble::fracture
