/*
 * Feeds short OBJ texts to the reader through an in-memory stream and checks the mesh, flags and
 * error that come back. Good input must merge equal corners, split faces into triangles and fill
 * in absent normals and uvs; bad input must fail with a message. The last test sends a box through
 * the writer and back through the reader, so it needs the two to agree on corner order and number
 * precision.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "fracture/mesh_invariants.h"
#include "fracture/mesh_volume.h"
#include "fracture/obj_reader.h"
#include "fracture/obj_writer.h"
#include "fracture/test_meshes.h"

namespace rubble::fracture {
namespace {

ObjReadResult Read(const std::string& text) {
  std::istringstream in(text);
  return ReadObj(in);
}

TEST(ObjReader, ReadsCornersWithAllIndexForms) {
  const ObjReadResult r = Read(
      "# quad with uv and normals\r\n"
      "o thing\r\n"
      "v 0 0 0\r\nv 1 0 0\r\nv 1 1 0\r\nv 0 1 0\r\n"
      "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
      "vn 0 0 1\n"
      "usemtl a\n"
      "f 1/1/1 2/2/1 3/3/1 4/4/1\n"
      "f -4/-4/-1 -2/-2/-1 -1/-1/-1  # negative indices\n");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_FALSE(r.generatedNormals);
  EXPECT_FALSE(r.generatedUvs);
  EXPECT_EQ(r.mesh.positions.size(), 4u);  // shared corners are one vertex
  ASSERT_EQ(r.mesh.submeshes.size(), 1u);
  // The quad splits from its first corner into 0 1 2 and 0 2 3. Negative indices count back from
  // the latest entry, so with four positions -4, -2 and -1 mean vertices 0, 2 and 3.
  EXPECT_EQ(r.mesh.submeshes[0], (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 0, 2, 3}));
  EXPECT_EQ(r.mesh.uvs[2].x, 1.0f);
  EXPECT_EQ(r.mesh.normals[3].z, 1.0f);
}

TEST(ObjReader, GeneratesMissingNormalsAndUvs) {
  const ObjReadResult r = Read("v 0 0 0\nv 2 0 0\nv 0 0 1\nf 1 3 2\nf 1//1 2 3\nvn 0 1 0\n");
  ASSERT_FALSE(r.ok);  // normal 1 is not defined yet when the face refers to it
  const ObjReadResult g = Read("v 0 0 0\nv 2 0 0\nv 0 0 1\nf 1 3 2\n");
  ASSERT_TRUE(g.ok) << g.error;
  EXPECT_TRUE(g.generatedNormals);
  EXPECT_TRUE(g.generatedUvs);
  EXPECT_NEAR(g.mesh.normals[0].y, 1.0f, 1e-6f);  // (b - a) x (c - a) of the face
  EXPECT_EQ(g.mesh.uvs.size(), 3u);
  // Vertices follow the face's corner order: vertex 2 is (2, 0, 0), projected over the largest extent.
  EXPECT_EQ(g.mesh.uvs[2].x, 1.0f);
  // Vertex 1 is (0, 0, 1) and the largest extent is 2, so its z gives 1 / 2.
  EXPECT_EQ(g.mesh.uvs[1].y, 0.5f);
}

TEST(ObjReader, RejectsMalformedText) {
  // Index 0 is refused because OBJ counts from 1, and 1e99 because it does not fit a float.
  const char* bad[] = {"v 1 2\n",          "v 1 2 x\n",       "v 0 0 0\nf 1 1\n", "v 0 0 0\nf 1 2 3\n",
                       "v 0 0 0\nf 0 1 1\n", "vt\n",            "vn 1 1\n",         "v 1e99 0 0\n",
                       "v 0 0 0\nf 1/1/1/1 1 1\n", "v 0 0 0\nf a b c\n", ""};
  for (const char* text : bad) {
    const ObjReadResult r = Read(text);
    EXPECT_FALSE(r.ok) << text;
    EXPECT_FALSE(r.error.empty());
  }
  EXPECT_FALSE(ReadObjFile("/nonexistent/file.obj").ok);
}

TEST(ObjWriter, RoundTripKeepsGeometryAndWinding) {
  MeshData box = testing::Box({0, 0, 0}, {1, 2, 3});
  box.name = "Fragment0";
  box.submeshes.push_back({0, 1, 2});
  std::stringstream text;
  ASSERT_TRUE(WriteObj(text, {&box}));
  EXPECT_NE(text.str().find("g Fragment0"), std::string::npos);
  const ObjReadResult back = ReadObj(text);
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.mesh.positions.size(), box.positions.size());
  EXPECT_EQ(back.mesh.TriangleCount(), box.TriangleCount());
  // The extra triangle closes nothing, so its own signed volume is added to the box's 1 x 2 x 3.
  EXPECT_NEAR(SignedVolumePrecise(back.mesh), 6.0 + SignedVolumePrecise({box.name, box.positions, {}, {}, {}, {box.submeshes[1]}, {}}), 1e-5);
  // Triangle by triangle the same corners in the same order.
  std::vector<std::uint32_t> all = box.submeshes[0];
  all.insert(all.end(), box.submeshes[1].begin(), box.submeshes[1].end());
  const auto& read = back.mesh.submeshes[0];
  ASSERT_EQ(read.size(), all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Compared through the indices, as the reader may number the vertices differently.
    EXPECT_TRUE(back.mesh.positions[read[i]].ExactlyEquals(box.positions[all[i]]));
    EXPECT_TRUE(back.mesh.normals[read[i]].ExactlyEquals(box.normals[all[i]]));
  }
}

}  // namespace
}  // namespace rubble::fracture
