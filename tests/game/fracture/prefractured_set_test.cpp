// Sets that rubble-fracture writes, loaded frozen where the object stands.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "fracture/fragmenter.h"
#include "fracture/gltf_writer.h"
#include "fracture/obj_writer.h"
#include "fracture/random_source.h"
#include "game/fracture/fracture_fixture.h"
#include "game/fracture/prefracture.h"
#include "game/fracture/unfreeze_fragment.h"

namespace rubble::test {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own to write a set into, which it then hands to
// LoadPrefracturedSet together with a breakable object.
class PrefracturedSetTest : public FractureFixture {
 protected:
  // The random number in the name keeps test processes that run at the same time out of each
  // other's folders.
  PrefracturedSetTest()
      : dir(fs::temp_directory_path() / ("rubble_set_" + std::to_string(std::random_device{}()))) {
    fs::create_directories(dir);
  }
  // Runs after a failed assertion as well, so sets and the named pipe do not stay behind.
  ~PrefracturedSetTest() override { fs::remove_all(dir); }

  // The layout the tool writes: one OBJ per fragment and the manifest.
  void WriteSet(const MeshData& mesh, int pieces, const std::string& firstFile = "") {
    fracture::FractureOptions o;
    o.fragmentCount = pieces;
    // A fixed seed cuts the same mesh into the same pieces on every run.
    fracture::SeededRandom random(3);
    const std::vector<MeshData> parts = fracture::Fragmenter::Fracture(mesh, o, random);
    nlohmann::json set = {{"mass", 6.0}, {"fragments", nlohmann::json::array()}};
    for (std::size_t i = 0; i < parts.size(); ++i) {
      // A given firstFile replaces the name of fragment 0 only; the others keep their numbered
      // names.
      const std::string file = i == 0 && !firstFile.empty() ? firstFile : "fragment_" + std::to_string(i) + ".obj";
      // Only the last part of the name is used for writing. For "../escape.obj" the file lands
      // inside the test folder while the manifest still carries the path that leads out of it.
      std::ofstream out(dir / fs::path(file).filename());
      fracture::WriteObj(out, {&parts[i]});
      // The total of 6 is shared equally, so four pieces get 1.5 each.
      set["fragments"].push_back({{"name", parts[i].name}, {"file", file}, {"mass", 6.0 / static_cast<double>(parts.size())}});
    }
    // The temporary stream closes at the end of this statement, so the manifest is complete on
    // disk before a test loads it.
    std::ofstream(dir / "prefractured.json") << set.dump();
  }

  fs::path dir;
};

TEST_F(PrefracturedSetTest, LoadsFrozenFragmentsWithCutFacesWhereTheObjectStands) {
  SceneObject& statue = MakeBreakable("Statue", {1, 2, 1}, 6);
  // Moved before loading, because the fragment root is expected to take over the position the
  // object has at that time.
  statue.GetTransform().SetPosition({3, 0, -4});
  WriteSet(statue.GetComponent<MeshFilter>()->SharedMesh()->Data(), 4);
  SceneObject* root = LoadPrefracturedSet(statue, dir.string());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Name(), "StatueFragments");
  EXPECT_EQ(root->GetTransform().Position(), Vec3(3, 0, -4));
  EXPECT_FALSE(statue.ActiveSelf());
  ASSERT_EQ(root->ChildCount(), 4u);
  bool anyCut = false;
  for (SceneObject* f : root->Children()) {
    EXPECT_TRUE(f->GetComponent<UnfreezeFragment>()->isFrozen);
    EXPECT_EQ(f->GetComponent<RigidBody>()->Constraints(), Freeze::All);
    EXPECT_NEAR(f->GetComponent<RigidBody>()->Mass(), 1.5f, 1e-5f);
    const auto& mesh = f->GetComponent<MeshFilter>()->SharedMesh();
    ASSERT_EQ(mesh->SubMeshCount(), 2u);
    // Sub-mesh 1 holds the cut faces. The flag gathers over all pieces, so one piece with cut
    // triangles is enough.
    anyCut |= !mesh->Triangles(1).empty();
  }
  EXPECT_TRUE(anyCut) << "cut faces come back in their own sub-mesh";
}

