// The mesh damage effects on small meshes made here: collapsing vertices, punching holes,
// cutting a grid into tiles, collecting loose pieces, extending a mesh and removing the
// sub-meshes of one material, including the inputs that would otherwise read or write past
// the mesh's arrays.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "game/destruction/hole_creation.h"
#include "game/destruction/mesh_chunk_creator.h"
#include "game/destruction/mesh_destruction.h"
#include "game/destruction/modify_cube_mesh.h"
#include "game/destruction/remove_mesh_with_material.h"
#include "game/destruction/scale_down_effect.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/device.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace rubble {
namespace {

/// A flat grid in x and z of w x d vertices one unit apart, row by row, one triangle list.
MeshData Grid(int w, int d) {
  MeshData m;
  m.name = "grid";
  for (int z = 0; z < d; ++z)
    for (int x = 0; x < w; ++x) m.positions.push_back({static_cast<float>(x), 0, static_cast<float>(z)});
  m.submeshes.emplace_back();
  // Both loops stop one short of the edge because a cell needs the next row and column. A grid
  // with w or d of 1 therefore has vertices and a sub-mesh but no triangles.
  for (int z = 0; z + 1 < d; ++z)
    for (int x = 0; x + 1 < w; ++x) {
      // Here i is the cell's corner with the lowest x and z, and n steps to the next row. With w =
      // 5, the cell at x = 1, z = 2 has i = 11 and gives the triangles 11, 16, 12 and 12, 16, 17,
      // which share the edge 12-16.
      const auto i = static_cast<std::uint32_t>(z * w + x), n = static_cast<std::uint32_t>(w);
      m.submeshes[0].insert(m.submeshes[0].end(), {i, i + n, i + 1, i + 1, i + n, i + n + 1});
    }
  // The bounds have to match the positions, since the tile tests depend on the width they report.
  m.RecalculateBounds();
  return m;
}

// Gives each test its own engine and puts back the class-wide state that outlives it: the log
// echo, the time scale and the current MeshDestruction. Without this, a test that slows time or
// adds that component would leak into the next one.
class MeshDamage : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;
  MeshDamage() {
    Log::SetConsoleEcho(false);
    Time::SetScale(1);
  }
  ~MeshDamage() override {
    Time::SetScale(1);
    // A destructor's body runs before the members are destroyed, so the class-wide handle is
    // cleared while the engine and its objects still exist.
    MeshDestruction::meshDestruction.Reset();
    Log::SetConsoleEcho(true);
  }
  // Makes an object that holds and draws the given mesh. A caller that passes shared also gets the
  // very mesh handed to the filter, so it can check later whether an effect changed the asset
  // itself.
  SceneObject& WithMesh(const std::string& name, MeshData data, std::shared_ptr<Mesh>* shared = nullptr) {
    auto mesh = Mesh::Create(std::move(data));
    if (shared) *shared = mesh;
    SceneObject& o = engine.CreateObject(name);
    o.AddComponent<MeshFilter>(mesh);
    o.AddComponent<MeshRenderer>();
    return o;
  }
  Engine engine;
};

// ---- MeshDestruction ----

struct CollapseCase {
  // The hit point is in world space. The radius is inclusive, and collapsed is how many of the 25
  // grid vertices lie within it.
  Vec3 at;
  float radius;
  std::size_t collapsed;
};
class Collapse : public MeshDamage, public ::testing::WithParamInterface<CollapseCase> {};

TEST_P(Collapse, VerticesWithinTheRadiusMoveToTheOrigin) {
  const CollapseCase c = GetParam();
  std::shared_ptr<Mesh> asset;
  SceneObject& o = WithMesh("target", Grid(5, 5), &asset);
  o.GetTransform().SetPosition({10, 0, 0});  // the hit point is in world space
  auto& md = o.AddComponent<MeshDestruction>();
  EXPECT_EQ(MeshDestruction::meshDestruction.Get(), &md);
  // A plain auto makes a copy here, so the comparison at the end is against the old indices even
  // if the effect were to write to the asset.
  const auto trianglesBefore = asset->Triangles(0);
  md.DeleteTriangles(c.at, c.radius, 999, 999);
  // Fetched after the hit, because the effect works on the object's own mesh and not on the asset.
  const Mesh& mesh = *o.GetComponent<MeshFilter>()->GetMesh();
  std::size_t atOrigin = 0;
  const MeshData before = Grid(5, 5);
  for (std::size_t i = 0; i < mesh.VertexCount(); ++i) {
    // The object stands at x = 10, so that offset is added to bring the grid's vertices into world
    // space. For a hit at 12, 0, 2 the nearest vertex is the local one at 2, 0, 2.
    const bool inside = Vec3::Distance(before.positions[i] + Vec3{10, 0, 0}, c.at) <= c.radius;
    // The first grid vertex lies at the origin from the start, so it has to be allowed there even
    // when the hit missed it.
    EXPECT_EQ(mesh.Vertices()[i] == Vec3::Zero(), inside || before.positions[i] == Vec3::Zero()) << i;
    // Counts the vertices inside the radius, not those found at the origin; otherwise a miss would
    // count 1 for the first vertex instead of 0.
    atOrigin += inside;
  }
  EXPECT_EQ(atOrigin, c.collapsed);
  EXPECT_EQ(mesh.Triangles(0), trianglesBefore) << "triangles stay";
  EXPECT_EQ(asset->Vertices(), before.positions) << "the shared asset is untouched";
  if (c.collapsed == 25) {
    EXPECT_EQ(mesh.GetBounds().Size(), Vec3::Zero()) << "bounds recomputed";
  }
}

