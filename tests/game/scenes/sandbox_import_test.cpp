// The player's own models in the Sandbox: files the test writes (an OBJ with two materials, a
// binary glTF) imported through the import_model command, struck by the fracture ball from a
// tap on the screen, and broken on a worker thread into closed pieces whose volumes add up to
// the model's; every kind of bad file refused with its message and no hang; the kept paths
// standing again after the Sandbox is built anew; a drop; the slider's range.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include "fracture/gltf_writer.h"
#include "fracture/mesh_invariants.h"
#include "fracture/mesh_volume.h"
#include "game/game.h"
#include "game/run_statics.h"
#include "game/scenes/sandbox/imported_model.h"
#include "game/scenes/sandbox/model_import.h"
#include "game/scenes/sandbox/sandbox_import.h"
#include "game/scenes/sandbox/sandbox_scene.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_device.h"
#include "platform/automation/automation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input_system.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

namespace fs = std::filesystem;
// The simulated step handed to every RunFrames call: 60 frames make one game second however long
// they really take. Worker threads run on real time, so waits on them go through RunUntil instead
// of a bare frame count.
constexpr double kDt = 1.0 / 60.0;

/// A box of the given size (file units) as OBJ text: its top in material "Roof", the rest in
/// "Wall"; without its top when open.
std::string BoxObj(Vec3 s, bool open = false) {
  std::string out = "o Box\n";
  // The loop index is the corner's bits and OBJ indices start at 1, so a face names corner bits +
  // 1: "3 7 8 4" is corners 2, 6, 7, 3, which all have the y bit set and so form the top.
  for (int i = 0; i < 8; ++i)
    out += "v " + std::to_string(i & 1 ? s.x : 0) + " " + std::to_string(i & 2 ? s.y : 0) + " " +
           std::to_string(i & 4 ? s.z : 0) + "\n";
  // Corner index bits: x = 1, y = 2, z = 4; each face wound outward.
  const char* walls[] = {"1 5 7 3", "2 4 8 6", "1 2 6 5", "1 3 4 2", "5 6 8 7"};
  out += "usemtl Wall\n";
  for (const char* f : walls) out += std::string("f ") + f + "\n";
  // Six quads make the 12 triangles the closed cases expect. Without the roof, five remain, and
  // the four edges around the hole belong to one face each.
  if (!open) out += "usemtl Roof\nf 3 7 8 4\n";
  return out;
}

/// A closed 12-sided prism (radius 1, height 2), wound outward.
MeshData Prism() {
  MeshData m;
  m.name = "Prism";
  constexpr int n = 12;
  for (int i = 0; i < n; ++i) {
    // Each step adds a bottom and a top vertex, so column i owns indices 2i and 2i + 1; the two
    // cap centres follow at 24 and 25.
    const float a = static_cast<float>(i) / n * 6.2831853f;
    m.positions.push_back({std::cos(a), 0, std::sin(a)});
    m.positions.push_back({std::cos(a), 2, std::sin(a)});
  }
  m.positions.push_back({0, 0, 0});
  m.positions.push_back({0, 2, 0});
  const auto bottom = static_cast<std::uint32_t>(2 * n), top = bottom + 1;
  m.submeshes.resize(2);
  for (std::uint32_t i = 0; i < n; ++i) {
    // The modulo closes the ring: for i = 11, a is 22 and b is 0. Reusing the first column instead
    // of adding a copy of it leaves no seam of open edges.
    const std::uint32_t a = 2 * i, b = 2 * ((i + 1) % n);
    // Two side triangles here and two cap triangles below, for each of the 12 columns, give the 48
    // triangles the glb case expects. All go into submesh 0; submesh 1 stays empty, and that case
    // expects one material.
    m.submeshes[0].insert(m.submeshes[0].end(), {a, a + 1, b, b, a + 1, b + 1});
    m.submeshes[0].insert(m.submeshes[0].end(), {bottom, a, b, top, b + 1, a + 1});
  }
  m.RecalculateNormals();
  m.uvs.assign(m.positions.size(), Vec2());
  m.RecalculateBounds();
  return m;
}

/// A binary STL of one triangle with an infinite coordinate.
std::string NanStl() {
  // The layout is an 80-byte header, a 32-bit count, then 50 bytes per triangle: 12 floats and a
  // two-byte attribute, 134 bytes in all. A header of spaces cannot be taken for the "solid" that
  // opens a text STL.
  std::string out(80, ' ');
  const std::uint32_t count = 1;
  out.append(reinterpret_cast<const char*>(&count), 4);
  // The first three floats are the normal and the rest are three corners, so the infinity is the x
  // of the second corner and not part of the normal.
  const float v[12] = {0, 0, 1, 0, 0, 0, INFINITY, 0, 0, 0, 1, 0};
  out.append(reinterpret_cast<const char*>(v), sizeof v);
  out.append(2, '\0');
  return out;
}

