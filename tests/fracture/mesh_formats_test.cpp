// STL, PLY and glTF readers against small files the tests write themselves, the glTF writer's
// round trip, and the reasons given for files that cannot be read.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "fracture/gltf_writer.h"
#include "fracture/mesh_file.h"
#include "fracture/mesh_invariants.h"
#include "fracture/mesh_volume.h"
#include "fracture/test_meshes.h"

namespace rubble::fracture {
namespace {

namespace fs = std::filesystem;

// Unit cube corners and its six faces as outward quads.
const Vec3 kCorners[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// The corners run counterclockwise seen from outside, so the cross product of the first two edges
// points out of the cube. For {0, 3, 2, 1} the edges from corner 0 are (0, 1, 0) and (1, 1, 0),
// whose cross product is (0, 0, -1), the outward side of the z = 0 face. Reversing one row would
// break the closed, volume and normal checks.
const int kQuads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};

// Splits each quad along the diagonal from its first to its third corner. Both halves keep the
// quad's winding, which gives 12 outward triangles.
std::vector<std::array<Vec3, 3>> CubeTriangles() {
  std::vector<std::array<Vec3, 3>> t;
  for (const auto& q : kQuads) {
    t.push_back({kCorners[q[0]], kCorners[q[1]], kCorners[q[2]]});
    t.push_back({kCorners[q[0]], kCorners[q[2]], kCorners[q[3]]});
  }
  return t;
}

// Appends four bytes, lowest first unless big is set. Shifting the value instead of copying its
// memory makes the result independent of the host's byte order: 12 becomes 0c 00 00 00, or 00 00
// 00 0c when big.
void Put32(std::string& out, std::uint32_t v, bool big = false) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * (big ? 3 - i : i))) & 0xff);
}
// The bit pattern is written unchanged, so even a NaN reaches the file; 1.0f is 0x3f800000 and
// comes out as 00 00 80 3f.
void PutFloat(std::string& out, float f, bool big = false) { Put32(out, std::bit_cast<std::uint32_t>(f), big); }

/// Binary STL of the cube; the header starts with "solid" as many exporters write it.
std::string BinaryStlCube() {
  std::string s = "solid but binary";
  // A binary STL header is exactly 80 bytes and the triangle count follows it directly, so the
  // text has to be padded to that length.
  s.resize(80, ' ');
  const auto tris = CubeTriangles();
  Put32(s, static_cast<std::uint32_t>(tris.size()));
  for (const auto& t : tris) {
    for (int k = 0; k < 3; ++k) PutFloat(s, 0);  // no facet normal: computed
    for (const Vec3& p : t) PutFloat(s, p.x), PutFloat(s, p.y), PutFloat(s, p.z);
    // Two attribute bytes end each record: 12 floats and these make 50 bytes. The whole file is 80
    // + 4 + 12 * 50 = 684 bytes.
    s += std::string(2, '\0');
  }
  return s;
}

// The normals come from the winding, so they are real unit vectors and the reader has no need to
// compute its own. The six decimals of std::to_string lose nothing here, as the coordinates are
// all 0 or 1.
std::string AsciiStlCube() {
  std::string s = "solid cube\n";
  for (const auto& t : CubeTriangles()) {
    const Vec3 n = Vec3::Cross(t[1] - t[0], t[2] - t[0]).Normalized();
    s += "  facet normal " + std::to_string(n.x) + " " + std::to_string(n.y) + " " + std::to_string(n.z) + "\n    outer loop\n";
    for (const Vec3& p : t) s += "      vertex " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + "\n";
    s += "    endloop\n  endfacet\n";
  }
  return s + "endsolid cube\n";
}

enum class PlyKind { Ascii, Little, Big };

