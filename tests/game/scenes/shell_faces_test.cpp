// Standing buildings draw their pieces without the faces nobody can see (packed against a
// neighbour, toward the hollow inside, on the ground) and get the whole meshes back as soon as a
// piece leaves its place.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "content/city_kit.h"
#include "game/destruction/destruction.h"
#include "game/scenes/city/city_pieces.h"
#include "game/scenes/city/shell_faces.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"

namespace rubble {
namespace {

using content::PieceShape;

// Checks the trimming first on single kit meshes and then on whole buildings running in an engine
// with physics. TrianglesOnSide is the yardstick for both, counting what a mesh draws on one side
// of its cell so that a trimmed mesh can be held against the whole one. Sides are numbered 0 to 5
// as +x, -x, +y, -y, +z, -z, and the same numbers are bit positions in the masks of hidden sides.
// A building stands with trimmed meshes until one piece leaves; the next tick then gives all
// remaining pieces their whole meshes.
const MeshData& KitPiece(const content::CityKit& kit, PieceShape s) { return kit.pieces[static_cast<std::size_t>(s)]->Data(); }

// Triangles of m whose vertices all lie at or beyond the side's plane and that face out of it.
int TrianglesOnSide(const MeshData& m, int side) {
  const Vec3 d = CellSideDirection(side);
  int n = 0;
  for (const auto& idx : m.submeshes) {
    // The bound i + 2 keeps the reads inside the list even if its length were no multiple of
    // three.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
      bool on = true;
      Vec3 normal;
      for (int k = 0; k < 3; ++k) {
        // The cell is a unit cube around the origin, so a side lies at 0.5; 0.499 leaves room for
        // rounding. Panes standing out beyond the wall count as well.
        on = on && Vec3::Dot(m.positions[idx[i + k]], d) >= 0.499f;
        normal += m.normals[idx[i + k]];
      }
      // The && binds tighter than the ?:, so a triangle counts only if it lies on the side and
      // also faces outward to within about 8 degrees. This leaves out the narrow edges of panes,
      // which lie out there but face sideways.
      n += on && Vec3::Dot(normal.Normalized(), d) > 0.99f ? 1 : 0;
    }
  }
  return n;
}

TEST(ShellMeshes, APieceCoversASideOnlyWithAFaceOverAllOfIt) {
  const int kPosX = 0, kPosY = 2, kNegY = 3;
  struct Case {
    const char* kit;
    const content::CityKit& pieces;
    PieceShape shape;
    int side;
    bool covers;
  } cases[] = {
      {"toon", content::ToonKit(), PieceShape::Window, kPosX, true},
      {"toon", content::ToonKit(), PieceShape::Window, kPosY, true},
      {"toon", content::ToonKit(), PieceShape::Block, kNegY, true},
      {"toon", content::ToonKit(), PieceShape::Door, kPosX, true},
      {"toon roof: wall, slab edge and parapet make a whole side", content::ToonKit(), PieceShape::Roof, kPosX, true},
      {"toon roof", content::ToonKit(), PieceShape::Roof, kNegY, true},
      {"toon spire", content::ToonKit(), PieceShape::Spire, kPosX, false},
      {"robot glass, a slim core", content::RobotKit(), PieceShape::Window, kPosX, false},
      {"real", content::RealKit(), PieceShape::Window, kPosX, true},
  };
  // A wrong yes would be visible: where a piece leaves gaps, as the spire and the slim glass core
  // do, its neighbour's face shows through and must stay.
  for (const Case& c : cases) {
    EXPECT_EQ(CoversCellSide(KitPiece(c.pieces, c.shape), c.side), c.covers)
        << c.kit << " shape " << static_cast<int>(c.shape) << " side " << c.side;
  }
}

TEST(ShellMeshes, HidingASideDropsItsFaceAndPanesAndNothingElse) {
  const MeshData& window = KitPiece(content::ToonKit(), PieceShape::Window);
  for (int side = 0; side < kCellSideCount; ++side) {
    SCOPED_TRACE(side);
    // One bit per side: side 2, the top, gives the mask 4.
    const MeshData shell = WithoutCellSides(window, static_cast<std::uint8_t>(1u << side));
    EXPECT_EQ(shell.Validate(), "");
    // The whole window must have something on this side, or finding nothing on the shell would
    // prove nothing.
    EXPECT_GT(TrianglesOnSide(window, side), 0);
    EXPECT_EQ(TrianglesOnSide(shell, side), 0);
    // The total falls by exactly the hidden side's count. Together with the unchanged counts of
    // the other sides, this rules out that any further triangle was lost.
    EXPECT_EQ(shell.TriangleCount(), window.TriangleCount() - static_cast<std::size_t>(TrianglesOnSide(window, side)));
    for (int other = 0; other < kCellSideCount; ++other) {
      if (other != side) {
        EXPECT_EQ(TrianglesOnSide(shell, other), TrianglesOnSide(window, other)) << "side " << other;
      }
    }
    EXPECT_LT(shell.VertexCount(), window.VertexCount()) << "vertices nobody uses are dropped";
    EXPECT_EQ(shell.bounds.center, window.bounds.center) << "colliders and culling see the whole piece";
    EXPECT_EQ(shell.bounds.extents, window.bounds.extents);
    EXPECT_EQ(shell.submeshes.size(), window.submeshes.size()) << "materials stay on their sub-meshes";
  }
  // 0x3f sets the six lowest bits, one for each side.
  const MeshData all = WithoutCellSides(window, 0x3f);
  EXPECT_EQ(all.TriangleCount(), 0u) << "a window piece is all faces and panes";
  EXPECT_EQ(ShellMesh(content::ToonKit().pieces[0], 0), content::ToonKit().pieces[0]) << "nothing hidden: the mesh itself";
  // Mask 5 is bits 0 and 2, so +x and +y are hidden. The mesh handles are compared, not their
  // contents, so two equal copies would fail.
  EXPECT_EQ(ShellMesh(content::ToonKit().pieces[0], 5), ShellMesh(content::ToonKit().pieces[0], 5)) << "made once per mask";
}

class StandingBuilding : public ::testing::Test {
 protected:
  StandingBuilding() {
    Log::SetConsoleEcho(false);
    // Physics is installed before the building is made, because the pieces carry rigid bodies.
    PhysicsWorld::Install(engine);
    plan.width = 3;
    plan.depth = 3;
    plan.floors = 4;
    root = &BuildBuilding(engine, city, plan, 0, nullptr);
    shell = root->GetComponent<ShellFaces>();
    // The trimming has taken effect after these frames; tests start from a building that already
    // draws its shells.
    engine.RunFrames(2);
  }
  ~StandingBuilding() override { Log::SetConsoleEcho(true); }