// The glTF form of a set: one node per fragment with its mass, as a file or inside the folder.
TEST_F(PrefracturedSetTest, LoadsGltfSetsByFileOrFolder) {
  SceneObject& statue = MakeBreakable("Statue", {1, 2, 1}, 6);
  fracture::FractureOptions o;
  o.fragmentCount = 3;
  fracture::SeededRandom random(5);
  const std::vector<MeshData> parts =
      fracture::Fragmenter::Fracture(statue.GetComponent<MeshFilter>()->SharedMesh()->Data(), o, random);
  fracture::GltfWriteOptions w;
  // The masses differ from piece to piece but add up to 6, so the sum below does not depend on the
  // order of the nodes.
  w.masses = {1.0, 2.0, 3.0};
  std::vector<const MeshData*> meshes;
  // These are pointers into parts, which must stay alive and unchanged until the file is written.
  for (const MeshData& m : parts) meshes.push_back(&m);
  // The writer returns an error text, and an empty one means success.
  ASSERT_EQ(fracture::WriteGltfFile((dir / "prefractured.glb").string(), meshes, w), "");
  for (const std::string& where : {(dir / "prefractured.glb").string(), dir.string()}) {
    // The load of the round before switched the statue off. Unless it is switched on again, the
    // check at the end of this round would hold without the loader doing anything.
    statue.SetActive(true);
    SceneObject* root = LoadPrefracturedSet(statue, where);
    ASSERT_NE(root, nullptr) << where;
    ASSERT_EQ(root->ChildCount(), 3u);
    float mass = 0;
    bool anyCut = false;
    for (SceneObject* f : root->Children()) {
      EXPECT_TRUE(f->GetComponent<UnfreezeFragment>()->isFrozen);
      mass += f->GetComponent<RigidBody>()->Mass();
      const auto& mesh = f->GetComponent<MeshFilter>()->SharedMesh();
      ASSERT_EQ(mesh->SubMeshCount(), 2u);
      anyCut |= !mesh->Triangles(1).empty();
    }
    EXPECT_NEAR(mass, 6.0f, 1e-5f);
    EXPECT_TRUE(anyCut);
    EXPECT_FALSE(statue.ActiveSelf());
  }
  // These four bytes are only the magic of a binary glTF, whose header is 12 bytes long, so the
  // file ends inside its header.
  std::ofstream(dir / "broken.glb") << "glTF";
  // Active again, so that the last check shows a refused load leaves the object standing.
  statue.SetActive(true);
  EXPECT_EQ(LoadPrefracturedSet(statue, (dir / "broken.glb").string()), nullptr);
  EXPECT_TRUE(Logged("truncated binary glTF"));
  EXPECT_TRUE(statue.ActiveSelf());
}

TEST_F(PrefracturedSetTest, BrokenOrForeignSetsAreRefusedWithAnError) {
  SceneObject& statue = MakeBreakable("Statue", {1, 2, 1}, 6);
  EXPECT_EQ(LoadPrefracturedSet(statue, (dir / "nowhere").string()), nullptr);
  // The log is not cleared between the two loads, so each case looks for a message of its own.
  EXPECT_TRUE(Logged("is missing or not a set written by rubble-fracture"));
  WriteSet(statue.GetComponent<MeshFilter>()->SharedMesh()->Data(), 2, "../escape.obj");
  EXPECT_EQ(LoadPrefracturedSet(statue, dir.string()), nullptr);
  EXPECT_TRUE(Logged("names a fragment file outside its folder"));
  EXPECT_TRUE(statue.ActiveSelf());
}

// A fragment's mass of the wrong type once threw out of the loader, and a fragment file that is
// a named pipe hung it.
TEST_F(PrefracturedSetTest, BadFragmentEntriesAndFilesAreRefusedWithAnError) {
  SceneObject& statue = MakeBreakable("Statue", {1, 2, 1}, 6);
  WriteSet(statue.GetComponent<MeshFilter>()->SharedMesh()->Data(), 2);
  nlohmann::json set = nlohmann::json::parse(std::ifstream(dir / "prefractured.json"));
  // Index 1 is reported as "fragment 2", since the message counts from 1.
  set["fragments"][1]["mass"] = "heavy";
  std::ofstream(dir / "prefractured.json", std::ios::trunc) << set.dump();
  EXPECT_EQ(LoadPrefracturedSet(statue, dir.string()), nullptr);
  EXPECT_TRUE(Logged("fragment 2: \"mass\" must be a number from 0 to 1000000000, not \"heavy\""));

  // Writes the whole set anew, which also replaces the spoiled manifest, so the pipe is the only
  // thing wrong in the second case.
  WriteSet(statue.GetComponent<MeshFilter>()->SharedMesh()->Data(), 2);
  // mkfifo fails when the path already exists, so the real fragment file has to go first.
  fs::remove(dir / "fragment_1.obj");
  // Opening a pipe for reading blocks until someone opens it for writing, and nobody does here.
  // The loader has to look at the file type before it opens the file, or the test would never end.
  ASSERT_EQ(mkfifo((dir / "fragment_1.obj").c_str(), 0600), 0);
  EXPECT_EQ(LoadPrefracturedSet(statue, dir.string()), nullptr);
  EXPECT_TRUE(Logged("Prefractured fragment \"fragment_1.obj\": is not a regular file"));
  EXPECT_TRUE(statue.ActiveSelf());
}

}  // namespace
}  // namespace rubble::test