/// PLY cube with a colour per vertex and an element nobody reads, to be read past.
std::string PlyCube(PlyKind kind, bool withNormals) {
  const char* format = kind == PlyKind::Ascii ? "ascii" : kind == PlyKind::Little ? "binary_little_endian" : "binary_big_endian";
  std::string s = std::string("ply\nformat ") + format + " 1.0\ncomment made by a test\nelement vertex 8\n"
                  "property float x\nproperty float y\nproperty float z\nproperty uchar red\n";
  // These five properties follow red in the header, so each vertex record below must write its
  // normal and texture coordinates after the colour, in this same order.
  if (withNormals) s += "property float nx\nproperty float ny\nproperty float nz\nproperty float s\nproperty float t\n";
  s += "element face 6\nproperty list uchar int vertex_indices\nelement edge 1\nproperty int vertex1\nproperty int vertex2\nend_header\n";
  const bool big = kind == PlyKind::Big;
  for (const Vec3& p : kCorners) {
    // A corner's normal points from the cube's centre through the corner, because the file has one
    // vertex for the three faces that meet there.
    const Vec3 n = (p - Vec3(0.5f, 0.5f, 0.5f)).Normalized();
    if (kind == PlyKind::Ascii) {
      s += std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + " 200";
      if (withNormals) s += " " + std::to_string(n.x) + " " + std::to_string(n.y) + " " + std::to_string(n.z) + " 0.25 0.75";
      s += "\n";
      continue;
    }
    PutFloat(s, p.x, big), PutFloat(s, p.y, big), PutFloat(s, p.z, big);
    // The colour is a single byte, so byte order does not matter to it. It also leaves the next
    // record's floats off a four-byte boundary: a vertex without normals takes 13 bytes.
    s += static_cast<char>(200);
    if (withNormals) PutFloat(s, n.x, big), PutFloat(s, n.y, big), PutFloat(s, n.z, big), PutFloat(s, 0.25f, big), PutFloat(s, 0.75f, big);
  }
  for (const auto& q : kQuads) {
    if (kind == PlyKind::Ascii) {
      s += "4 " + std::to_string(q[0]) + " " + std::to_string(q[1]) + " " + std::to_string(q[2]) + " " + std::to_string(q[3]) + "\n";
      continue;
    }
    // The list length is declared uchar and takes one byte, while the four indices take four bytes
    // each in the file's byte order, 17 bytes for a face.
    s += static_cast<char>(4);
    for (int i : q) Put32(s, static_cast<std::uint32_t>(i), big);
  }
  // The one edge record comes last, as text here and as two 32-bit integers below, matching its
  // place in the header.
  if (kind == PlyKind::Ascii) return s + "0 1\n";
  Put32(s, 0, big), Put32(s, 1, big);
  return s;
}

/// The checks every cube read must pass: one closed, outward object of volume 1.
void ExpectUnitCube(const MeshReadResult& r, const std::string& what) {
  // A failed ASSERT leaves only this function, not the test that called it, so a caller that goes
  // on to use r.objects has to look at r.ok itself.
  ASSERT_TRUE(r.ok) << what << ": " << r.error;
  const MeshData mesh = MergeForFracture(r.objects);
  // Holds for quads too: the six PLY faces must each have been split into two triangles.
  EXPECT_EQ(mesh.TriangleCount(), 12u) << what;
  EXPECT_TRUE(mesh.Validate().empty()) << what;
  EXPECT_TRUE(CheckClosed(mesh).Closed()) << what;
  // The signed volume is compared, so a cube turned inside out would give -1 and fail.
  EXPECT_NEAR(SignedVolumePrecise(mesh), 1.0, 1e-6) << what;
  EXPECT_EQ(mesh.normals.size(), mesh.positions.size()) << what;
  EXPECT_EQ(mesh.uvs.size(), mesh.positions.size()) << what;
  // Every corner's normal points out of the cube.
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    // Works for flat and for diagonal normals: at corner (1, 1, 1) a face normal (1, 0, 0) gives
    // 0.5 and the diagonal one about 0.87.
    EXPECT_GT(Vec3::Dot(mesh.normals[i], mesh.positions[i] - Vec3(0.5f, 0.5f, 0.5f)), 0) << what << " vertex " << i;
  }
}

