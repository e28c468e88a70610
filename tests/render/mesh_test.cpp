/*
 * Checks how a mesh derives normals, bounds and tangents, how it packs vertices for upload, and
 * what the renderer does with shared, edited and broken meshes. The earlier tests work on mesh
 * data alone. The later ones put meshes into a NullScene, tick its engine and read the counters of
 * the last frame. Those counters describe a single frame, so a test has to read them before the
 * next tick replaces them.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "render/log_match.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/render_backend.h"

namespace rubble {
namespace {

TEST(MeshRecalculate, CubeNormalsPointOutOfEachFace) {
  Mesh mesh(BuildPrimitiveMesh(PrimitiveType::Cube));
  // Dropping the builder's normals first makes sure the values checked below come from
  // RecalculateNormals. The cube has 6 faces with 4 corners of their own, hence 24.
  mesh.SetNormals({});
  mesh.RecalculateNormals();
  ASSERT_EQ(mesh.Normals().size(), 24u);
  for (std::size_t i = 0; i < mesh.VertexCount(); ++i) {
    const Vec3 p = mesh.Vertices()[i], n = mesh.Normals()[i];
    // Each split-vertex face normal is the axis on which the corner sits at +-0.5 ... and only one.
    EXPECT_NEAR(n.Length(), 1.0f, 1e-5f);
    // For the corner (0.5, 0.5, -0.5) on the -z face the normal (0, 0, -1) gives +0.5; an inward
    // normal would give -0.5.
    EXPECT_NEAR(Vec3::Dot(n, p), 0.5f, 1e-5f) << "vertex " << i << " normal does not face outward";
    // A normal smoothed over three faces would have about 0.577 on each axis and count 0 here, so
    // this also catches corners merged across faces.
    int axes = 0;
    for (int a = 0; a < 3; ++a) axes += std::fabs(n[a]) > 0.999f;
    EXPECT_EQ(axes, 1);
  }
}

TEST(MeshRecalculate, BoundsFollowMovedVertices) {
  Mesh mesh(BuildPrimitiveMesh(PrimitiveType::Cube));
  EXPECT_EQ(mesh.GetBounds(), Bounds(Vec3::Zero(), Vec3::One()));
  std::vector<Vec3> v = mesh.Vertices();
  // Corners at +-0.5 go to +-1, +-2 and +-3 before the shift, which gives the size (2, 4, 6)
  // around x = 10.
  for (Vec3& p : v) p = Vec3::Scale(p, {2, 4, 6}) + Vec3{10, 0, 0};
  mesh.SetVertices(v);
  EXPECT_EQ(mesh.GetBounds(), Bounds(Vec3::Zero(), Vec3::One())) << "bounds change only when recalculated";
  mesh.RecalculateBounds();
  EXPECT_EQ(mesh.GetBounds().center, Vec3(10, 0, 0));
  EXPECT_EQ(mesh.GetBounds().Size(), Vec3(2, 4, 6));
}

TEST(MeshRecalculate, TangentsArePerpendicularToNormals) {
  Mesh mesh(BuildPrimitiveMesh(PrimitiveType::Sphere));
  mesh.RecalculateTangents();
  ASSERT_EQ(mesh.Tangents().size(), mesh.VertexCount());
  for (std::size_t i = 0; i < mesh.VertexCount(); ++i) {
    EXPECT_NEAR(Vec3::Dot(mesh.Tangents()[i].Xyz(), mesh.Normals()[i]), 0.0f, 1e-4f);
    // The w component holds a sign, +1 or -1, so its magnitude is tested and either sign passes.
    EXPECT_NEAR(std::fabs(mesh.Tangents()[i].w), 1.0f, 1e-6f);
  }
}

// Every primitive is closed or flat with outward (clockwise-front) winding and unit normals.
TEST(Primitives, WindingMatchesNormals) {
  for (PrimitiveType t : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Capsule,
                          PrimitiveType::Plane, PrimitiveType::Quad}) {
    const MeshData m = BuildPrimitiveMesh(t);
    SCOPED_TRACE(PrimitiveName(t));
    EXPECT_EQ(m.Validate(), "");
    ASSERT_EQ(m.submeshes.size(), 1u);
    EXPECT_GT(m.TriangleCount(), 0u);
    const auto& idx = m.submeshes[0];
    for (std::size_t i = 0; i < idx.size(); i += 3) {
      const Vec3 a = m.positions[idx[i]], b = m.positions[idx[i + 1]], c = m.positions[idx[i + 2]];
      // Neither vector is normalised because the sign alone matters. For a = (0,0,0), b = (0,1,0),
      // c = (1,0,0) the cross product is (0,0,-1), facing the same way as a -z normal. A triangle
      // without area gives zero and fails too.
      const Vec3 face = Vec3::Cross(b - a, c - a);
      const Vec3 n = m.normals[idx[i]] + m.normals[idx[i + 1]] + m.normals[idx[i + 2]];
      ASSERT_GT(Vec3::Dot(face, n), 0.0f) << "triangle " << i / 3;
    }
  }
  EXPECT_EQ(BuildPrimitiveMesh(PrimitiveType::Cylinder).bounds.Size(), Vec3(1, 2, 1));
  EXPECT_EQ(BuildPrimitiveMesh(PrimitiveType::Capsule).bounds.Size(), Vec3(1, 2, 1));
  EXPECT_EQ(BuildPrimitiveMesh(PrimitiveType::Plane).bounds.Size(), Vec3(10, 0, 10));
}

TEST(MeshUpload, InterleavedRecordsRoundTrip) {
  const std::vector<MeshVertex> records = {
      {{0, 0, 0}, {0, 0, -1}, {0, 0}}, {{0, 1, 0}, {0, 0, -1}, {0, 1}}, {{1, 0, 0}, {0, 0, -1}, {1, 0}}};
  Mesh mesh;
  mesh.SetVertexBufferData(records);
  // The second submesh is the first one wound the other way. Its distinct order shows that
  // AllTriangles joins the submeshes in sequence.
  mesh.SetSubMeshes({{0, 1, 2}, {2, 1, 0}});
  EXPECT_EQ(mesh.VertexCount(), 3u);
  EXPECT_EQ(mesh.SubMeshCount(), 2u);
  EXPECT_EQ(mesh.Uvs()[1], Vec2(0, 1));
  EXPECT_EQ(mesh.AllTriangles(), (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 0}));
  std::vector<MeshVertex> back;
  mesh.BuildInterleaved(back);
  ASSERT_EQ(back.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back[i].position, records[i].position);
    EXPECT_EQ(back[i].normal, records[i].normal);
    EXPECT_EQ(back[i].uv, records[i].uv);
  }
}

TEST(MeshUpload, PositionsOnlyMeshGetsNormalsForTheUpload) {
  MeshData d = BuildPrimitiveMesh(PrimitiveType::Cube);
  d.normals.clear();
  d.uvs.clear();
  Mesh mesh(std::move(d));
  std::vector<MeshVertex> out;
  mesh.BuildInterleaved(out);
  ASSERT_EQ(out.size(), 24u);
  // The normals written to the output have to be the outward face normals, so the same 0.5 test as
  // for the recalculated cube applies.
  for (const MeshVertex& v : out) EXPECT_NEAR(Vec3::Dot(v.normal, v.position), 0.5f, 1e-5f);
  EXPECT_TRUE(mesh.Normals().empty()) << "the mesh itself is left as it is";
}

// A renderer on the null backend with a camera looking at the origin.
struct NullScene {
  // The engine takes ownership of the renderer, and the pointer below is borrowed from it, so it
  // is valid for as long as this scene lives.
  Engine engine;
  Renderer* renderer;
  NullScene() {
    renderer = &engine.AddSystem(std::make_unique<Renderer>(CreateNullBackend(320, 200)));
    SceneObject& cam = engine.CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>();
  }
  // The filter holds the caller's mesh, not a copy, so a test can edit that mesh later and see the
  // effect in the next frame. Objects stay at the default position, in front of the camera.
  SceneObject& Object(std::shared_ptr<Mesh> mesh) {
    SceneObject& o = engine.CreateObject("Piece");
    o.AddComponent<MeshFilter>(std::move(mesh));
    o.AddComponent<MeshRenderer>(DefaultMaterial());
    return o;
  }
};

TEST(MeshUpload, OneUploadPerEditNoMatterHowManyFrames) {
  NullScene s;
  auto mesh = Mesh::Create(BuildPrimitiveMesh(PrimitiveType::Cube));
  s.Object(mesh);
  s.engine.Tick();
  EXPECT_EQ(s.renderer->LastFrameStats().meshUploads, 1);
  // After three frames the counter shows the third one alone, so a zero here means that the last
  // frame uploaded nothing.
  s.engine.RunFrames(3);
  EXPECT_EQ(s.renderer->LastFrameStats().meshUploads, 0) << "an unchanged mesh is not uploaded again";

  const auto before = mesh->Version();
  std::vector<Vec3> v = mesh->Vertices();
  v[0] = {-0.6f, -0.5f, -0.5f};
  mesh->SetVertices(v);
  EXPECT_EQ(mesh->Version(), before + 1) << "one edit marks the mesh changed once";
  s.engine.Tick();
  EXPECT_EQ(s.renderer->LastFrameStats().meshUploads, 1);
  s.engine.Tick();
  EXPECT_EQ(s.renderer->LastFrameStats().meshUploads, 0);
}

TEST(MeshInstances, OwnInstanceEditsDoNotReachSharedMesh) {
  NullScene s;
  auto shared = Mesh::Create(BuildPrimitiveMesh(PrimitiveType::Cube));
  SceneObject& a = s.Object(shared);
  SceneObject& b = s.Object(shared);
  // GetMesh gives this filter a private copy, while SharedMesh returns the common one without
  // copying. Calling GetMesh just to read therefore already separates the object from the shared
  // mesh.
  Mesh* own = a.GetComponent<MeshFilter>()->GetMesh();
  ASSERT_NE(own, shared.get());
  // Collapsing the whole copy to the origin makes a leak into the shared mesh visible at its first
  // vertex.
  own->SetVertices(std::vector<Vec3>(own->VertexCount(), Vec3::Zero()));
  EXPECT_EQ(b.GetComponent<MeshFilter>()->SharedMesh(), shared);
  EXPECT_NE(shared->Vertices()[0], Vec3::Zero());
  EXPECT_EQ(a.GetComponent<MeshFilter>()->GetMesh(), own) << "the instance is made once";

  // A copy of an object that owns its instance gets its own on first use, too.
  SceneObject& c = s.engine.Copy(a);
  Mesh* copyOwn = c.GetComponent<MeshFilter>()->GetMesh();
  EXPECT_NE(copyOwn, own);
  // The two instances now hold different values, zeros and ones, so a write to the copy that
  // reached the original would show.
  copyOwn->SetVertices(std::vector<Vec3>(own->VertexCount(), Vec3::One()));
  EXPECT_EQ(own->Vertices()[0], Vec3::Zero());
}

// One way to break a good cube: spoil changes the data in place, and logText is the part of the
// error message that must appear. Lambdas without captures convert to the plain function pointer.
struct BadMeshCase {
  const char* what;
  void (*spoil)(MeshData&);
  const char* logText;
};

TEST(MeshValidation, BadMeshesAreRefusedWithALogLineAndNotDrawn) {
  // A cube has 24 vertices and 36 indices, so each entry breaks one rule: index 999 is past the
  // last vertex, 23 normals are too few, 25 uvs too many, and 35 indices leave an incomplete
  // triangle.
  const BadMeshCase cases[] = {
      {"index out of range", [](MeshData& m) { m.submeshes[0][4] = 999; }, "out of range"},
      {"too few normals", [](MeshData& m) { m.normals.pop_back(); }, "normals for"},
      {"too many uvs", [](MeshData& m) { m.uvs.push_back({}); }, "uvs for"},
      {"index count not a multiple of 3", [](MeshData& m) { m.submeshes[0].pop_back(); }, "not a multiple of 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene for each case starts the log and the counters afresh.
    NullScene s;
    MeshData data = BuildPrimitiveMesh(PrimitiveType::Cube);
    c.spoil(data);
    auto bad = Mesh::Create(std::move(data));
    s.Object(bad);
    s.Object(PrimitiveMesh(PrimitiveType::Sphere));
    // Capture starts after the mesh is created and attached, so the error counted below has to
    // come from the frames.
    LogCapture log;
    s.engine.RunFrames(3);
    EXPECT_TRUE(test::Logged(log, c.logText, LogLevel::Error));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "logged once, not every frame";
    // The mesh is still refused in the third frame although its message was logged once; refusal
    // and logging are counted apart.
    EXPECT_EQ(s.renderer->LastFrameStats().meshesRefused, 1);
    EXPECT_EQ(s.renderer->LastFrameStats().objectsDrawn, 1) << "the good sphere still draws";
    // Fixing the mesh makes it drawable again.
    bad->SetData(BuildPrimitiveMesh(PrimitiveType::Cube));
    s.engine.Tick();
    EXPECT_EQ(s.renderer->LastFrameStats().objectsDrawn, 2);
  }
}

}  // namespace
}  // namespace rubble
