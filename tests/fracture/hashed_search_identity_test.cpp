// The spatial-hash searches must give exactly what the linear searches give: same vertex order,
// same index lists, same part order.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "fracture/fragment_data.h"
#include "fracture/mesh_utils.h"
#include "fracture/test_meshes.h"

namespace rubble::fracture {
namespace {

// Clustered positions: many exact duplicates, near-duplicates around the tolerance, a few
// non-finite and huge values.
std::vector<Vec3> ClusteredPositions(std::mt19937& rng, std::size_t count) {
  std::uniform_real_distribution<float> coord(-2, 2), jitter(-1.2e-5f, 1.2e-5f);
  // Kinds 0 to 4 copy an earlier point with jitter and 5 to 7 copy it exactly; 8 to 10 are the
  // special values below and the rest are uniform. While the list is empty, kinds 0 to 7 also give
  // a uniform point.
  std::uniform_int_distribution<int> kind(0, 19);
  std::vector<Vec3> pts;
  for (std::size_t i = 0; i < count; ++i) {
    const int k = kind(rng);
    if (!pts.empty() && k < 8) {
      Vec3 p = pts[std::uniform_int_distribution<std::size_t>(0, pts.size() - 1)(rng)];
      // Copies can be copied again, so chains can arise whose neighbours are within tolerance
      // while their ends are not. There the search order can decide the result.
      if (k < 5) p += Vec3(jitter(rng), jitter(rng), jitter(rng));
      pts.push_back(p);
    } else if (k == 8) {
      // NaN equals nothing, itself included, and both searches must treat it alike.
      pts.push_back({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    } else if (k == 9) {
      // Squaring coordinates this large overflows a float to infinity.
      pts.push_back({3e38f, -3e38f, 1e20f});
    } else if (k == 10) {
      // Snap to a grid line of the hash so neighbour cells matter.
      pts.push_back({std::round(coord(rng) * 1024.0f) / 1024.0f + jitter(rng), coord(rng), coord(rng)});
    } else {
      pts.push_back({coord(rng), coord(rng), coord(rng)});
    }
  }
  return pts;
}

TEST(HashedSearch, CoincidentLinksMatchThePairwiseSearch) {
  std::mt19937 rng(11);
  for (int round = 0; round < 30; ++round) {
    const std::vector<Vec3> pts = ClusteredPositions(rng, 50 + static_cast<std::size_t>(round) * 20);
    const CoincidentLinks fast = MeshUtils::BuildCoincidentLinks(pts);
    const CoincidentLinks slow = MeshUtils::BuildCoincidentLinksLinear(pts);
    // Both arrays are compared whole, so the order of the links counts and not just which vertices
    // are linked.
    ASSERT_EQ(fast.offsets, slow.offsets) << round;
    ASSERT_EQ(fast.targets, slow.targets) << round;
  }
}

TEST(HashedSearch, WeldingMatchesTheLinearSearch) {
  std::mt19937 rng(5);
  for (int round = 0; round < 30; ++round) {
    FragmentData a;
    const std::vector<Vec3> pts = ClusteredPositions(rng, 40 + static_cast<std::size_t>(round) * 25);
    for (std::size_t i = 0; i < pts.size(); ++i) {
      // The uv carries the vertex's original index, which shows after welding which of several
      // coincident vertices survived. Indices reach 764 at most, which a float holds exactly.
      a.CutVertices.emplace_back(pts[i], Vec3(0, 1, 0), Vec2(static_cast<float>(i), 0));
    }
    for (std::size_t i = 0; i + 1 < pts.size(); i += 2) {
      a.Constraints.emplace_back(static_cast<std::int32_t>(i), static_cast<std::int32_t>(i + 1));
    }
    // Copied before either weld, since both change the vertices and constraints in place.
    FragmentData b = a;
    a.WeldCutFaceVertices();
    b.WeldCutFaceVerticesLinear();
    ASSERT_EQ(a.CutVertices.size(), b.CutVertices.size());
    for (std::size_t i = 0; i < a.CutVertices.size(); ++i) {
      EXPECT_EQ(a.CutVertices[i].uv.x, b.CutVertices[i].uv.x);  // the same source vertex won
    }
    ASSERT_EQ(a.Constraints.size(), b.Constraints.size());
    for (std::size_t i = 0; i < a.Constraints.size(); ++i) {
      EXPECT_EQ(a.Constraints[i].v1, b.Constraints[i].v1);
      EXPECT_EQ(a.Constraints[i].v2, b.Constraints[i].v2);
    }
  }
}

TEST(HashedSearch, PartsMatchThePairwiseSearch) {
  std::mt19937 rng(9);
  for (int round = 0; round < 20; ++round) {
    MeshData m;
    m.positions = ClusteredPositions(rng, 60 + static_cast<std::size_t>(round) * 10);
    m.submeshes.resize(2);
    std::uniform_int_distribution<std::uint32_t> idx(0, static_cast<std::uint32_t>(m.positions.size() - 1));
    for (int t = 0; t < 25 + round; ++t) {
      auto& sub = m.submeshes[static_cast<std::size_t>(t % 3 == 0)];
      // Random indices can leave vertices unused or repeat within a triangle, so loose vertices
      // and degenerate triangles are compared as well. Every third triangle goes to sub-mesh 1: 9
      // of 25 in round 0.
      sub.insert(sub.end(), {idx(rng), idx(rng), idx(rng)});
    }
    const std::vector<MeshData> fast = MeshUtils::FindDisconnectedMeshes(m);
    const std::vector<MeshData> slow = MeshUtils::FindDisconnectedMeshesLinear(m);
    ASSERT_EQ(fast.size(), slow.size());
    for (std::size_t p = 0; p < fast.size(); ++p) {
      ASSERT_EQ(fast[p].positions.size(), slow[p].positions.size());
      for (std::size_t v = 0; v < fast[p].positions.size(); ++v) {
        const Vec3 a = fast[p].positions[v], b = slow[p].positions[v];
        // A copied NaN fails ExactlyEquals, so it is accepted separately. The generator puts NaN
        // only in x, so x alone is tested for it.
        EXPECT_TRUE(a.ExactlyEquals(b) || (std::isnan(a.x) && std::isnan(b.x)));
      }
      EXPECT_EQ(fast[p].submeshes, slow[p].submeshes);
    }
  }
  // And on a real fracture piece set.
  const MeshData city = testing::CityBlock();
  const std::vector<MeshData> a = MeshUtils::FindDisconnectedMeshes(city);
  const std::vector<MeshData> b = MeshUtils::FindDisconnectedMeshesLinear(city);
  // The fixed count keeps the comparison from passing on a trivial result, and both size checks
  // guard the indexing below.
  ASSERT_EQ(a.size(), 9u);
  ASSERT_EQ(b.size(), 9u);
  for (std::size_t p = 0; p < 9; ++p) EXPECT_EQ(a[p].submeshes, b[p].submeshes);
}

}  // namespace
}  // namespace rubble::fracture