// Gives each test a temporary folder of its own, named after a random number and the test so that
// runs side by side do not share files, and deletes it with its contents afterwards.
class MeshFormats : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("rubble_mesh_formats_" + std::to_string(std::random_device{}()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Binary mode keeps newline bytes as they are. The stream is a temporary that closes at the end
  // of its statement, so the file is complete when its path is returned. A name with a folder in
  // it needs that folder to exist already.
  std::string File(const std::string& name, const std::string& bytes) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  fs::path dir_;
};

TEST_F(MeshFormats, StlBinaryAndAsciiReadAsClosedSolids) {
  const MeshReadResult binary = ReadMeshFile(File("cube.stl", BinaryStlCube()));
  ExpectUnitCube(binary, "binary");
  EXPECT_TRUE(binary.generatedNormals);  // the file's normals were zero
  EXPECT_TRUE(binary.generatedUvs);
  const MeshReadResult ascii = ReadMeshFile(File("cube_ascii.STL", AsciiStlCube()));
  ExpectUnitCube(ascii, "ascii");
  EXPECT_FALSE(ascii.generatedNormals);
  // The file is called cube_ascii, so this name can only come from the "solid cube" line.
  EXPECT_EQ(ascii.objects[0].mesh.name, "cube");
  // Flat facets: corners of one side share a vertex, corners of different sides do not.
  EXPECT_EQ(ascii.objects[0].mesh.positions.size(), 24u);
}

TEST_F(MeshFormats, PlyInEveryEncodingWithAndWithoutNormals) {
  for (const PlyKind kind : {PlyKind::Ascii, PlyKind::Little, PlyKind::Big}) {
    for (const bool normals : {false, true}) {
      // The number in the failure text is the enum value: 0 for ascii, 1 for little endian, 2 for
      // big endian.
      const std::string what = std::to_string(static_cast<int>(kind)) + (normals ? " with normals" : "");
      const MeshReadResult r = ReadMeshFile(File("cube.ply", PlyCube(kind, normals)));
      ExpectUnitCube(r, what);
      // ExpectUnitCube has already reported the failure; going on would index an empty object
      // list.
      if (!r.ok) continue;
      EXPECT_EQ(r.objects[0].mesh.positions.size(), 8u) << what;
      EXPECT_EQ(r.generatedNormals, !normals) << what;
      EXPECT_EQ(r.generatedUvs, !normals) << what;
      if (normals) {
        // 0.75 is the t written for every vertex, so this also shows that the reader does not flip
        // it. The value is exact in binary and in the ascii text, which makes == sound.
        EXPECT_EQ(r.objects[0].mesh.uvs[3].y, 0.75f) << what;
      }
    }
  }
}

TEST_F(MeshFormats, GltfRoundTripKeepsNodesMaterialsAndMasses) {
  MeshData a = testing::Box({0, 0, 0}, {1, 2, 3});
  a.name = "Fragment0";
  // This repeats the first triangle of sub-mesh 0, which is enough to give the writer a second
  // primitive. It leaves the mesh with doubled edges, so only the second box has its volume
  // checked below.
  a.submeshes.push_back({0, 1, 2});
  MeshData b = testing::Box({5, 0, 0}, {6, 1, 1});
  b.name = "Fragment1";
  for (const char* name : {"set.glb", "set.gltf"}) {
    GltfWriteOptions options;
    options.masses = {2.5, 0.5};
    const std::string path = (dir_ / name).string();
    // The writer returns an error text, and an empty one means success.
    ASSERT_EQ(WriteGltfFile(path, {&a, &b}, options), "");
    const MeshReadResult r = ReadMeshFile(path);
    ASSERT_TRUE(r.ok) << name << ": " << r.error;
    EXPECT_FALSE(r.generatedNormals);
    EXPECT_FALSE(r.generatedUvs);
    ASSERT_EQ(r.objects.size(), 2u) << name;
    EXPECT_EQ(r.objects[0].mesh.name, "Fragment0");
    EXPECT_EQ(r.objects[0].materials, (std::vector<std::string>{"surface", "inside"}));
    EXPECT_EQ(r.objects[1].materials, std::vector<std::string>{"surface"});  // no cut faces, no primitive
    EXPECT_EQ(r.objects[0].mass, 2.5);
    EXPECT_EQ(r.objects[1].mass, 0.5);
    const MeshData back = MergeForFracture({r.objects[0]}, "inside");
    ASSERT_EQ(back.submeshes.size(), 2u);
    // Equal index lists require the vertices to come back in the same order as well, which the
    // loop below relies on when it compares them one by one.
    EXPECT_EQ(back.submeshes, a.submeshes);
    for (std::size_t i = 0; i < a.positions.size(); ++i) {
      EXPECT_TRUE(back.positions[i].ExactlyEquals(a.positions[i]));
      EXPECT_TRUE(back.normals[i].ExactlyEquals(a.normals[i]));
    }
    EXPECT_NEAR(SignedVolumePrecise(MergeForFracture({r.objects[1]})), 1.0, 1e-6);
  }
  EXPECT_TRUE(fs::exists(dir_ / "set.bin"));  // the text asset's buffer
}

/// A text glTF around one triangle list given as base64 data, for hand-made cases.
std::string GltfText(const std::string& nodes, const std::string& accessors, const std::string& buffer, std::size_t bytes) {
  // The caller supplies node 0, which must refer to mesh 0, and any URI for the buffer, be it
  // base64 data or a file name. The views are fixed: 48 bytes for four corners of 12 bytes, then
  // 12 bytes for three 32-bit indices, so the buffer needs 60 bytes.
  return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":)" + nodes +
         R"(,"meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],"accessors":)" + accessors +
         R"(,"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":48},{"buffer":0,"byteOffset":48,"byteLength":12}],)"
         R"("buffers":[{"byteLength":)" + std::to_string(bytes) + R"(,"uri":")" + buffer + R"("}]})";
}