// Radius 0 still takes the vertex exactly at the hit point, radius 1 adds its four direct
// neighbours, radius 100 takes the whole grid, and a point 50 units up takes none.
INSTANTIATE_TEST_SUITE_P(Table, Collapse,
                         ::testing::Values(CollapseCase{{12, 0, 2}, 0.0f, 1}, CollapseCase{{12, 0, 2}, 1.0f, 5},
                                           CollapseCase{{12, 0, 2}, 100.0f, 25}, CollapseCase{{0, 50, 0}, 1.0f, 0}));

TEST_F(MeshDamage, EndSequenceRunsOnceAtMinHealth) {
  SceneObject& o = WithMesh("target", Grid(3, 3));
  o.AddComponent<BoxCollider>();
  auto& md = o.AddComponent<MeshDestruction>();
  md.minHealth = 100;  // nothing lowers health: only a designer's minHealth reaches it
  // The count is class-wide and may not start at zero, so the checks compare with this starting
  // value.
  const int vibrations = Device::VibrationCount();
  LogCapture log;
  // An unusual scale, so that reading 1 after the hit proves the end sequence set it.
  Time::SetScale(0.25f);
  md.DeleteTriangles({0, 0, 0}, 0.5f, 0, 0);
  EXPECT_TRUE(md.isOnce);
  EXPECT_EQ(Time::Scale(), 1.0f);
  EXPECT_EQ(Device::VibrationCount(), vibrations + 1);
  engine.RunSeconds(1.6, kDt);
  EXPECT_EQ(Time::Scale(), 0.5f);
  EXPECT_FALSE(o.GetComponent<MeshRenderer>()->Enabled());
  EXPECT_FALSE(o.GetComponent<BoxCollider>()->Enabled());
  md.DeleteTriangles({0, 0, 0}, 0.5f, 0, 0);  // does not start it again
  engine.RunSeconds(5.0, kDt);                 // 3 s of game time at half speed
  EXPECT_FALSE(log.ContainsText("Level Comp"));
  // Together 5.0 + 1.2 = 6.2 s at half speed make 3.1 s of game time, just past the 3 s wait. The
  // 2.5 s reached before were still short of it.
  engine.RunSeconds(1.2, kDt);
  EXPECT_EQ(Time::Scale(), 1.0f);
  EXPECT_TRUE(log.Contains("Level Comp", LogLevel::Info));
  // Still one vibration, so the second hit did not run the start of the sequence again.
  EXPECT_EQ(Device::VibrationCount(), vibrations + 1);
}

TEST_F(MeshDamage, DefaultsNeverStartTheEndSequence) {
  SceneObject& o = WithMesh("target", Grid(3, 3));
  auto& md = o.AddComponent<MeshDestruction>();
  // Radius 10 collapses all nine vertices, the farthest being about 2.8 away, which shows that
  // destroying the whole mesh does not start the sequence by itself.
  md.DeleteTriangles({0, 0, 0}, 10, 0, 0);
  EXPECT_FALSE(md.isOnce);
}

// ---- HoleCreation ----

/// One triangle per entry, each with its centroid at the given point (x axis).
MeshData Triangles(const std::vector<float>& centroidsX) {
  MeshData m;
  m.submeshes.emplace_back();
  for (float cx : centroidsX) {
    const auto i = static_cast<std::uint32_t>(m.positions.size());
    // The offsets cancel out: in x they are -0.1, 0.1 and 0, in z -0.1, -0.1 and 0.2, so the
    // centroid is exactly cx on the x axis. No vertices are shared, so triangle k starts at vertex
    // 3k and can be recognised by its first index.
    m.positions.insert(m.positions.end(), {{cx - 0.1f, 0, -0.1f}, {cx + 0.1f, 0, -0.1f}, {cx, 0, 0.2f}});
    m.submeshes[0].insert(m.submeshes[0].end(), {i, i + 2, i + 1});
  }
  m.RecalculateBounds();
  return m;
}