// Runs the whole game without a window and drives it mostly through automation commands, as an
// outside client would. Each test gets its own engine, settings and temporary folder, so imported
// files and kept paths do not carry over between tests.
class SandboxImport : public ::testing::Test {
 protected:
  SandboxImport() {
    Log::SetConsoleEcho(false);
    test::ResetRunStatics();
    Time::SetScale(1);
    engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioDevice>(8000)));
    InputSystem::Ensure();
    // Cleared before the core commands are registered below; in the other order the clearing would
    // come after the registration.
    Automation::Clear();
    RegisterGameTypes();
    InstallGame(engine, GameOptions{});
    Automation::RegisterCoreCommands(engine, kDt);
    // The process id and the test name keep test processes running side by side out of each
    // other's files. The folder is emptied before use in case an earlier process with the same id
    // left one behind.
    dir = fs::temp_directory_path() / ("rubble_import_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // This body runs before the members are destroyed, so the engine still exists while the commands
  // and statics are cleared.
  ~SandboxImport() override {
    fs::remove_all(dir);
    Automation::Clear();
    test::ResetRunStatics();
    Log::SetConsoleEcho(true);
  }
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path p = dir / name;
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before its path is returned. Binary mode keeps the bytes of the STL text as they are.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  void OpenForPlay() {
    ASSERT_TRUE(engine.Scenes().Load(kSandboxScene));
    // Nine simulated seconds, 540 frames, to get past the opening title. A failed ASSERT in a
    // helper such as this one leaves only the helper; the calling test goes on.
    engine.RunFrames(9 * 60, kDt);
  }
  Json Command(const Json& request) { return Json::parse(Automation::HandleLine(request.dump())); }
  /// Frames until the predicate holds, giving the worker threads real time between frames.
  template <class F>
  bool RunUntil(F done, int maxFrames = 3000) {
    // The predicate is tested before each frame and once more after the last, so a condition that
    // already holds costs no frame. The default limit is 50 simulated seconds and, with the
    // sleeps, at least six real ones.
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      engine.RunFrames(1, kDt);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  // Null when the object is missing or has no ImportedModel. The lookup is by path each time, so
  // it also works after the scene has been rebuilt.
  ImportedModel* Model(const std::string& path) {
    SceneObject* o = engine.FindByPath(path);
    return o ? o->GetComponent<ImportedModel>() : nullptr;
  }
  std::string Message() {
    SceneObject* box = engine.FindByPath("Canvas/ImportMessage");
    // A hidden message box reads as empty text, the same as a missing one.
    return box && box->ActiveSelf() ? box->GetComponentInChildren<Text>()->text : std::string();
  }
  /// The fracture ball from a tap on the model's middle, through the automation tap.
  void Strike(const std::string& path) {
    // The projectile tool has to be chosen before the tap, and a frame runs in between. The
    // function returns once the tap is accepted, not when the ball lands, so callers must wait for
    // the hit themselves.
    ASSERT_TRUE(engine.FindByPath("Canvas/ToolPanel/ProjectileButton")->GetComponent<Button>()->Press());
    engine.RunFrames(1, kDt);
    const Vec3 middle = engine.FindByPath(path)->GetComponent<MeshRenderer>()->WorldBounds().center;
    const Json tap = Command({{"cmd", "tap_world"}, {"point", {middle.x, middle.y, middle.z}}, {"via", "input"}});
    ASSERT_TRUE(tap["ok"].get<bool>()) << tap.dump();
  }
  /// Every fragment closed, and their volumes adding up to the model's.
  void ExpectClosedPiecesOf(const ImportedMesh& model, SceneObject& root) {
    std::vector<MeshData> parts;
    // Summed over all the pieces because one piece may hold no triangle of some material, for
    // instance one cut from below the roof. Only the totals have to be above zero.
    std::map<std::size_t, std::size_t> trianglesPerMaterial;
    for (SceneObject* f : root.Children()) {
      const MeshData& mesh = f->GetComponent<MeshFilter>()->SharedMesh()->Data();
      const fracture::ClosedReport r = fracture::CheckClosed(mesh);
      EXPECT_EQ(r.openEdges, 0u) << f->Name();
      EXPECT_EQ(r.overusedEdges, 0u) << f->Name();
      EXPECT_EQ(r.misorientedEdges, 0u) << f->Name();
      EXPECT_EQ(mesh.submeshes.size(), model.materials.size() + 1) << "the model's materials, then the cut faces";
      EXPECT_EQ(f->GetComponent<MeshRenderer>()->SharedMaterials().size(), mesh.submeshes.size());
      for (std::size_t k = 0; k < mesh.submeshes.size(); ++k) trianglesPerMaterial[k] += mesh.submeshes[k].size() / 3;
      parts.push_back(mesh);
    }
    // Closed pieces alone would not reveal a lost or doubled one; comparing the summed volume with
    // the source mesh does.
    EXPECT_LT(fracture::VolumeError(model.fracture, parts), 1e-3);
    for (std::size_t k = 0; k <= model.materials.size(); ++k)
      EXPECT_GT(trianglesPerMaterial[k], 0u) << "every material of the model and the cut faces show on the pieces";
  }

  // Declared before the engine, so it is destroyed after it. The tests read back through it what
  // the game has saved.
  SettingsStore store;
  Engine engine;
  fs::path dir;
};

TEST_F(SandboxImport, ModelsFromAnObjAndAGlbStandScaledAndBreakIntoClosedPiecesWhenStruck) {
  OpenForPlay();
  const std::string obj = Write("house.obj", BoxObj({20, 30, 10}));
  const std::string glb = (dir / "prism.glb").string();
  const MeshData prism = Prism();
  ASSERT_EQ(fracture::WriteGltfFile(glb, {&prism}), "");

  struct Case {
    std::string file;
    std::size_t triangles;
    float scale;
    std::size_t materials;
    int pieces;
  };
  // The scale is 6 over the largest side: the house's 30 gives 0.2, so it stands 4 by 6 by 2; the
  // prism's height of 2 gives 3. The second model is imported into the scene that still holds the
  // first one's pieces.
  for (const Case& c : {Case{obj, 12, 6.0f / 30, 2, 12}, Case{glb, 48, 6.0f / 2, 1, 20}}) {
    SCOPED_TRACE(c.file);
    const Json answer = Command({{"cmd", "import_model"}, {"path", c.file}, {"pieces", c.pieces}});
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    EXPECT_EQ(answer["triangles"], c.triangles);
    EXPECT_EQ(answer["closed"], true);
    EXPECT_NEAR(answer["scale"].get<float>(), c.scale, 1e-4f);
    const std::string path = answer["path"].get<std::string>();
    ImportedModel* model = Model(path);
    ASSERT_NE(model, nullptr) << path;
    // It stands on its plinth, its largest side kModelSize, with a material per file material.
    const Bounds b = engine.FindByPath(path)->GetComponent<MeshRenderer>()->WorldBounds();
    EXPECT_NEAR(std::max({b.Size().x, b.Size().y, b.Size().z}), kModelSize, 1e-3f);
    EXPECT_NEAR(b.Min().y, 1.0f, 1e-3f) << "on the plinth's top";
    EXPECT_EQ(engine.FindByPath(path)->GetComponent<MeshRenderer>()->SharedMaterials().size(), c.materials);

    Strike(path);
    // Two waits tell two failures apart: leaving Standing within 120 frames shows that the ball
    // hit, while the longer wait below covers the cutting on the worker thread.
    ASSERT_TRUE(RunUntil([&] { return model->CurrentState() != ImportedModel::State::Standing; }, 120))
        << "the ball reached the model";
    ASSERT_TRUE(RunUntil([&] { return model->CurrentState() == ImportedModel::State::Broken; })) << model->StateName();
    EXPECT_FALSE(engine.FindByPath(path)->ActiveSelf()) << "the whole model gave way to its pieces";
    SceneObject* root = engine.FindByPath(path + "Fragments");
    ASSERT_NE(root, nullptr);
    EXPECT_GE(static_cast<int>(root->Children().size()), c.pieces);
    EXPECT_EQ(model->FragmentCount(), static_cast<int>(root->Children().size()));
    ExpectClosedPiecesOf(*model->Model(), *root);
  }
}

TEST_F(SandboxImport, BadFilesAreRefusedWithTheirReason) {
  OpenForPlay();
  const std::string fifo = (dir / "pipe.obj").string();
  // Opening a pipe for reading blocks until something opens it for writing, and nothing does here.
  // The import has to check the file's type before opening it, or this test would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(dir / "folder.obj");
  struct Case {
    std::string path;
    const char* message;
  };
  // Messages ending in ": " are followed by the reader's own detail. notes.txt holds a valid OBJ
  // line, so its extension alone refuses it. dot.obj has a largest side of 0, which would divide
  // by zero; speck.obj's is about 0.00001, which would need a scale near 600,000.
  const Case cases[] = {
      {(dir / "missing.obj").string(), "cannot read missing.obj: No such file or directory"},
      {fifo, "pipe.obj is not a regular file"},
      {(dir / "folder.obj").string(), "folder.obj is not a regular file"},
      {Write("empty.obj", ""), "empty.obj is empty"},
      {Write("notes.txt", "v 0 0 0\n"), "notes.txt is not a mesh file (.obj, .gltf, .glb, .stl or .ply)"},
      {Write("junk.stl", "hello, this is not a mesh at all"), "junk.stl is not a readable STL mesh: "},
      {Write("points.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\n"), "points.obj is not a readable OBJ mesh: "},
      {Write("nan.obj", "v nan 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"), "nan.obj has non-finite coordinates"},
      {Write("nan.stl", NanStl()), "nan.stl has non-finite coordinates"},
      {Write("dot.obj", "v 1 1 1\nv 1 1 1\nv 1 1 1\nf 1 2 3\n"), "dot.obj has no size to scale"},
      {Write("speck.obj", "v 100 0 0\nv 100.00001 0 0\nv 100 0.00001 0\nf 1 2 3\n"), "speck.obj has no size to scale"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Json answer = Command({{"cmd", "import_model"}, {"path", c.path}});
    EXPECT_FALSE(answer["ok"].get<bool>());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(answer["error"].get<std::string>().rfind(c.message, 0), 0u) << answer.dump();
    const std::string shown = Message();
    // The box may hold several messages, the newest on the last line. With a single line rfind
    // gives npos, and npos + 1 wraps to 0, so the whole text is compared.
    EXPECT_EQ(shown.substr(shown.rfind('\n') + 1), answer["error"].get<std::string>()) << "said on screen, last";
  }
  EXPECT_EQ(engine.FindFirst<SandboxImports>()->ModelCount(), 0);
  EXPECT_EQ(store.GetString(kImportedModelsKey, "[]"), "[]") << "no refused file is kept";

  // Too many triangles: refused with the count (the limit lowered for a small file).
  ModelLimits limits;
  // The loader is called directly so that a limit can be passed in: a box has 12 triangles, two
  // over this one.
  limits.maxTriangles = 10;
  const ModelLoadResult big = LoadModelFile(Write("big.obj", BoxObj({1, 1, 1})), limits);
  EXPECT_EQ(big.model, nullptr);
  EXPECT_EQ(big.message, "big.obj is too large: 12 triangles (at most 10)");
  EXPECT_EQ(ModelLimits{}.maxTriangles, 2'000'000u);
}

TEST_F(SandboxImport, AnOpenModelStandsAsAHollowShellThatStillBreaks) {
  OpenForPlay();
  const Json answer = Command({{"cmd", "import_model"}, {"path", Write("cup.obj", BoxObj({2, 2, 2}, true))},
                               {"pieces", 8}});
  ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
  EXPECT_EQ(answer["closed"], false);
  // The four open edges are the rim of the missing top. No edge is shared by too many faces or
  // wound against its neighbour, so the other two counts stay 0.
  EXPECT_EQ(answer["message"].get<std::string>().rfind("cup.obj is not closed (4 open, 0 overused, 0 misoriented edges)", 0), 0u)
      << answer.dump();
  EXPECT_NE(Message().find("hollow shell"), std::string::npos);
  ImportedModel* model = Model(answer["path"].get<std::string>());
  model->Break();
  ASSERT_TRUE(RunUntil([&] { return model->CurrentState() == ImportedModel::State::Broken; })) << model->StateName();
  EXPECT_GE(model->FragmentCount(), 8);
}

TEST_F(SandboxImport, KeptPathsStandAgainWhenTheSandboxIsBuiltAnewAndAMissingFileIsSkipped) {
  OpenForPlay();
  const std::string a = Write("a.obj", BoxObj({1, 2, 1})), b = Write("b.obj", BoxObj({3, 1, 1}));
  ASSERT_TRUE(Command({{"cmd", "import_model"}, {"path", a}})["ok"].get<bool>());
  // A drop reads the file beside the frame.
  EXPECT_EQ(Command({{"cmd", "drop_file"}, {"path", b}})["taken"], true);
  ASSERT_TRUE(RunUntil([&] { return engine.FindFirst<SandboxImports>()->ModelCount() == 2; }));
  EXPECT_EQ(store.GetString(kImportedModelsKey), Json({a, b}).dump());

  // Break one, then Reset: both stand whole again.
  Model("ImportYard/Model0")->Break();
  ASSERT_TRUE(RunUntil([&] { return Model("ImportYard/Model0") == nullptr ||
                                     Model("ImportYard/Model0")->CurrentState() == ImportedModel::State::Broken; }));
  // Reset rebuilds the playground, so the models and the import list are looked up afresh
  // afterwards; pointers from before it must not be used.
  engine.FindFirst<SandboxTools>()->Reset();
  engine.RunFrames(2, kDt);
  ASSERT_TRUE(RunUntil([&] { return engine.FindFirst<SandboxImports>()->ModelCount() == 2; }));
  for (const char* p : {"ImportYard/Model0", "ImportYard/Model1"}) {
    ASSERT_NE(Model(p), nullptr) << p;
    EXPECT_EQ(Model(p)->CurrentState(), ImportedModel::State::Standing) << p;
  }

  // Gone from the disk before the next start: skipped with a message, the other stands.
  fs::remove(a);
  ASSERT_TRUE(engine.Scenes().Load(kSandboxScene));
  engine.RunFrames(2, kDt);
  // Waits for the loading to finish rather than for a count, because one of the two kept files is
  // expected not to arrive.
  ASSERT_TRUE(RunUntil([&] { return engine.FindFirst<SandboxImports>()->LoadingCount() == 0; }));
  engine.RunFrames(1, kDt);
  EXPECT_EQ(engine.FindFirst<SandboxImports>()->ModelCount(), 1);
  bool skipped = false;
  for (const LogLine& l : Log::TakeRecent()) skipped = skipped || l.text == "skipped " + a + ": the file is no longer there";
  EXPECT_TRUE(skipped);
  // The missing path has also left the kept list, so the next start will not look for it again.
  EXPECT_EQ(store.GetString(kImportedModelsKey), Json({b}).dump());
}

// The panel is hidden while the opening title plays: the list once skipped it and kept its
// empty-row hint beside a model imported meanwhile.
TEST_F(SandboxImport, TheListNamesAModelImportedWhileTheOpeningTitlePlays) {
  ASSERT_TRUE(engine.Scenes().Load(kSandboxScene));
  // Two frames instead of OpenForPlay, so the import happens while the title is still playing; the
  // title then runs out before the list is read. A unit cube scales by 6 / 1, hence "x6".
  engine.RunFrames(2, kDt);
  ASSERT_TRUE(Command({{"cmd", "import_model"}, {"path", Write("early.obj", BoxObj({1, 1, 1}))}})["ok"].get<bool>());
  engine.RunFrames(9 * 60, kDt);
  EXPECT_EQ(engine.FindByPath("Canvas/ToolPanel/ImportList")->GetComponent<Text>()->text,
            "early.obj  x6  12 triangles\n");
}

TEST_F(SandboxImport, TheSliderSetsThePiecesOfStandingModelsWithinItsRange) {
  OpenForPlay();
  ASSERT_TRUE(Command({{"cmd", "import_model"}, {"path", Write("s.obj", BoxObj({1, 1, 1}))}})["ok"].get<bool>());
  auto* slider = engine.FindFirst<PieceSlider>();
  ASSERT_NE(slider, nullptr);
  // Values outside 8 to 200 are pulled to the nearer end: 1 becomes 8 and 999 becomes 200. The
  // standing model and the store must both hold the clamped value at once, with no frame run in
  // between.
  for (const auto& [set, expect] : {std::pair{50, 50}, std::pair{1, 8}, std::pair{999, 200}}) {
    slider->Set(set);
    EXPECT_EQ(Model("ImportYard/Model0")->pieces, expect);
    EXPECT_EQ(store.GetInt(kImportPiecesKey), expect);
  }
  EXPECT_FALSE(Command({{"cmd", "import_model"}, {"path", "x.obj"}, {"pieces", 201}})["ok"].get<bool>());

  // The count outlives a reset (building the slider once wrote its default over the kept one).
  slider->Set(120);
  engine.FindFirst<SandboxTools>()->Reset();
  engine.RunFrames(2, kDt);
  ASSERT_TRUE(RunUntil([&] { return engine.FindFirst<SandboxImports>()->ModelCount() == 1; }));
  // Inactive objects are included so that the slider is found even while its panel is hidden.
  auto* rebuilt = engine.FindFirst<PieceSlider>(Inactive::Include);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->value, 120);
  EXPECT_EQ(Model("ImportYard/Model0")->pieces, 120);
  EXPECT_EQ(engine.FindByPath("Canvas/ToolPanel/PieceSlider/Count")->GetComponent<Text>()->text, "Pieces: 120");
}

}  // namespace
}  // namespace rubble
