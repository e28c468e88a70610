#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "fracture/mesh_file.h"
#include "fracture/mesh_invariants.h"
#include "fracture/mesh_volume.h"
#include "fracture/obj_reader.h"
#include "fracture/obj_writer.h"
#include "fracture/test_meshes.h"

namespace rubble::fracture {
namespace {

TEST(ObjReader, ReadsCornersWithAllIndexForms) {
  const MeshReadResult r = ReadObj(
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
  ASSERT_EQ(r.objects.size(), 1u);
  const MeshData& mesh = r.objects[0].mesh;
  EXPECT_EQ(mesh.name, "thing");
  EXPECT_EQ(mesh.positions.size(), 4u);  // shared corners are one vertex
  ASSERT_EQ(mesh.submeshes.size(), 1u);
  EXPECT_EQ(r.objects[0].materials, std::vector<std::string>{"a"});
  EXPECT_EQ(mesh.submeshes[0], (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 0, 2, 3}));
  EXPECT_EQ(mesh.uvs[2].x, 1.0f);
  EXPECT_EQ(mesh.normals[3].z, 1.0f);
}

TEST(ObjReader, KeepsObjectsAndMaterialsApart) {
  const MeshReadResult r = ReadObj(
      "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n"
      "o first\nusemtl stone\nf 1 2 3\nusemtl glass\nf 1 3 4\nusemtl stone\nf 1 4 2\n"
      "o empty\n"
      "o second\nf 2 3 4\n");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.objects.size(), 2u);  // an object without faces is no object
  EXPECT_EQ(r.objects[0].mesh.name, "first");
  EXPECT_EQ(r.objects[0].materials, (std::vector<std::string>{"stone", "glass"}));
  EXPECT_EQ(r.objects[0].mesh.submeshes[0].size(), 6u);
  EXPECT_EQ(r.objects[1].mesh.name, "second");
  EXPECT_EQ(r.objects[1].materials, std::vector<std::string>{"stone"});  // the material in use carries on
  const MeshData merged = MergeForFracture(r.objects, "glass");
  ASSERT_EQ(merged.submeshes.size(), 2u);
  EXPECT_EQ(merged.submeshes[0].size(), 9u);
  EXPECT_EQ(merged.submeshes[1].size(), 3u);
  EXPECT_TRUE(merged.Validate().empty()) << merged.Validate();
}

TEST(ObjReader, GeneratesMissingNormalsAndUvs) {
  const MeshReadResult r = ReadObj("v 0 0 0\nv 2 0 0\nv 0 0 1\nf 1 3 2\nf 1//1 2 3\nvn 0 1 0\n");
  ASSERT_FALSE(r.ok);  // normal 1 is not defined yet when the face refers to it
  const MeshReadResult g = ReadObj("v 0 0 0\nv 2 0 0\nv 0 0 1\nf 1 3 2\n");
  ASSERT_TRUE(g.ok) << g.error;
  EXPECT_TRUE(g.generatedNormals);
  EXPECT_TRUE(g.generatedUvs);
  const MeshData& mesh = g.objects[0].mesh;
  EXPECT_NEAR(mesh.normals[0].y, 1.0f, 1e-6f);  // (b - a) x (c - a) of the face
  EXPECT_EQ(mesh.uvs.size(), 3u);
  // Vertices follow the face's corner order: vertex 2 is (2, 0, 0), projected over the largest extent.
  EXPECT_EQ(mesh.uvs[2].x, 1.0f);
  EXPECT_EQ(mesh.uvs[1].y, 0.5f);
}

TEST(ObjReader, RejectsMalformedTextWithTheReason) {
  const std::pair<const char*, const char*> bad[] = {
      {"v 1 2\n", "line 1: vertex coordinate needs 3 numbers"},
      {"v 1 2 x\n", "line 1: bad vertex coordinate 'x'"},
      {"v 0 0 0\nf 1 1\n", "line 2: face needs at least three corners"},
      {"v 0 0 0\nf 1 2 3\n", "line 2: face refers to a missing vertex (2; 1 defined so far)"},
      {"v 0 0 0\nf 0 1 1\n", "missing vertex"},
      {"vt\n", "texture coordinate needs 1 numbers"},
      {"vn 1 1\n", "normal needs 3 numbers"},
      {"v 1e99 0 0\n", "vertex coordinate '1e99' is not a finite number"},
      {"v nan 0 0\n", "vertex coordinate 'nan' is not a finite number"},
      {"v 0 0 0\nvn inf 0 0\n", "normal 'inf' is not a finite number"},
      {"v 0 0 0\nf 1/1/1/1 1 1\n", "bad face corner"},
      {"v 0 0 0\nf a b c\n", "bad face corner 'a'"},
      {"v 0 0 0\nf 1/5 1 1\n", "missing texture coordinate"},
      {"# only a comment\n", "no faces"},
  };
  for (const auto& [text, message] : bad) {
    const MeshReadResult r = ReadObj(text);
    EXPECT_FALSE(r.ok) << text;
    EXPECT_NE(r.error.find(message), std::string::npos) << text << " -> " << r.error;
    EXPECT_TRUE(r.objects.empty());
  }
}

TEST(ObjWriter, RoundTripKeepsGeometryWindingAndExactFloats) {
  MeshData box = testing::Box({0, 0, 0}, {1, 2, 3});
  box.name = "Fragment0";
  box.submeshes.push_back({0, 1, 2});
  // Values whose shortest text is long: they must read back bit for bit.
  box.positions[0] = Vec3(0.1f, 1.0f / 3.0f, -1e-7f);
  box.uvs[0] = Vec2(16777217.0f, 3.4e38f);
  std::string text;
  AppendObj(text, {&box});
  EXPECT_NE(text.find("o Fragment0"), std::string::npos);
  const MeshReadResult back = ReadObj(text);
  ASSERT_TRUE(back.ok) << back.error;
  const MeshData merged = MergeForFracture(back.objects, "inside");
  EXPECT_EQ(merged.positions.size(), box.positions.size());
  EXPECT_EQ(merged.submeshes[0].size(), box.submeshes[0].size());
  EXPECT_EQ(merged.submeshes[1].size(), box.submeshes[1].size());
  for (std::size_t s = 0; s < 2; ++s) {
    for (std::size_t i = 0; i < box.submeshes[s].size(); ++i) {
      const std::uint32_t a = merged.submeshes[s][i], b = box.submeshes[s][i];
      EXPECT_TRUE(merged.positions[a].ExactlyEquals(box.positions[b]));
      EXPECT_TRUE(merged.normals[a].ExactlyEquals(box.normals[b]));
      EXPECT_EQ(merged.uvs[a].x, box.uvs[b].x);
      EXPECT_EQ(merged.uvs[a].y, box.uvs[b].y);
    }
  }
}

// Every float the writer puts out reads back as itself: random bit patterns over the whole range,
// and the values where decimal exponents and float steps change.
TEST(ObjWriter, EveryFloatReadsBackAsItself) {
  std::mt19937 random(5);
  std::vector<float> values = {0.0f, -0.0f, 1.0f, 0.1f, 1e-5f, 9.99999e-6f, 123456789.0f, 1e9f, 999999999.5f,
                               16777217.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::lowest()};
  for (int k = -45; k <= 38; ++k) {
    const float p = std::pow(10.0f, static_cast<float>(k));
    values.insert(values.end(), {p, std::nextafter(p, 0.0f), std::nextafter(p, std::numeric_limits<float>::infinity()), -p});
  }
  while (values.size() < 300000) {
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(f)) values.push_back(f);
  }
  MeshData m;
  m.name = "floats";
  for (std::size_t i = 0; i + 2 < values.size(); i += 3) m.positions.emplace_back(values[i], values[i + 1], values[i + 2]);
  m.submeshes.push_back({0, 1, 2});
  std::string text;
  AppendObj(text, {&m});
  // Read the vertex lines back number by number (the whole mesh is no valid solid).
  std::vector<float> back;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("v ")) continue;
    std::size_t at = 2;
    for (int k = 0; k < 3; ++k) {
      const std::size_t end = std::min(line.find(' ', at), line.size());
      float f = 0;
      std::from_chars(line.data() + at, line.data() + end, f);
      back.push_back(f);
      at = end + 1;
    }
  }
  ASSERT_EQ(back.size(), m.positions.size() * 3);
  std::size_t checked = 0;
  for (const Vec3& p : m.positions) {
    for (const float expected : {p.x, p.y, p.z}) {
      ASSERT_EQ(std::bit_cast<std::uint32_t>(back[checked]), std::bit_cast<std::uint32_t>(expected)) << expected;
      ++checked;
    }
  }
  EXPECT_EQ(checked, m.positions.size() * 3);
}