// The centroids at 1.99 and 2.01 close in on the default radius from both sides. The triangle at
// -0.5 shows that distance counts, not the sign of x.
TEST_F(MeshDamage, HoleTakesTrianglesWhoseCentroidIsWithinTheRadius) {
  SceneObject& o = WithMesh("wall", Triangles({1.0f, 2.01f, 1.99f, -0.5f, 5.0f}));
  auto& hole = o.AddComponent<HoleCreation>();
  hole.PunchHole({0, 0, 0});
  const Mesh& mesh = *o.GetComponent<MeshFilter>()->GetMesh();
  ASSERT_EQ(mesh.Triangles(0).size(), 6u) << "the ones at 2.01 and 5 stay";
  EXPECT_EQ(mesh.Triangles(0)[0], 3u) << "order kept: the triangle at 2.01 first";
  // The triangle at 5 is the fifth, so its first vertex is 4 * 3 = 12.
  EXPECT_EQ(mesh.Triangles(0)[3], 12u);
  EXPECT_EQ(mesh.VertexCount(), 15u) << "vertices are not removed";
  const auto kept = mesh.Triangles(0);
  hole.PunchHole({0, 0, 0});
  EXPECT_EQ(mesh.Triangles(0), kept) << "a second hole at the same place takes nothing more";
}

TEST_F(MeshDamage, HoleIsPunchedWhereABodyEntersTheVolume) {
  PhysicsWorld::Install(engine);
  SceneObject& o = WithMesh("wall", Triangles({0.0f, 3.0f}));
  o.AddConfigured<BoxCollider>([](BoxCollider& b) {
    b.SetSize({1, 1, 1});
    b.SetTrigger(true);
  });
  auto& hole = o.AddComponent<HoleCreation>();
  SceneObject& ball = engine.CreateObject("ball");
  ball.GetTransform().SetPosition({-3, 0, 0});
  ball.AddComponent<SphereCollider>().SetRadius(0.2f);
  ball.AddConfigured<RigidBody>([](RigidBody& rb) {
    rb.SetUseGravity(false);
    rb.SetVelocity({5, 0, 0});
  });
  // The ball has radius 0.2 and the box ends at x = -0.5, so they touch when the ball's centre is
  // at -0.7, after 2.3 / 5 = 0.46 s. From there the triangle at 0 is within reach and the one at 3
  // is not.
  engine.RunSeconds(0.6, kDt);
  EXPECT_LT(hole.deletionPoint.x, 0) << "the entering collider's position";
  EXPECT_EQ(o.GetComponent<MeshFilter>()->GetMesh()->Triangles(0).size(), 3u);
}

TEST_F(MeshDamage, HoleWithoutAMeshHolderLogsAndChangesNothing) {
  SceneObject& o = engine.CreateObject("bare");
  auto& hole = o.AddComponent<HoleCreation>();
  LogCapture log;
  hole.PunchHole({1, 2, 3});
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  // The point is recorded even though there is no mesh to cut.
  EXPECT_EQ(hole.deletionPoint, Vec3(1, 2, 3));
}

// ---- MeshChunkCreator ----

TEST_F(MeshDamage, TwentyByTwentyGridMakesFourNamedTiles) {
  // 21 x 21 vertices measure 20 x 20: the tiles start at multiples of 10 and take 10 x 10.
  SceneObject& o = WithMesh("ground", Grid(21, 21));
  auto& chunks = o.AddComponent<MeshChunkCreator>();
  // The component makes its tiles at start, so nothing exists until the first tick.
  engine.Tick(kDt);  // start: the tiles are made
  // A set, so the order in which the tiles are created does not matter.
  std::set<std::string> names;
  for (SceneObject* c : o.Children()) names.insert(c->Name());
  EXPECT_EQ(names, (std::set<std::string>{"Chunk_0_0", "Chunk_10_0", "Chunk_0_10", "Chunk_10_10"}));
  SceneObject* tile = engine.Find("Chunk_10_10");
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->GetTransform().LocalPosition(), Vec3(10, 0, 10));
  const Mesh& m = *tile->GetComponent<MeshFilter>()->GetMesh();
  EXPECT_EQ(m.VertexCount(), 100u);
  // Ten vertices a side enclose nine cells, each of two triangles or 6 indices, which makes 486.
  EXPECT_EQ(m.Triangles(0).size(), 9u * 9u * 6u);
  // Tile vertex (r, c) is source vertex 20 (z + r) + (x + c): the row stride is the bounds' width.
  EXPECT_EQ(m.Vertices()[0], Grid(21, 21).positions[20 * 10 + 10]);
  EXPECT_EQ(o.GetComponent<MeshFilter>()->GetMesh()->VertexCount(), 441u) << "the source stays";
  (void)chunks;
}