std::string Base64(const std::string& bytes) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Going through unsigned char matters for bytes from 0x80 up: a negative char would be
    // sign-extended and set bits outside its own place. Three bytes form 24 bits, which are read
    // out as four groups of six; the single byte 01 gives groups 0 and 16, then padding: "AQ==".
    std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
    out += k[(v >> 18) & 63];
    out += k[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? k[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? k[v & 63] : '=';
  }
  return out;
}

/// Four corners (the last one at x = nan) and the indices 0 1 2.
std::string TriangleBuffer(std::uint32_t lastIndex = 2) {
  std::string b;
  for (const Vec3& p : {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0)}) PutFloat(b, p.x), PutFloat(b, p.y), PutFloat(b, p.z);
  // With a count of 3 the accessor stops before this corner and the triangle is valid. A count of
  // 4 reaches the NaN, and a count of 5 asks for 60 bytes of a 48-byte view, although the buffer
  // itself is that long.
  PutFloat(b, std::numeric_limits<float>::quiet_NaN()), PutFloat(b, 0), PutFloat(b, 0);
  Put32(b, 0), Put32(b, 1), Put32(b, lastIndex);
  return b;
}

// Three corners and three indices: the well-formed case, which leaves the buffer's fourth corner
// unused.
const char* kAccessors3 = R"([{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"},{"bufferView":1,"componentType":5125,"count":3,"type":"SCALAR"}])";

TEST_F(MeshFormats, GltfNodeTransformsPlaceAndMirrorMeshes) {
  const std::string data = "data:application/octet-stream;base64," + Base64(TriangleBuffer());
  // Moved by (10, 0, 0) and mirrored in x: the triangle lands at x = 10..9 and is turned back
  // round so that it still faces +z.
  const MeshReadResult r = ReadMeshBytes(
      GltfText(R"([{"name":"moved","translation":[10,0,0],"scale":[-1,1,1],"mesh":0}])", kAccessors3, data, 60),
      MeshFileFormat::Gltf);
  ASSERT_TRUE(r.ok) << r.error;
  const MeshData& m = r.objects[0].mesh;
  EXPECT_EQ(m.name, "moved");
  // Scale applies before translation: x = 1 becomes -1 and then 9. The other order would give -11.
  EXPECT_TRUE(m.positions[1].ExactlyEquals({9, 0, 0}));
  const auto& t = m.submeshes[0];
  // The mirrored corners are (10, 0, 0), (9, 0, 0) and (10, 1, 0); taken in the order 0 1 2 they
  // give z = -1, so the reader must have swapped two indices to pass.
  EXPECT_GT(Vec3::Cross(m.positions[t[1]] - m.positions[t[0]], m.positions[t[2]] - m.positions[t[0]]).z, 0);
}

