// Still objects drawn from merged world-space meshes: when they merge, that nothing is lost or
// drawn twice when one moves, is switched off or changes material, and what never merges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"

namespace rubble {
namespace {

// Six faces of two triangles each. The triangle totals below are this times the number of cubes,
// so 40 cubes must give 480 even when they are drawn as one merged instance.
constexpr int kCubeTriangles = 12;

// Scene the tests share: a renderer on a null backend, a tagged camera looking towards the pieces
// and one light, so that frames can be built and then inspected through LastFrame(). The engine
// owns the renderer and the scene objects; the raw pointers kept here only refer to them.
struct StillFixture : ::testing::Test {
  Engine engine;
  Renderer* renderer = nullptr;
  std::shared_ptr<Material> stone = Material::Create(ShaderKind::Lit, "Stone");
  std::vector<SceneObject*> pieces;

  void SetUp() override {
    // These settings are global, so they are reset before and after each test to keep one test's
    // state out of the next.
    RenderSettings::Reset();
    renderer = &engine.AddSystem(std::make_unique<Renderer>(CreateNullBackend(640, 360)));
    SceneObject& c = engine.CreateObject("Main Camera");
    c.SetTag("MainCamera");
    c.GetTransform().SetPosition({0, 20, -60});
    c.GetTransform().LookAt({0, 5, 0});
    c.AddComponent<Camera>();
    SceneObject& sun = engine.CreateObject("Sun");
    sun.GetTransform().SetRotation(Quat::Euler(50, -30, 0));
    sun.AddComponent<Light>();
  }
  void TearDown() override { RenderSettings::Reset(); }