/// The same text with a comment after every line: every line then takes the reader's general path
/// rather than its quick one for plain lines.
std::string Commented(const std::string& text) {
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t nl = text.find('\n', start);
    out += text.substr(start, nl - start) + " # note\n";
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

// Plain lines are read by a quick path, all others by the general one: both must read the same
// meshes and give the same messages.
TEST(ObjReader, QuickAndGeneralPathsAgree) {
  MeshData sphere = testing::UvSphere(1.0f, 12, 6);
  std::string text;
  AppendObj(text, {&sphere});
  text += "v 1e-3 -2.5E+2 0\nvt 0.5 1\nvn 0 0 -1\nf -3/-1 -2//-1 -1/-1/-1\nf 1 2 3 4\nf 5/5 6/6 7/7\n";
  const MeshReadResult quick = ReadObj(text), general = ReadObj(Commented(text));
  ASSERT_TRUE(quick.ok) << quick.error;
  ASSERT_TRUE(general.ok) << general.error;
  const MeshData& a = quick.objects[0].mesh;
  const MeshData& b = general.objects[0].mesh;
  EXPECT_EQ(a.submeshes, b.submeshes);
  ASSERT_EQ(a.positions.size(), b.positions.size());
  for (std::size_t i = 0; i < a.positions.size(); ++i) {
    EXPECT_TRUE(a.positions[i].ExactlyEquals(b.positions[i]));
    EXPECT_TRUE(a.normals[i].ExactlyEquals(b.normals[i]));
    EXPECT_EQ(a.uvs[i].x, b.uvs[i].x);
  }
  for (const char* bad : {"v 0 0 0\nf 1 2 3\n", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 -4\n", "v 0 0 0\nf 1 1\n",
                          "v 0 0 1e99\n", "v 0 0 0\nvt 1\nf 1/2 1/1 1/1\n", "v 0 0 0\nf 1/1/1/1 1 1\n"}) {
    EXPECT_EQ(ReadObj(bad).error, ReadObj(Commented(bad)).error) << bad;
  }
}

// Large files are parsed in pieces on several threads: objects, materials, relative indices and
// shared corners that span the pieces must come out as from one piece, and errors must name the
// same line.
TEST(ObjReader, SplitIntoPiecesGivesTheSameResult) {
  MeshData sphere = testing::UvSphere(1.0f, 48, 24);
  std::string text;
  AppendObj(text, {&sphere});
  // More faces after the sphere: relative indices reaching back into earlier pieces, a second
  // object, a material change and faces without uv or normal.
  text += "usemtl second\n";
  for (int i = 0; i < 400; ++i) text += "f -" + std::to_string(3 + i) + " -" + std::to_string(2 + i) + " -" + std::to_string(1 + i) + "\n";
  text += "o tail # comment\nf 1/1/1 2/2/2 3/3/3\nf 4 5 6\n";
  const MeshReadResult whole = ReadObj(text, text.size() * 2);
  const MeshReadResult split = ReadObj(text, 512);
  ASSERT_TRUE(whole.ok) << whole.error;
  ASSERT_TRUE(split.ok) << split.error;
  ASSERT_EQ(split.objects.size(), 2u);
  EXPECT_EQ(split.objects[1].mesh.name, "tail");
  EXPECT_EQ(split.generatedNormals, whole.generatedNormals);
  for (std::size_t o = 0; o < 2; ++o) {
    const MeshData& a = whole.objects[o].mesh;
    const MeshData& b = split.objects[o].mesh;
    EXPECT_EQ(whole.objects[o].materials, split.objects[o].materials);
    EXPECT_EQ(a.submeshes, b.submeshes);
    ASSERT_EQ(a.positions.size(), b.positions.size());
    for (std::size_t i = 0; i < a.positions.size(); ++i) {
      EXPECT_TRUE(a.positions[i].ExactlyEquals(b.positions[i]));
      EXPECT_TRUE(a.normals[i].ExactlyEquals(b.normals[i]));
    }
  }
  // An index into a later piece, and a bad number late in the file: the same line either way.
  for (const std::string& bad : {"f 1 2 999999\n" + text, text + "v 1 2 x\n"}) {
    const MeshReadResult w = ReadObj(bad, bad.size() * 2), s = ReadObj(bad, 512);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.error, w.error);
  }
}

}  // namespace
}  // namespace rubble::fracture