TEST_F(MeshDamage, MeshThatIsNotAGridMakesNoTileThatReadsPastItsVertices) {
  MeshData quad;  // four corners of a 20 x 20 square: far fewer vertices than the grid needs
  quad.positions = {{0, 0, 0}, {20, 0, 0}, {0, 0, 20}, {20, 0, 20}};
  quad.submeshes = {{0, 2, 1, 1, 2, 3}};
  quad.RecalculateBounds();
  SceneObject& o = WithMesh("ground", quad);
  auto& chunks = o.AddComponent<MeshChunkCreator>();
  LogCapture log;
  chunks.chunkSize = 10;
  // Called directly without a tick, so the log holds the result of this call alone: one warning in
  // all, not one for each of the four tiles. A tile would need 100 vertices and the mesh has 4.
  EXPECT_EQ(chunks.CreateMeshChunks(), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  chunks.chunkSize = 0;
  EXPECT_EQ(chunks.CreateMeshChunks(), 0) << "no endless loop on a zero size";
}

// ---- ScaleDownEffect ----

struct CollectCase {
  // Every touch with this ordinal, counted from 1, is spared: at 3 the third piece stays, at 1
  // each piece does, and 0 turns sparing off.
  int skiprate;
  std::vector<const char*> tags;  // of the pieces that touch, in order
  std::vector<bool> gone;         // after the duration
  std::vector<const char*> after; // their tags then
};
class Collector : public MeshDamage, public ::testing::WithParamInterface<CollectCase> {};

TEST_P(Collector, RemovesLoosePiecesAndSparesEverySkiprateTouch) {
  const CollectCase c = GetParam();
  SceneObject& o = engine.CreateObject("collector");
  auto& effect = o.AddConfigured<ScaleDownEffect>([&](ScaleDownEffect& e) { e.skiprate = c.skiprate; });
  std::vector<SceneObject*> pieces;
  for (const char* tag : c.tags) {
    SceneObject& p = engine.CreateObject("piece");
    p.SetTag(tag);
    pieces.push_back(&p);
    // Reports the touch directly, so the order of the touches is fixed and no physics is needed.
    effect.Touched(p);
  }
  engine.RunSeconds(0.9, kDt);
  for (SceneObject* p : pieces) EXPECT_TRUE(p->ActiveSelf()) << "not before the duration";
  // The two runs, 0.9 s and then 1.1 s in total, enclose the effect's default duration.
  engine.RunSeconds(0.2, kDt);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_EQ(!pieces[i]->ActiveSelf(), c.gone[i]) << i;
    EXPECT_EQ(pieces[i]->Tag(), c.after[i]) << i;
  }
}

// A spared piece becomes Untagged and stays active. In the second case the Building pieces are
// never removed but still count as touches, so the third touch is the spared one and loses its
// tag.
INSTANTIATE_TEST_SUITE_P(
    Table, Collector,
    ::testing::Values(
        CollectCase{3, {"Destroyed", "Destroyed", "Destroyed", "Destroyed"}, {true, true, false, true},
                    {"Destroyed", "Destroyed", "Untagged", "Destroyed"}},
        CollectCase{3, {"Building", "Destroyed", "Building"}, {false, true, false}, {"Building", "Destroyed", "Untagged"}},
        CollectCase{0, {"Destroyed", "Destroyed", "Destroyed"}, {true, true, true}, {"Destroyed", "Destroyed", "Destroyed"}},
        CollectCase{1, {"Destroyed", "Destroyed"}, {false, false}, {"Untagged", "Untagged"}}));

// ---- ModifyCubeMesh ----