  // Adds a cube and remembers it in pieces. Destroying a piece does not take its pointer out of
  // that list, so after destroying one a test must clear the list before it calls MergedCount()
  // again.
  SceneObject& Piece(Vec3 pos, const std::shared_ptr<Material>& m) {
    SceneObject& o = engine.CreateObject("Piece");
    o.GetTransform().SetPosition(pos);
    o.AddComponent<MeshFilter>(PrimitiveMesh(PrimitiveType::Cube));
    o.AddComponent<MeshRenderer>(m);
    pieces.push_back(&o);
    return o;
  }
  // Fills rows of ten upwards: i = 23 gives x = 4, y = 2, z = 1. Sharing one material and one
  // block is what lets the tests expect a single merged draw.
  void Wall(int count) {
    // All in one block of the world (x and z within [0, cellSize)).
    for (int i = 0; i < count; ++i) Piece({static_cast<float>(i % 10) + 1, static_cast<float>(i / 10), 1}, stone);
  }
  // The object must have a MeshRenderer, because the component is dereferenced for the query.
  bool Merged(const SceneObject& o) const { return renderer->StillObjects().Covers(*o.GetComponent<MeshRenderer>()); }
  int MergedCount() const {
    int n = 0;
    for (const SceneObject* p : pieces) n += Merged(*p) ? 1 : 0;
    return n;
  }
  // Instances of the frame drawn at exactly this model matrix.
  int InstancesAt(const Mat4& model) const {
    // Compares raw bytes, so a matrix that is merely close counts as absent. Shadow instances are
    // in the same list as scene instances, so an object drawn in both passes counts twice.
    int n = 0;
    for (const Mat4& m : renderer->LastFrame().instances) n += std::memcmp(m.m, model.m, sizeof m.m) == 0 ? 1 : 0;
    return n;
  }
  // Read from the renderer instead of being repeated as a number, so the waits below follow
  // stillFrames if it changes.
  const StillBatchOptions& Options() const { return renderer->StillObjects().options; }
};

TEST_F(StillFixture, ObjectsThatStandStillAreDrawnFromOneMergedMesh) {
  Wall(40);
  // After exactly stillFrames frames the cubes are still 40 instances of one draw. The two extra
  // frames below take them over the threshold, which is why the other tests wait stillFrames + 2.
  engine.RunFrames(Options().stillFrames);
  EXPECT_EQ(MergedCount(), 0) << "not before they have stood still long enough";
  EXPECT_EQ(renderer->LastFrame().opaque.size(), 1u);
  EXPECT_EQ(renderer->LastFrame().opaque[0].instanceCount, 40u);

  engine.RunFrames(2);
  EXPECT_EQ(MergedCount(), 40);
  const FrameData& f = renderer->LastFrame();
  ASSERT_EQ(f.opaque.size(), 1u);
  EXPECT_EQ(f.opaque[0].instanceCount, 1u);
  EXPECT_EQ(f.opaque[0].mesh->Name(), "still_batch");
  EXPECT_EQ(f.opaque[0].material, stone.get());
  ASSERT_EQ(f.stillShadowCasters.size(), 1u) << "the merged shadow is one draw of the whole mesh";
  EXPECT_EQ(f.stillShadowCasters[0].submesh, DrawBatch::kAllSubMeshes);
  EXPECT_TRUE(f.shadowCasters.empty());
  const FrameStats& s = renderer->LastFrameStats();
  // The statistics count source objects, not instances: the single merged instance still reports
  // 40 objects and 480 triangles, and its shadow draw adds nothing to either.
  EXPECT_EQ(s.objectsDrawn, 40);
  EXPECT_EQ(s.triangles, 40 * kCubeTriangles);
}

TEST_F(StillFixture, MergedMeshHoldsEachObjectWhereItStandsWithItsNormalsTurned) {
  SceneObject& p = Piece({3, 2, 1}, stone);
  p.GetTransform().SetRotation(Quat::Euler(0, 90, 0));
  // With the quarter turn about y, the side stretched by 4 ends up along world x and the side
  // stretched by 2 along world z, so losing the rotation or applying it before the scale would
  // misplace the vertices.
  p.GetTransform().SetLocalScale({2, 1, 4});
  engine.RunFrames(Options().stillFrames + 2);
  ASSERT_TRUE(Merged(p));
  const Mesh& merged = *renderer->LastFrame().opaque.at(0).mesh;
  const Mesh& cube = *PrimitiveMesh(PrimitiveType::Cube);
  const Mat4& model = p.GetTransform().LocalToWorld();
  ASSERT_EQ(merged.VertexCount(), cube.VertexCount());
  // Every vertex of the cube is in the merged mesh where the object puts it, with its face
  // normal turned by the object's rotation (scale does not tilt a box's faces).
  for (std::size_t v = 0; v < cube.VertexCount(); ++v) {
    const Vec3 want = model.MultiplyPoint3x4(cube.Vertices()[v]);
    const Vec3 turned = (p.GetTransform().Rotation() * cube.Normals()[v]).Normalized();
    bool found = false;
    // Looks through all merged vertices, so their order does not matter. Position and normal must
    // match in the same vertex, because three faces with different normals meet at each corner. A
    // dot product above 0.999 allows an error of under 2.6 degrees.
    for (std::size_t u = 0; u < merged.VertexCount() && !found; ++u)
      found = Vec3::Distance(merged.Vertices()[u], want) < 1e-4f && Vec3::Dot(merged.Normals()[u], turned) > 0.999f &&
              std::fabs(merged.Normals()[u].Length() - 1.0f) < 1e-4f;
    EXPECT_TRUE(found) << "vertex " << v;
  }
  EXPECT_EQ(merged.GetBounds().center, p.GetComponent<MeshRenderer>()->WorldBounds().center);
}

TEST_F(StillFixture, AnObjectThatMovesLeavesItsGroupTheFrameItMoves) {
  Wall(30);
  engine.RunFrames(Options().stillFrames + 2);
  ASSERT_EQ(MergedCount(), 30);
  SceneObject& moved = *pieces[7];
  // Negative z lies outside the block that Wall() fills, so the piece leaves its block as well as
  // its old position.
  moved.GetTransform().SetPosition({0, 8, -3});
  engine.Tick();
  EXPECT_FALSE(Merged(moved));
  // The streamed lambda runs only when the check fails. It lists the mesh name and instance count
  // of each batch, with S for moving shadow casters and SS for merged ones.
  EXPECT_EQ(InstancesAt(moved.GetTransform().LocalToWorld()), 2) << "drawn where it is now (scene and shadow)"  << [&]{ std::string o; for (auto& b : renderer->LastFrame().opaque) o += b.mesh->Name() + ":" + std::to_string(b.instanceCount) + "@" + std::to_string(b.firstInstance) + " "; for (auto& b : renderer->LastFrame().shadowCasters) o += "S" + b.mesh->Name() + ":" + std::to_string(b.instanceCount) + " "; for (auto& b : renderer->LastFrame().stillShadowCasters) o += "SS" + b.mesh->Name() + ":" + std::to_string(b.instanceCount) + " "; return o; }();
  // 29 objects from the merged mesh plus one instance for the moved piece.
  EXPECT_EQ(renderer->LastFrameStats().objectsDrawn, 30) << "nothing lost, nothing twice";
  EXPECT_EQ(renderer->LastFrameStats().triangles, 30 * kCubeTriangles);
  // The others stood still all along: they are merged again at once, without the moved one.
  EXPECT_EQ(MergedCount(), 29);
  // One more frame shows that the new group holds and that the moved piece is not taken back after
  // a single frame at rest.
  engine.Tick();
  EXPECT_EQ(MergedCount(), 29);
  EXPECT_FALSE(Merged(moved));
  EXPECT_EQ(renderer->LastFrameStats().objectsDrawn, 30);
  EXPECT_EQ(renderer->LastFrame().shadowCasters.size(), 1u) << "the moved one casts as a moving object";
  // Once it stands still again it joins them.
  engine.RunFrames(Options().stillFrames + 2);
  EXPECT_EQ(MergedCount(), 30);
}

// Each change comes after merging, when the old mesh still contains the member's triangles, so a
// stale mesh would show up in the counts: 20 less one switched off is 19, less one destroyed is
// 18, and repainting keeps 18.
TEST_F(StillFixture, SwitchedOffDestroyedOrRepaintedMembersAreNeverDrawnFromTheOldMesh) {
  Wall(20);
  engine.RunFrames(Options().stillFrames + 2);
  ASSERT_EQ(MergedCount(), 20);

  pieces[3]->SetActive(false);
  engine.Tick();
  EXPECT_EQ(renderer->LastFrameStats().objectsDrawn, 19);
  EXPECT_EQ(renderer->LastFrameStats().triangles, 19 * kCubeTriangles);

  engine.Destroy(pieces[5]);
  engine.Tick();
  engine.Tick();
  EXPECT_EQ(renderer->LastFrameStats().objectsDrawn, 18);

  auto red = Material::Create(ShaderKind::Lit, "Red");
  pieces[9]->GetComponent<MeshRenderer>()->SetSharedMaterial(red);
  engine.Tick();
  int redDrawn = 0;
  // Adds up instances, not draws, so a red piece drawn twice within one batch would give 2.
  for (const DrawBatch& b : renderer->LastFrame().opaque) redDrawn += b.material == red.get() ? static_cast<int>(b.instanceCount) : 0;
  EXPECT_EQ(redDrawn, 1) << "the new material shows at once";
  EXPECT_EQ(renderer->LastFrameStats().objectsDrawn, 18);
}

// Plain colours of one shader share a palette draw (each vertex names its colour); a textured
// material keeps a sub-mesh of its own, and a palette colour that takes a texture leaves it.
TEST_F(StillFixture, PlainColoursOfABlockAreOneDrawAndATexturedOneLeavesThePalette) {
  std::vector<std::shared_ptr<Material>> colours;
  for (int i = 0; i < 3; ++i) colours.push_back(Material::Create(ShaderKind::Lit, "Colour" + std::to_string(i)));
  auto textured = Material::Create(ShaderKind::Lit, "Brick");
  // One pixel of four bytes. The temporary vector lives until the end of this statement, so the
  // pointer is valid only during the call.
  textured->SetMainTexture(renderer->CreateTexture(1, 1, std::vector<std::uint8_t>(4, 200).data()));
  auto unlit = Material::Create(ShaderKind::Unlit, "Glow");
  // i % 3 deals out the colours in turn, four cubes each. With the textured and the unlit piece
  // that makes 14.
  for (int i = 0; i < 12; ++i) Piece({static_cast<float>(i) + 1, 0, 1}, colours[static_cast<std::size_t>(i % 3)]);
  Piece({1, 2, 1}, textured);
  Piece({2, 2, 1}, unlit);
  engine.RunFrames(Options().stillFrames + 2);
  ASSERT_EQ(MergedCount(), 14);
  // The palette draw and how many draws of single materials there are.
  auto batches = [&] {
    // The pointer refers into the last frame's batch list, so it must not be used once another
    // frame is drawn; the lambda is called again after the later ticks.
    std::pair<const DrawBatch*, int> out{nullptr, 0};
    for (const DrawBatch& b : renderer->LastFrame().opaque) {
      if (b.palette) out.first = &b;
      else ++out.second;
    }
    return out;
  };
  auto [palette, others] = batches();
  ASSERT_NE(palette, nullptr);
  ASSERT_EQ(palette->palette->size(), 3u);
  EXPECT_EQ(others, 2) << "the textured and the unlit material draw on their own";
  EXPECT_EQ(renderer->LastFrame().opaque.size(), 3u);
  // Every vertex of the palette sub-mesh names the colour its object was painted with.
  const Mesh& merged = *palette->mesh;
  // Triangles() yields vertex indices, so only vertices used by the palette sub-mesh are checked.
  // Their uv.x carries the palette slot, 0 to 2 for three colours.
  for (std::uint32_t i : merged.Triangles(palette->submesh)) {
    const float slot = merged.Uvs()[i].x;
    ASSERT_TRUE(slot == 0 || slot == 1 || slot == 2) << slot;
  }
  EXPECT_EQ(renderer->LastFrameStats().triangles, 14 * kCubeTriangles);

  // The shared material itself changes here while no object is touched, so the change has to be
  // noticed on the material.
  colours[1]->SetMainTexture(textured->MainTexture());
  engine.Tick();
  EXPECT_EQ(MergedCount(), 0) << "the block is drawn as instances until it merges again";
  EXPECT_EQ(renderer->LastFrameStats().objectsDrawn, 14);
  engine.RunFrames(2);
  ASSERT_EQ(MergedCount(), 14);
  // The four cubes of colours[1] have left the palette, which shrinks to two colours, and form a
  // third draw of a single material.
  std::tie(palette, others) = batches();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->palette->size(), 2u);
  EXPECT_EQ(others, 3) << "two textured materials and the unlit one";
}

TEST_F(StillFixture, SomeObjectsAreNeverMerged) {
  // make alters the piece before its first frame; moves shifts it again before each tick.
  struct Case {
    const char* what;
    std::function<void(SceneObject&)> make;
    bool moves;
  };
  const Case cases[] = {
      {"transparent", [](SceneObject& o) { o.GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(ShaderKind::Transparent, "Glass")); }, false},
      {"larger than a block allows", [](SceneObject& o) { o.GetTransform().SetLocalScale({30, 1, 1}); }, false},
      {"moving every frame", [](SceneObject&) {}, true},
  };
  for (const Case& c : cases) {
    SceneObject& o = Piece({0, 3, 0}, stone);
    c.make(o);
    for (int i = 0; i < Options().stillFrames * 2; ++i) {
      // A step of only 0.01 per frame must be enough to keep the piece from counting as still.
      if (c.moves) o.GetTransform().SetPosition({static_cast<float>(i) * 0.01f, 3, 0});
      engine.Tick();
    }
    EXPECT_FALSE(Merged(o)) << c.what;
    EXPECT_EQ(renderer->LastFrameStats().objectsDrawn, 1) << c.what;
    engine.Destroy(&o);
    // The list still holds the destroyed piece's pointer, so it is emptied before the next case.
    pieces.clear();
    engine.Tick();
  }
}

TEST_F(StillFixture, SwitchedOffTheyAreAllInstancesAgain) {
  Wall(10);
  engine.RunFrames(Options().stillFrames + 2);
  ASSERT_EQ(MergedCount(), 10);
  // Switching merging off must also release groups already formed: the very next frame is back to
  // one draw of ten instances.
  renderer->mergeStillObjects = false;
  engine.Tick();
  EXPECT_EQ(MergedCount(), 0);
  ASSERT_EQ(renderer->LastFrame().opaque.size(), 1u);
  EXPECT_EQ(renderer->LastFrame().opaque[0].instanceCount, 10u);
}

}  // namespace
}  // namespace rubble