  // The piece of the cell, and the mesh it draws.
  SceneObject* PieceAt(int x, int y, int z) {
    const auto cells = BuildingCells(plan);
    // Relies on the root's children standing in the same order as BuildingCells, so the index of a
    // cell is the index of its piece. A position without a piece gives null.
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (cells[i].x == x && cells[i].y == y && cells[i].z == z) return root->Children()[i];
    return nullptr;
  }
  static const MeshData& Drawn(SceneObject& piece) { return piece.GetComponent<MeshFilter>()->SharedMesh()->Data(); }
  bool AllWhole() {
    // Pieces destroyed in the meantime have an empty handle and are passed over. The others must
    // draw the very mesh stored as whole, not merely an equal one.
    for (const ShellFaces::Piece& p : shell->pieces)
      if (SceneObject* o = p.object.Get(); o && o->GetComponent<MeshFilter>()->SharedMesh() != p.whole) return false;
    return true;
  }

  Engine engine;
  CityLayout city;
  BuildingPlan plan;
  SceneObject* root = nullptr;
  ShellFaces* shell = nullptr;
};

TEST_F(StandingBuilding, PiecesDrawOnlyTheSidesThatCanBeSeen) {
  ASSERT_NE(shell, nullptr);
  EXPECT_TRUE(shell->standing);
  // A piece in the middle of the front wall, second floor: only its front (-z) shows.
  SceneObject* mid = PieceAt(1, 1, 0);
  ASSERT_NE(mid, nullptr);
  const MeshData& drawn = Drawn(*mid);
  const MeshData& whole = KitPiece(content::ToonKit(), PieceShape::Window);
  // One side of six is left, so well under a third of the triangles should remain.
  EXPECT_LT(drawn.TriangleCount(), whole.TriangleCount() / 3);
  EXPECT_EQ(TrianglesOnSide(drawn, 5), TrianglesOnSide(whole, 5)) << "the front and its panes";
  for (int side : {0, 1, 2, 3, 4}) EXPECT_EQ(TrianglesOnSide(drawn, side), 0) << "side " << side;
  // A corner piece shows two sides; the ground floor has no underside; roofs keep their top.
  SceneObject* corner = PieceAt(0, 1, 0);
  // The piece at x 0 and z 0 is open toward -x, side 1, and toward -z, side 5.
  EXPECT_GT(TrianglesOnSide(Drawn(*corner), 1), 0);
  EXPECT_GT(TrianglesOnSide(Drawn(*corner), 5), 0);
  EXPECT_EQ(TrianglesOnSide(Drawn(*PieceAt(0, 0, 0)), 3), 0);
  // Floors count from 0, so y 3 is the top of the four.
  SceneObject* roof = PieceAt(1, 3, 1);
  ASSERT_NE(roof, nullptr);
  EXPECT_GT(Drawn(*roof).TriangleCount(), 0u);
  // Colliders are the whole pieces'.
  EXPECT_EQ(Drawn(*mid).bounds.extents, whole.bounds.extents);
}

TEST(StandingBuildings, AnyPieceLeavingItsPlaceBringsBackEveryWholeMesh) {
  const struct {
    const char* what;
    std::function<void(SceneObject&)> leave;
  } cases[] = {
      {"knocked out", [](SceneObject& p) { p.SetActive(false); }},
      {"tagged destroyed", [](SceneObject& p) { p.SetTag("Destroyed"); }},
      {"let go by its body", [](SceneObject& p) { p.GetComponent<RigidBody>()->SetKinematic(false); }},
      {"moved", [](SceneObject& p) { p.GetTransform().SetLocalPosition(p.GetTransform().LocalPosition() + Vec3{0, 0.5f, 0}); }},
  };
  // Each case builds its own engine and building, because leaving ends the standing state and the
  // next case needs it intact.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Log::SetConsoleEcho(false);
    Engine engine;
    PhysicsWorld::Install(engine);
    BuildingPlan plan;
    plan.width = plan.depth = 3;
    plan.floors = 3;
    SceneObject& root = BuildBuilding(engine, CityLayout{}, plan, 0, nullptr);
    engine.RunFrames(2);
    ShellFaces* shell = root.GetComponent<ShellFaces>();
    ASSERT_TRUE(shell->standing);
    // Which piece leaves does not matter, as the others must be restored too.
    c.leave(*root.Children()[4]);
    engine.Tick();
    EXPECT_FALSE(shell->standing);
    for (const ShellFaces::Piece& p : shell->pieces) {
      if (SceneObject* o = p.object.Get()) {
        EXPECT_EQ(o->GetComponent<MeshFilter>()->SharedMesh(), p.whole);
      }
    }
    Log::SetConsoleEcho(true);
  }
}

TEST_F(StandingBuilding, ADamagedBuildingShowsWholePiecesBeforeItsNextFrameIsDrawn) {
  auto* building = root->GetComponent<Destruction>();
  ASSERT_NE(building, nullptr);
  AttackInfo hit;
  hit.hitPoint = PieceAt(1, 1, 0)->GetTransform().Position();
  hit.damageRadius = 1.0f;
  hit.damage = 10;
  // Called between frames, so the damage is already dealt while the shell has not yet had its turn
  // to notice.
  building->RecieveDamage(hit);
  EXPECT_TRUE(shell->standing) << "nothing changes until the frame's late update";
  engine.Tick();
  EXPECT_FALSE(shell->standing);
  EXPECT_TRUE(AllWhole());
}

}  // namespace
}  // namespace rubble