TEST_F(MeshDamage, ExtensionAppendsVerticesWithZeroNormalsAndShiftedTriangles) {
  MeshData tri = Triangles({0});
  // Gives the original vertices real normals, so the zero normals of the appended ones can be told
  // apart from them.
  tri.RecalculateNormals();
  SceneObject& o = WithMesh("cube", tri);
  auto& mod = o.AddConfigured<ModifyCubeMesh>([](ModifyCubeMesh& m) {
    m.additionalVertices = {{0, 1, 0}, {1, 1, 0}, {0, 1, 1}};
    m.additionalTriangles = {0, 1, 2, 2, 1};  // a trailing partial triangle is dropped
  });
  EXPECT_EQ(mod.Modify(), 1);
  const Mesh& m = *o.GetComponent<MeshFilter>()->GetMesh();
  ASSERT_EQ(m.VertexCount(), 6u);
  EXPECT_EQ(m.Normals()[3], Vec3::Zero());
  EXPECT_NE(m.Normals()[0], Vec3::Zero());
  // The original triangle comes first. The added 0, 1, 2 count from the first appended vertex and
  // are shifted by the 3 vertices already there; the leftover 2, 1 is gone.
  EXPECT_EQ(m.Triangles(0), (std::vector<std::uint32_t>{0, 2, 1, 3, 4, 5}));
  EXPECT_TRUE(m.Data().Validate().empty()) << m.Data().Validate();
}

TEST_F(MeshDamage, ExtensionRefusesTrianglesOutsideItsVertices) {
  SceneObject& o = WithMesh("cube", Triangles({0}));
  auto& mod = o.AddConfigured<ModifyCubeMesh>([](ModifyCubeMesh& m) {
    m.additionalVertices = {{0, 1, 0}, {1, 1, 0}, {0, 1, 1}};
    // With three added vertices the valid indices are 0 to 2, so the first two triangles are
    // refused and only 2, 1, 0 is kept. The -1 is the subtle one: shifted by 3 it would become 2,
    // a valid vertex of the original triangle.
    m.additionalTriangles = {0, 1, 3, -1, 0, 1, 2, 1, 0};
  });
  LogCapture log;
  EXPECT_EQ(mod.Modify(), 1);
  // Two triangles are refused but only one warning is logged for the call.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  const Mesh& m = *o.GetComponent<MeshFilter>()->GetMesh();
  EXPECT_TRUE(m.Data().Validate().empty()) << m.Data().Validate();
  // Three original indices and three accepted ones. Validation alone would not notice a triangle
  // whose -1 had been shifted to a valid index, but this count does.
  EXPECT_EQ(m.Triangles(0).size(), 6u);
}

TEST_F(MeshDamage, ExtensionWithoutAMeshHolderLogs) {
  SceneObject& o = engine.CreateObject("bare");
  LogCapture log;
  EXPECT_EQ(o.AddComponent<ModifyCubeMesh>().Modify(), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// ---- RemoveMeshWithMaterial ----

TEST_F(MeshDamage, SubMeshesOfTheMaterialGoAndTheOthersKeepTheirOrder) {
  MeshData m = Triangles({0, 1, 2});
  // Splits the single triangle list into three sub-meshes of one triangle each, all over the same
  // nine vertices.
  m.submeshes = {{0, 2, 1}, {3, 5, 4}, {6, 8, 7}};
  SceneObject& o = WithMesh("house", m);
  auto glass = Material::Create(ShaderKind::Lit, "glass");
  auto brick = Material::Create(ShaderKind::Lit, "brick");
  // Three sub-meshes, two materials: the last sub-mesh has none and stays.
  o.GetComponent<MeshRenderer>()->SetSharedMaterials({brick, glass});
  auto& remove = o.AddConfigured<RemoveMeshWithMaterial>([&](RemoveMeshWithMaterial& r) { r.materialToRemove = glass; });
  engine.Tick(kDt);  // runs at start
  const Mesh& out = *o.GetComponent<MeshFilter>()->SharedMesh();
  ASSERT_EQ(out.SubMeshCount(), 2u);
  EXPECT_EQ(out.VertexCount(), 18u) << "one copy of the vertices per kept sub-mesh";
  EXPECT_EQ(out.Triangles(0), (std::vector<std::uint32_t>{0, 2, 1}));
  // The second kept sub-mesh uses the second copy of the nine vertices, so its indices 6, 8, 7 are
  // raised by 9.
  EXPECT_EQ(out.Triangles(1), (std::vector<std::uint32_t>{9 + 6, 9 + 8, 9 + 7}));
  EXPECT_TRUE(out.Data().Validate().empty()) << out.Data().Validate();
  // Only brick is left: the other kept sub-mesh had no material before and gets none now, so the
  // list stays shorter than the sub-meshes.
  EXPECT_EQ(o.GetComponent<MeshRenderer>()->SharedMaterials(), (std::vector<std::shared_ptr<Material>>{brick}))
      << "the kept sub-meshes keep their materials";
  EXPECT_EQ(remove.Remove(), 0) << "nothing of that material is left";
}

}  // namespace
}  // namespace rubble