TEST_F(MeshFormats, UnreadableFilesSayWhy) {
  const std::string dataUri = "data:application/octet-stream;base64," + Base64(TriangleBuffer());
  // The four magic bytes, three 32-bit words and eight bytes of text add up to the 24 bytes that
  // the expected message names, against the 4000 declared.
  std::string glb = "glTF";
  Put32(glb, 2), Put32(glb, 4000), Put32(glb, 8);
  glb += "JSON{}  ";
  // Cutting 30 of its 684 bytes leaves 570 after the header and count, which is 11 whole records
  // of 50.
  std::string stl = BinaryStlCube();
  // The last 20 bytes are the 8 of the edge record and 12 of the last face, so cutting them makes
  // the data end inside the faces.
  std::string ply = PlyCube(PlyKind::Little, false);
  // The folder has to exist before the asset is written into it. The buffer placed one level above
  // is a usable one, so the refusal expected for inner/escape.gltf can only be due to where it
  // lies.
  fs::create_directories(dir_ / "inner");
  std::ofstream(dir_ / "secret.bin", std::ios::binary) << TriangleBuffer();
  struct Case {
    std::string name;
    std::string bytes;  // "-": the file is not created
    // Part of the expected error; the reader may put more text around it.
    std::string message;
  };
  const std::vector<Case> cases = {
      {"missing.obj", "-", "no such file"},
      {"empty.stl", "", "the file is empty"},
      {"empty.glb", "", "the file is empty"},
      {"cube.xyz", "v 0 0 0", "unknown file extension '.xyz'"},
      {"truncated.stl", stl.substr(0, stl.size() - 30), "truncated binary STL: the header counts 12 triangles, the file holds 11"},
      {"short.stl", "abc", "not an STL file"},
      {"ascii_nan.stl", "solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex nan 0 0\n", "line 5: vertex coordinate 'nan' is not a finite number"},
      {"ascii_cut.stl", "solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\n", "ends inside a solid"},
      {"magic.glb", "GLTF not really", "not a binary glTF file: it does not start with 'glTF'"},
      {"truncated.glb", glb, "truncated binary glTF: the header says 4000 bytes, the file has 24"},
      {"binary.gltf", "\x01\x02\x03", "not a glTF file: it is not JSON text"},
      {"broken.gltf", "{\"asset\":", "not a usable glTF asset"},
      {"index.gltf", GltfText(R"([{"mesh":0}])", kAccessors3, "data:application/octet-stream;base64," + Base64(TriangleBuffer(7)), 60),
       "index 7 out of range (3 vertices)"},
      {"nan.gltf", GltfText(R"([{"mesh":0}])",
                            R"([{"bufferView":0,"componentType":5126,"count":4,"type":"VEC3"},{"bufferView":1,"componentType":5125,"count":3,"type":"SCALAR"}])",
                            dataUri, 60),
       "element 3 is not a finite number"},
      {"overrun.gltf", GltfText(R"([{"mesh":0}])",
                                R"([{"bufferView":0,"componentType":5126,"count":5,"type":"VEC3"},{"bufferView":1,"componentType":5125,"count":3,"type":"SCALAR"}])",
                                dataUri, 60),
       "runs past the end of its buffer view"},
      {"inner/escape.gltf", GltfText(R"([{"mesh":0}])", kAccessors3, "../secret.bin", 60), "not a file in the asset's folder"},
      {"magic.ply", "PLY\nformat ascii 1.0\n", "not a PLY file"},
      {"truncated.ply", ply.substr(0, ply.size() - 20), "truncated binary PLY: the data ends in face"},
      {"noheader.ply", "ply\nformat ascii 1.0\nelement vertex 1\n", "no 'end_header'"},
      {"index.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
                    "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n",
       "face 0: vertex index 3 out of range (3 vertices)"},
      {"nan.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
                  "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 inf 0\n0 1 0\n3 0 1 2\n",
       "vertex 1: y is not a finite number"},
      // Counts far beyond the file once reserved memory for them, or looped over records with no data.
      {"huge.ply", "ply\nformat ascii 1.0\nelement vertex 999999999999999\nproperty float x\nproperty float y\nproperty float z\n"
                   "element nothing 999999999999999999\nend_header\n0 0 0\n",
       "the data ends in vertex 1"},
      {"index.obj", "v 0 0 0\nf 1 2 3\n", "face refers to a missing vertex"},
      {"nan.obj", "v 0 nan 0\n", "is not a finite number"},
  };
  for (const Case& c : cases) {
    const std::string path = c.bytes == "-" ? (dir_ / c.name).string() : File(c.name, c.bytes);
    const MeshReadResult r = ReadMeshFile(path);
    EXPECT_FALSE(r.ok) << c.name;
    // A failed read must not hand back the objects it had finished before the error.
    EXPECT_TRUE(r.objects.empty()) << c.name;
    EXPECT_NE(r.error.find(c.message), std::string::npos) << c.name << ": " << r.error;
  }
  // The buffer beside the asset is read; the one above it was refused.
  fs::copy_file(dir_ / "secret.bin", dir_ / "inner" / "tri.bin");
  EXPECT_TRUE(ReadMeshFile(File("inner/tri.gltf", GltfText(R"([{"mesh":0}])", kAccessors3, "tri.bin", 60))).ok);
}

}  // namespace
}  // namespace rubble::fracture
