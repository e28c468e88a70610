/*
 * Runs the mesh fracture command-line tool inside the test process and checks what a user would
 * see: exit code, error text, JSON summary and written files. Arguments go through ParseArguments
 * into options, and Run takes those and prints to two string streams held by the fixture. A test
 * therefore calls RunWith first and reads Summary() or the error stream afterwards. Fragment files
 * are read back with the library's own readers to compare closedness, volume and mass with the
 * input. The tests of the option parser and of the OBJ writer need no folder and call those
 * functions directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fracture/finite_check.h"
#include "fracture/mesh_invariants.h"
#include "fracture/gltf_writer.h"
#include "fracture/mesh_file.h"
#include "fracture/obj_reader.h"
#include "fracture/mesh_volume.h"
#include "fracture/obj_writer.h"
#include "tool_options.h"
#include "tool_run.h"

namespace rubble::tool {
namespace {

namespace fs = std::filesystem;

// Eight corners and six quads, with corner numbers starting at 1 as OBJ requires. The faces wind
// so that their normals point outwards: f 1 2 6 5 lies in y = 0 and faces -y. There are no normals
// or texture coordinates, so the reader has to generate both. The volume is 1, which makes
// fragment volumes easy to check.
constexpr const char* kCube =
    "# unit cube\n"
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
    "f 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\nf 5 6 7 8\nf 1 4 3 2\n";

// Gives each test a temporary folder of its own and captures the tool's two output streams.
class ToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number and the test's name keep test processes running at the same time out of
    // each other's folders.
    dir_ = fs::temp_directory_path() /
           ("rubble_fracture_tool_" + std::to_string(std::random_device{}()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Binary mode keeps the bytes as given, which the binary and PLY inputs rely on. The temporary
  // stream closes at the end of its statement, so the content is on disk before the path is
  // returned.
  std::string File(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

  // Parses and runs one command line and returns the exit code. Both streams are emptied first, so
  // a test may run the tool several times and sees only the output of the latest run.
  int RunWith(std::vector<std::string> args) {
    const ParseResult parsed = ParseArguments(args);
    EXPECT_TRUE(parsed.options.has_value()) << parsed.error;
    out_.str({});
    err_.str({});
    // The full qualification is needed: testing::Test has a member called Run that would otherwise
    // hide the tool's function.
    return ::rubble::tool::Run(*parsed.options, out_, err_);
  }

  // Parsing throws on empty text, so call this only after a run that printed its summary.
  nlohmann::json Summary() const { return nlohmann::json::parse(out_.str()); }

  fs::path dir_;
  std::ostringstream out_, err_;
};

TEST(ToolOptions, ParsesEverySwitch) {
  const ParseResult r = ParseArguments({"in.obj", "-n", "7", "--seed", "42", "--no-x", "--no-z", "--parts",
                                        "--texture-scale", "2,3", "--texture-offset", "0.5,-1", "-o", "out",
                                        "--single-file", "--inside-material", "rock"});
  ASSERT_TRUE(r.options) << r.error;
  const ToolOptions& o = *r.options;
  EXPECT_EQ(o.input, "in.obj");
  EXPECT_EQ(o.fracture.fragmentCount, 7);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_FALSE(o.fracture.xAxis);
  // Only x and z were switched off, so y must keep its default.
  EXPECT_TRUE(o.fracture.yAxis);
  EXPECT_FALSE(o.fracture.zAxis);
  EXPECT_TRUE(o.fracture.detectFloatingFragments);
  EXPECT_EQ(o.fracture.textureScale.x, 2.0f);
  EXPECT_EQ(o.fracture.textureOffset.y, -1.0f);
  EXPECT_TRUE(o.singleFile);
  EXPECT_EQ(o.output, "out");
  EXPECT_EQ(o.insideMaterial, "rock");
  // Six numbers are the plane's normal followed by its origin: normal (0, 1, 0) through the point
  // (0, 0.5, 0).
  const ParseResult s = ParseArguments({"in.obj", "--slice", "0,1,0,0,0.5,0"});
  ASSERT_TRUE(s.options);
  EXPECT_TRUE(s.options->sliceNormal->ExactlyEquals({0, 1, 0}));
  EXPECT_TRUE(s.options->sliceOrigin->ExactlyEquals({0, 0.5f, 0}));
  // The output's extension chooses the format unless --format says otherwise.
  EXPECT_EQ(ParseArguments({"in.stl", "-o", "set.GLB"}).options->format, OutputFormat::Glb);
  EXPECT_EQ(ParseArguments({"in.stl", "-o", "set.gltf"}).options->format, OutputFormat::Gltf);
  EXPECT_EQ(ParseArguments({"in.stl", "-o", "set.glb", "--format", "obj"}).options->format, OutputFormat::Obj);
  // "sets/wall" has no extension, so it is taken as a folder and the set gets a fixed file name
  // inside it.
  EXPECT_EQ(GltfOutputFile(*ParseArguments({"in.stl", "-o", "sets/wall", "--format", "glb"}).options), "sets/wall/prefractured.glb");
}

TEST(ToolOptions, RejectsBadCommandLines) {
  // Covers a missing and a doubled input, a switch without its value, counts outside the range or
  // with trailing characters, lists of the wrong length, numbers that are not finite, a zero slice
  // normal, unknown switches and formats, and --single-file together with a glTF output.
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"a.obj", "b.obj"},
      {"a.obj", "--pieces"},
      {"a.obj", "--pieces", "0"},
      {"a.obj", "--pieces", "100001"},
      {"a.obj", "--pieces", "3x"},
      {"a.obj", "--seed", "-1"},
      {"a.obj", "--texture-scale", "1"},
      {"a.obj", "--texture-offset", "1,nan"},
      {"a.obj", "--slice", "0,1"},
      {"a.obj", "--slice", "0,0,0"},
      {"a.obj", "--slice", "0,0,0,1,2,3"},
      {"a.obj", "--mass", "0"},
      {"a.obj", "--inside-material", "two words"},
      {"a.obj", "--frobnicate"},
      {"a.obj", "--format", "fbx"},
      {"a.obj", "-o", "set.glb", "--single-file"},
  };
  for (const auto& args : bad) {
    const ParseResult r = ParseArguments(args);
    // A refusal has two parts: no options and a non-empty message.
    EXPECT_FALSE(r.options.has_value()) << ::testing::PrintToString(args);
    EXPECT_FALSE(r.error.empty());
  }
}

TEST_F(ToolTest, FracturesIntoClosedFilesAndSummarises) {
  const std::string in = File("cube.obj", kCube);
  const fs::path out = dir_ / "frags";
  ASSERT_EQ(RunWith({in, "-n", "6", "--seed", "5", "-o", out.string()}), kOk) << err_.str();
  const nlohmann::json s = Summary();
  EXPECT_EQ(s["mode"], "fracture");
  EXPECT_EQ(s["fragmentCount"], 6);
  EXPECT_TRUE(s["allClosed"].get<bool>());
  EXPECT_LT(s["volumeError"].get<double>(), 1e-5);
  // kCube carries neither normals nor texture coordinates, so the summary must say that both were
  // made up.
  EXPECT_TRUE(s["source"]["generatedNormals"].get<bool>());
  EXPECT_TRUE(s["source"]["generatedUvs"].get<bool>());
  EXPECT_TRUE(s["milliseconds"].contains("fracture"));
  ASSERT_EQ(s["fragments"].size(), 6u);
  std::size_t triangles = 0;
  for (const auto& f : s["fragments"]) {
    // Reads each file back instead of relying on the summary: the file must hold its own normals,
    // have the triangle count reported for it and be closed by itself.
    const fracture::MeshReadResult read = fracture::ReadMeshFile(f["file"].get<std::string>());
    ASSERT_TRUE(read.ok) << read.error;
    const MeshData back = fracture::MergeForFracture(read.objects, "inside");
    EXPECT_FALSE(read.generatedNormals);
    EXPECT_EQ(back.TriangleCount(), f["triangles"].get<std::size_t>());
    EXPECT_TRUE(fracture::CheckClosed(back).Closed());
    triangles += f["triangles"].get<std::size_t>();
  }
  // The overall count must equal the sum over the fragments.
  EXPECT_EQ(s["triangles"].get<std::size_t>(), triangles);
}

TEST_F(ToolTest, SameSeedSameFragments) {
  const std::string in = File("cube.obj", kCube);
  ASSERT_EQ(RunWith({in, "-n", "4", "--seed", "9", "--no-write"}), kOk);
  const nlohmann::json a = Summary();
  ASSERT_EQ(RunWith({in, "-n", "4", "--seed", "9", "--no-write"}), kOk);
  const nlohmann::json b = Summary();
  // Compared exactly, without a tolerance: the same seed must repeat the same cuts, not merely
  // similar ones.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(a["fragments"][i]["volume"], b["fragments"][i]["volume"]);
}

TEST_F(ToolTest, SlicesIntoOneFileWithAnObjectPerFragment) {
  const std::string in = File("cube.obj", kCube);
  const fs::path out = dir_ / "sliced" / "both.obj";
  // The folder "sliced" does not exist yet, so the tool has to create it for the named file.
  ASSERT_EQ(RunWith({in, "--slice", "0,1,0,0,0.25,0", "--single-file", "-o", out.string()}), kOk) << err_.str();
  const nlohmann::json s = Summary();
  EXPECT_EQ(s["mode"], "slice");
  ASSERT_EQ(s["fragmentCount"], 2);
  // Fragment 0 is the part on the side the normal points to: the cut at y = 0.25 leaves 0.75 of
  // the cube above it and 0.25 below.
  EXPECT_NEAR(s["fragments"][0]["volume"].get<double>(), 0.75, 1e-6);
  EXPECT_NEAR(s["fragments"][1]["volume"].get<double>(), 0.25, 1e-6);
  std::ifstream file(out);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("o Fragment0"), std::string::npos);
  EXPECT_NE(text.str().find("o Fragment1"), std::string::npos);
  // The cut faces get a material of their own, named "inside" when no --inside-material is given.
  EXPECT_NE(text.str().find("usemtl inside"), std::string::npos);
}

TEST_F(ToolTest, InsideOutInputIsTurnedAround) {
  // Reversing the corners turns each face's normal inwards while the shape stays the same: 1 2 6 5
  // becomes 5 6 2 1. Each face line is nine characters long, hence the 9 below. If kCube changes,
  // these searches must change too, because replace throws when the text is not found.
  std::string reversed = kCube;
  // Reverse each face's corner order.
  reversed.replace(reversed.find("f 1 2 6 5"), 9, "f 5 6 2 1");
  reversed.replace(reversed.find("f 2 3 7 6"), 9, "f 6 7 3 2");
  reversed.replace(reversed.find("f 3 4 8 7"), 9, "f 7 8 4 3");
  reversed.replace(reversed.find("f 4 1 5 8"), 9, "f 8 5 1 4");
  reversed.replace(reversed.find("f 5 6 7 8"), 9, "f 8 7 6 5");
  reversed.replace(reversed.find("f 1 4 3 2"), 9, "f 2 3 4 1");
  const std::string in = File("inside_out.obj", reversed);
  ASSERT_EQ(RunWith({in, "-n", "3", "--no-write"}), kOk) << err_.str();
  const nlohmann::json s = Summary();
  // The tool reports that it turned the faces, and the result must then be as closed and exact as
  // for a proper cube.
  EXPECT_TRUE(s["source"]["windingFlipped"].get<bool>());
  EXPECT_TRUE(s["allClosed"].get<bool>());
  EXPECT_LT(s["volumeError"].get<double>(), 1e-5);
}

TEST_F(ToolTest, BadInputsFailWithAClearMessage) {
  struct Case {
    std::string name;
    std::string text;  // empty: the file is not created
    std::string message;
  };
  std::string binary(512, '\0');
  // A repeatable pattern in place of random bytes. As 131 is odd, each of the 256 byte values
  // turns up twice in the 512 bytes, zeros and control characters included.
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>((i * 131) % 256);
  // index.obj names a third vertex where only two exist. fin.obj adds a triangle on the edge
  // between corners 1 and 2, which two cube faces already share, so three faces meet there. The
  // last two cases hold a valid cube and fail on the file name alone.
  const std::vector<Case> cases = {
      {"missing.obj", "", "no such file"},
      {"letters.obj", "v 0 0 zero\n", "bad vertex coordinate"},
      {"index.obj", "v 0 0 0\nv 1 0 0\nf 1 2 3\n", "missing vertex"},
      {"empty.obj", "# nothing\n", "no faces"},
      {"open.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "not a closed manifold mesh"},
      {"fin.obj", std::string(kCube) + "v 2 2 2\nf 1 2 9\n", "not a closed manifold mesh"},
      {"binary.obj", binary, "not a usable OBJ mesh"},
      {"cube.xyz", kCube, "unknown file extension '.xyz' (reads .obj, .gltf, .glb, .stl and .ply)"},
      {"cube", kCube, "no file extension"},
  };
  for (const Case& c : cases) {
    const std::string path = c.text.empty() ? (dir_ / c.name).string() : File(c.name, c.text);
    EXPECT_EQ(RunWith({path, "--no-write"}), kBadInput) << c.name;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << c.name << ": " << err_.str();
    // The summary stream stays empty on failure, so a script reading it never gets half a result.
    EXPECT_TRUE(out_.str().empty()) << c.name;
  }
}

TEST_F(ToolTest, InputsThatAreNotFilesSayWhatTheyAre) {
  fs::create_directories(dir_ / "folder.obj");
  // The folder has a valid mesh extension and /dev/null has none, yet both messages are about the
  // kind of file, so that check has to come before the one on the extension.
  for (const auto& [path, message] : {std::pair{(dir_ / "folder.obj").string(), "is a directory, not a mesh file"},
                                      std::pair{std::string("/dev/null"), "is not a regular file"}}) {
    EXPECT_EQ(RunWith({path, "--no-write"}), kBadInput) << path;
    EXPECT_NE(err_.str().find(message), std::string::npos) << path << ": " << err_.str();
  }
}

// A file name that is not UTF-8 once ended in "internal error" after the fragments were written.
TEST_F(ToolTest, NonUtf8FileNameIsSummarisedWithACleanName) {
  // The bytes ff and fe never occur in valid UTF-8. Each one must appear in the summary as the
  // replacement character U+FFFD, whose UTF-8 bytes are ef bf bd.
  const std::string in = File("cube\xff\xfe.obj", kCube);
  const fs::path out = dir_ / "out";
  ASSERT_EQ(RunWith({in, "-n", "3", "-o", out.string()}), kOk) << err_.str();
  const nlohmann::json summary = Summary();  // valid JSON
  EXPECT_NE(summary["input"].get<std::string>().find("cube\xef\xbf\xbd\xef\xbf\xbd.obj"), std::string::npos);
  EXPECT_GT(summary["fragmentCount"].get<int>(), 1);
}

TEST_F(ToolTest, OpenMeshesCanBeCutOnRequest) {
  const std::string in = File("open.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  // The single triangle is refused without --allow-open. Three numbers after --slice give only the
  // normal and leave the origin out.
  EXPECT_EQ(RunWith({in, "--allow-open", "--slice", "1,0,0", "--no-write"}), kOk) << err_.str();
}

// Fragments written as glTF (text and binary, as a named file or inside a folder) load back as
// one closed object per fragment whose volumes add up to the input's and whose masses to --mass.
TEST_F(ToolTest, GltfInGltfOutRoundTrip) {
  const fracture::MeshReadResult cube = fracture::ReadObj(kCube);
  ASSERT_TRUE(cube.ok) << cube.error;
  MeshData input = fracture::MergeForFracture(cube.objects);
  input.name = "cube";
  struct Case {
    std::string input, output;
    std::vector<std::string> extra;
    std::string written;
  };
  // An output with a glTF extension is used as the file itself; one without is a folder that
  // receives a file named prefractured.
  const std::vector<Case> cases = {
      {"cube.glb", "out.glb", {}, "out.glb"},
      {"cube.gltf", "set", {"--format", "gltf"}, "set/prefractured.gltf"},
      {"cube.glb", "folder", {"--format", "glb"}, "folder/prefractured.glb"},
  };
  for (const Case& c : cases) {
    const std::string in = (dir_ / c.input).string();
    // The writer returns its error text, so an empty string means success.
    ASSERT_EQ(fracture::WriteGltfFile(in, {&input}), "");
    std::vector<std::string> args = {in, "-n", "7", "--seed", "3", "--mass", "14", "-o", (dir_ / c.output).string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    ASSERT_EQ(RunWith(args), kOk) << c.output << ": " << err_.str();
    const nlohmann::json s = Summary();
    EXPECT_EQ(s["files"][0], (dir_ / c.written).string());
    const fracture::MeshReadResult back = fracture::ReadMeshFile((dir_ / c.written).string());
    ASSERT_TRUE(back.ok) << c.written << ": " << back.error;
    ASSERT_EQ(back.objects.size(), 7u) << c.written;
    double volume = 0, mass = 0;
    for (const fracture::MeshObject& o : back.objects) {
      // Each object is merged alone, so closedness is tested per fragment and one fragment's gap
      // cannot be hidden by its neighbour. Naming the inside material puts the cut faces into
      // submesh 1.
      const MeshData fragment = fracture::MergeForFracture({o}, "inside");
      EXPECT_TRUE(fracture::CheckClosed(fragment).Watertight()) << c.written << " " << o.mesh.name;
      EXPECT_FALSE(fragment.submeshes[1].empty()) << "cut faces come back apart: " << o.mesh.name;
      volume += fracture::SignedVolumePrecise(fragment);
      mass += o.mass;
    }
    // The input has volume 1, so the seven volumes must add up to 1 and the masses to the 14 given
    // with --mass.
    EXPECT_NEAR(volume, 1.0, 1e-5) << c.written;
    EXPECT_NEAR(mass, 14.0, 1e-4) << c.written;
  }
}

TEST_F(ToolTest, StlAndPlyInputsAreCut) {
  std::string stl = "solid cube\n";
  const fracture::MeshReadResult cube = fracture::ReadObj(kCube);
  const MeshData m = fracture::MergeForFracture(cube.objects);
  // Writes each triangle with three corners of its own, as STL does, so neighbouring facets can
  // only be joined by matching positions. The zero normals carry no direction, which leaves the
  // corner order to give it.
  for (std::size_t i = 0; i < m.submeshes[0].size(); i += 3) {
    stl += "facet normal 0 0 0\nouter loop\n";
    for (std::size_t k = 0; k < 3; ++k) {
      const Vec3 p = m.positions[m.submeshes[0][i + k]];
      stl += "vertex " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + "\n";
    }
    stl += "endloop\nendfacet\n";
  }
  stl += "endsolid cube\n";
  // The same cube with indices from 0, as PLY counts them: "4 0 1 5 4" is the OBJ face "f 1 2 6 5"
  // with its corner count in front.
  std::string ply = "ply\nformat ascii 1.0\nelement vertex 8\nproperty float x\nproperty float y\nproperty float z\n"
                    "element face 6\nproperty list uchar int vertex_indices\nend_header\n"
                    "0 0 0\n1 0 0\n1 1 0\n0 1 0\n0 0 1\n1 0 1\n1 1 1\n0 1 1\n"
                    "4 0 1 5 4\n4 1 2 6 5\n4 2 3 7 6\n4 3 0 4 7\n4 4 5 6 7\n4 0 3 2 1\n";
  for (const auto& [name, text] : {std::pair{"cube.stl", stl}, std::pair{"cube.ply", ply}}) {
    ASSERT_EQ(RunWith({File(name, text), "-n", "5", "--no-write"}), kOk) << name << ": " << err_.str();
    const nlohmann::json s = Summary();
    EXPECT_EQ(s["fragmentCount"], 5) << name;
    EXPECT_TRUE(s["allClosed"].get<bool>()) << name;
    EXPECT_LT(s["volumeError"].get<double>(), 1e-5) << name;
  }
}

// A second run into the same folder with fewer pieces must not leave the old fragments beside the
// new ones.
TEST_F(ToolTest, NonEmptyOutputIsRefusedOrReplaced) {
  const std::string in = File("cube.obj", kCube);
  const fs::path out = dir_ / "frags";
  ASSERT_EQ(RunWith({in, "-n", "6", "-o", out.string()}), kOk) << err_.str();
  // A file the tool did not write, used to see what --overwrite removes.
  std::ofstream(out / "notes.txt") << "mine";
  EXPECT_EQ(RunWith({in, "-n", "3", "-o", out.string()}), kCannotWrite);
  EXPECT_NE(err_.str().find("not empty"), std::string::npos) << err_.str();
  // Six fragments are replaced by three. Finding exactly three .obj files shows that the surplus
  // old ones were deleted, not just the names that are reused.
  ASSERT_EQ(RunWith({in, "-n", "3", "-o", out.string(), "--overwrite"}), kOk) << err_.str();
  std::size_t objs = 0;
  for (const auto& e : fs::directory_iterator(out)) objs += e.path().extension() == ".obj";
  EXPECT_EQ(objs, 3u);
  EXPECT_TRUE(fs::exists(out / "notes.txt"));  // not ours: left alone
}

TEST_F(ToolTest, WritesThePrefracturedSetWithMassesByVolume) {
  const std::string in = File("cube.obj", kCube);
  const fs::path out = dir_ / "set";
  ASSERT_EQ(RunWith({in, "--slice", "0,1,0,0,0.25,0", "--mass", "8", "-o", out.string()}), kOk) << err_.str();
  std::ifstream file(out / "prefractured.json");
  const nlohmann::json set = nlohmann::json::parse(file);
  ASSERT_EQ(set["fragments"].size(), 2u);
  // Mass is shared out by volume: 0.75 of 8 is 6 and 0.25 of 8 is 2.
  EXPECT_NEAR(set["fragments"][0]["mass"].get<double>(), 6.0, 1e-5);
  EXPECT_NEAR(set["fragments"][1]["mass"].get<double>(), 2.0, 1e-5);
  // The file entry resolves against the folder that holds prefractured.json.
  EXPECT_TRUE(fs::exists(out / set["fragments"][1]["file"].get<std::string>()));
}

// A plane that misses the mesh leaves one side empty: that side is neither written nor counted.
TEST_F(ToolTest, EmptyPiecesAreNotWrittenOrCounted) {
  const std::string in = File("cube.obj", kCube);
  const fs::path out = dir_ / "miss";
  // The plane at y = 5 passes above the cube, whose top is at y = 1, so the whole cube lies on one
  // side.
  ASSERT_EQ(RunWith({in, "--slice", "0,1,0,0,5,0", "-o", out.string()}), kOk) << err_.str();
  const nlohmann::json s = Summary();
  EXPECT_EQ(s["fragmentCount"], 1);
  EXPECT_EQ(s["fragments"].size(), 1u);
  std::size_t objs = 0;
  for (const auto& e : fs::directory_iterator(out)) objs += e.path().extension() == ".obj";
  EXPECT_EQ(objs, 1u);
}

TEST_F(ToolTest, UnwritableOutputIsReported) {
  const std::string in = File("cube.obj", kCube);
  // A regular file stands where a folder is needed, so creating the folder below it fails whatever
  // rights the user running the test has.
  const std::string blocker = File("blocker", "a file where a folder should be");
  EXPECT_EQ(RunWith({in, "-n", "2", "-o", blocker + "/sub"}), kCannotWrite);
  EXPECT_NE(err_.str().find("cannot write"), std::string::npos);
}

// The unit cube scaled by s about its corner: coordinates up to s.
std::string ScaledCube(double s) {
  std::ostringstream t;
  // Nine significant digits are enough to bring any float back unchanged.
  t.precision(9);
  // Yields the corners in kCube's order, so the same face lines fit: i = 6 gives (s, s, s), which
  // is corner 7, and i = 3 gives (0, s, 0), corner 4.
  for (int i = 0; i < 8; ++i) t << "v " << (i == 1 || i == 2 || i == 5 || i == 6 ? s : 0) << ' ' << (i % 4 >= 2 ? s : 0) << ' ' << (i >= 4 ? s : 0) << '\n';
  t << "f 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\nf 5 6 7 8\nf 1 4 3 2\n";
  return t.str();
}

// A cube at 1e38 once fractured into files of NaN normals and infinite texture coordinates, and
// four faces on one repeated point into a fragment of mass 0. Such inputs are refused up front,
// and nothing is written.
TEST_F(ToolTest, InputsWhoseFragmentsCannotBeRepresentedAreRefused) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> extra;
    const char* message;
  };
  // The cubes show that the limit on coordinates lies far below what a float can hold. point.obj
  // and line.obj are joined up like a tetrahedron, each edge shared by two faces, so only their
  // missing area gives them away. flat.obj has area, but its two triangles lie back to back around
  // nothing. In the last two the mesh is fine and an option pushes the numbers out of range.
  const std::vector<Case> cases = {
      {"cube_1e38.obj", ScaledCube(1e38), {}, "too far out"},
      {"cube_1e17.obj", ScaledCube(1e17), {}, "too far out"},
      {"point.obj", "v 1 2 3\nv 1 2 3\nv 1 2 3\nv 1 2 3\nf 1 2 3\nf 1 3 4\nf 1 4 2\nf 2 4 3\n", {}, "no triangle has any area"},
      {"line.obj", "v 0 0 0\nv 1 0 0\nv 2 0 0\nv 3 0 0\nf 1 2 3\nf 1 3 4\nf 1 4 2\nf 2 4 3\n", {}, "no triangle has any area"},
      {"flat.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 3 2\n", {}, "encloses no volume"},
      {"scaled_uv.obj", kCube, {"--texture-scale", "1e20,1"}, "texture coordinates beyond 1e15"},
      {"far_slice.obj", kCube, {"--slice", "0,1,0,0,1e30,0"}, "--slice origin"},
  };
  for (const Case& c : cases) {
    const fs::path out = dir_ / (std::string(c.name) + ".out");
    std::vector<std::string> args = {File(c.name, c.text), "-o", out.string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    EXPECT_EQ(RunWith(args), kBadInput) << c.name;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << c.name << ": " << err_.str();
    EXPECT_TRUE(out_.str().empty()) << c.name;
    // Not even the output folder may appear, so the checks have to run before anything is created.
    EXPECT_FALSE(fs::exists(out)) << c.name << ": nothing is written";
  }
}

// Up to the largest accepted coordinate, every fragment file reads back with finite numbers only.
TEST_F(ToolTest, LargeButAcceptedCoordinatesGiveFiniteFragments) {
  // The last scale stays just below 1e15.
  for (double scale : {1e-3, 1.0, 1e9, 1e15 * 0.999}) {
    // The cast drops the fraction, so 9.99e14 with a logarithm of about 14.9996 gives "out_14".
    // The four scales still get four different folders.
    const fs::path out = dir_ / ("out_" + std::to_string(static_cast<int>(std::log10(scale))));
    ASSERT_EQ(RunWith({File("cube.obj", ScaledCube(scale)), "-n", "8", "--overwrite", "-o", out.string()}), kOk)
        << scale << ": " << err_.str();
    for (const auto& e : fs::directory_iterator(out)) {
      // The folder can also hold files that are not meshes, such as prefractured.json.
      if (e.path().extension() != ".obj") continue;
      std::ifstream file(e.path());
      std::stringstream text;
      text << file.rdbuf();
      // Searches the raw text before any reader interprets it. Names in the file count as well, so
      // an object or material name containing "nan" or "inf" would fail here; "inside" does not.
      EXPECT_EQ(text.str().find("nan"), std::string::npos) << e.path();
      EXPECT_EQ(text.str().find("inf"), std::string::npos) << e.path();
      const fracture::MeshReadResult read = fracture::ReadMeshFile(e.path().string());
      ASSERT_TRUE(read.ok) << e.path() << ": " << read.error;
      for (const fracture::MeshObject& object : read.objects) EXPECT_EQ(fracture::FindNonFinite(object.mesh), "") << e.path();
    }
  }
}

TEST(ObjWriter, AMeshHoldingANonFiniteNumberIsRefusedAndNothingIsWritten) {
  MeshData good;
  // Has neither normals nor texture coordinates and is still valid, as the last check of this test
  // shows.
  good.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  good.submeshes = {{0, 1, 2}};
  // Each round spoils one attribute of a fresh copy: a position, then a normal, then a texture
  // coordinate.
  for (int which = 0; which < 3; ++which) {
    MeshData bad = good;
    bad.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    bad.uvs = {{0, 0}, {1, 0}, {0, 1}};
    if (which == 0) bad.positions[1].y = std::numeric_limits<float>::infinity();
    if (which == 1) bad.normals[2] = {std::nanf(""), std::nanf(""), std::nanf("")};
    if (which == 2) bad.uvs[0].x = -std::numeric_limits<float>::infinity();
    EXPECT_NE(fracture::FindNonFinite(bad), "") << which;
    std::ostringstream out;
    // The good mesh comes first, so an empty stream proves that all meshes are checked before the
    // first one is written.
    EXPECT_FALSE(fracture::WriteObj(out, {&good, &bad})) << which;
    EXPECT_TRUE(out.str().empty()) << which;
  }
  std::ostringstream out;
  EXPECT_TRUE(fracture::WriteObj(out, {&good}));
}

}  // namespace
}  // namespace rubble::tool
