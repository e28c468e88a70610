/*
 * Stands model files in a row of plinths, ready to be broken, and runs the slider that sets how
 * many pieces they break into. Drops and paths remembered from earlier go through ImportLater,
 * which reads on a worker; OnFrame collects finished reads and hands them to Place. Import reads
 * at once and ends in Place too, so building, making room, remembering the path and telling the
 * player happen in one spot. Workers touch only their own job and the locked file cache, while
 * scene objects are handled from OnStart, OnFrame and the direct calls. The slider and the row
 * hold handles to each other: the row sets the slider at the start, and the slider reports changes
 * back through SetPieces.
 */
#include "game/scenes/sandbox/sandbox_import.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

#include "content/sandbox_meshes.h"
#include "content/toon_assets.h"
#include "game/scenes/sandbox/beside_frame.h"
#include "game/scenes/sandbox/imported_model.h"
#include "game/scenes/sandbox/model_import.h"
#include "game/scenes/sandbox/sandbox_camera.h"
#include "game/scenes/sandbox/sandbox_fracture_yard.h"
#include "platform/automation/automation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/input/file_drop.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace rubble {

/// A file read on a worker thread; done is set (release) after result is written.
struct SandboxImports::Loading {
  std::string path;
  // The frame must see this true before it touches result; until then the worker may still be
  // writing there.
  std::atomic<bool> done{false};
  std::unique_ptr<ModelLoadResult> result;
};

namespace {

// Where the row stands: behind the fracture yard, plinths ten units apart.
constexpr float kRowZ = -48, kFirstX = -25, kSpacing = 10, kPlinthHeight = 1;

/// Files read before, kept while unchanged on disk, so a reset stands the models again at once.
struct CachedModel {
  // Nanoseconds since the epoch. Together with size it decides whether the file counts as
  // unchanged.
  std::int64_t modified = 0;
  std::int64_t size = 0;
  std::shared_ptr<const ImportedMesh> model;
  std::string message;
};

// Guards Cache(), which worker threads and a direct Import can reach at the same moment. Hold it
// for every use of the map, iterators included.
std::mutex& CacheMutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, CachedModel>& Cache() {
  static std::map<std::string, CachedModel> cache;
  return cache;
}

// False for a missing path and for anything but a regular file, such as a folder; the two outputs
// are then left as they were. Links are followed, so a link to a regular file counts as one.
bool Stat(const std::string& path, std::int64_t& modified, std::int64_t& size) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // The cast comes before the multiplication so the product is 64 bits wide: 2 s and 5 ns become
  // 2000000005.
  modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  size = static_cast<std::int64_t>(st.st_size);
  return true;
}

/// LoadModelFile through the cache (any thread).
ModelLoadResult LoadCached(const std::string& path) {
  // The stamp is taken before the file is read. Should the file change during the read, the entry
  // carries the older stamp, so the next call finds a mismatch and reads again.
  std::int64_t modified = 0, size = 0;
  const bool regular = Stat(path, modified, size);
  if (regular) {
    // The lock covers the lookup and is released before the slow read, so one large file does not
    // hold up the others. Two threads may then read the same path at once; the later one simply
    // writes the entry again.
    const std::lock_guard lock(CacheMutex());
    auto it = Cache().find(path);
    if (it != Cache().end() && it->second.modified == modified && it->second.size == size)
      return {it->second.model, it->second.message};
  }
  ModelLoadResult loaded = LoadModelFile(path);
  // Refusals are not cached, so a file that failed is read afresh the next time it is asked for.
  if (regular && loaded.model) {
    // The map is sorted by path, so the entry that makes room is the first in path order, not the
    // oldest. Losing an entry costs another read and nothing else: models in the scene share
    // ownership of their mesh.
    const std::lock_guard lock(CacheMutex());
    // A few models at most: the row holds kMaxModels.
    if (Cache().size() >= static_cast<std::size_t>(SandboxImports::kMaxModels)) Cache().erase(Cache().begin());
    Cache()[path] = {modified, size, loaded.model, loaded.message};
  }
  return loaded;
}

/// A steady colour per material name, so a file's materials keep their look between runs.
Color MaterialColor(const std::string& name) {
  // Unnamed materials share one pale tone instead of a hashed colour.
  if (name.empty()) return {0.82f, 0.8f, 0.76f, 1};
  const std::uint32_t h = static_cast<std::uint32_t>(std::hash<std::string>{}(name));
  // Hue runs from 0 up to but not including 6, one unit for each sixth of the colour wheel; the
  // whole part picks the branch below.
  const float hue = static_cast<float>(h % 360) / 60.0f;
  // The middle channel rises and falls along the wheel. For h % 360 = 90, hue is 1.5 and x is 0.5,
  // so c starts as (0.5, 1, 0) and ends below as (0.625, 0.9, 0.35).
  const float x = 1 - std::fabs(std::fmod(hue, 2.0f) - 1);
  Vec3 c = hue < 1 ? Vec3(1, x, 0) : hue < 2 ? Vec3(x, 1, 0) : hue < 3 ? Vec3(0, 1, x)
         : hue < 4 ? Vec3(0, x, 1) : hue < 5 ? Vec3(x, 0, 1) : Vec3(1, 0, x);
  // Squeezes each channel into 0.35 to 0.9, so no colour comes out black or fully saturated.
  c = c * 0.55f + Vec3(0.35f, 0.35f, 0.35f);
  return {c.x, c.y, c.z, 1};
}

std::vector<std::string> KeptPaths() {
  std::vector<std::string> paths;
  // Parsing is told not to throw: broken text gives a discarded value, which is no array, and the
  // list comes back empty. Entries that are not strings are passed over.
  const Json list = Json::parse(SettingsStore::Current().GetString(kImportedModelsKey, "[]"), nullptr, false);
  if (!list.is_array()) return paths;
  for (const Json& p : list)
    if (p.is_string()) paths.push_back(p.get<std::string>());
  return paths;
}

// Replaces the whole stored list, so callers read it with KeptPaths, change it and write it back.
// The vector's order is the order kept, oldest first.
void StorePaths(const std::vector<std::string>& paths) {
  SettingsStore::Current().SetString(kImportedModelsKey, Json(paths).dump());
}

}  // namespace

// The list is static so that it can be filled before a Sandbox exists; OnStart empties it, so a
// reset does not queue the same paths twice.
std::vector<std::string>& SandboxImports::Queued() {
  static std::vector<std::string> queued;
  return queued;
}

void SandboxImports::OnStart() {
  // The stored count may lie outside the range, hence the clamp. Set below calls back into
  // SetPieces, which stores the clamped number again.
  pieces = std::clamp(SettingsStore::Current().GetInt(kImportPiecesKey, pieces), PieceSlider::kMin, PieceSlider::kMax);
  if (SceneObject* s = slider.Get())
    if (auto* p = s->GetComponent<PieceSlider>()) p->Set(pieces);
  std::vector<std::string> paths = KeptPaths();
  // A queued path that was also kept moves to the newest end: kept A, B with A queued gives B, A.
  // This way the trim below drops older paths first.
  for (const std::string& q : Queued()) {
    std::erase(paths, q);
    paths.push_back(q);
  }
  Queued().clear();
  if (paths.size() > static_cast<std::size_t>(kMaxModels))
    paths.erase(paths.begin(), paths.end() - kMaxModels);
  for (const std::string& p : paths) {
    // Only a file that is gone is skipped here; anything else there is read and, when it is
    // no model, refused with its reason.
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) {
      Say("skipped " + p + ": the file is no longer there", 1);
      // Forget edits the stored list, not the local paths, so the loop may go on walking it.
      Forget(p);
      continue;
    }
    ImportLater(p);
  }
  ShowList();
}

// The event is not owned by this object, so the handler is taken off again in OnDisable; otherwise
// a later drop would call into a row that is gone.
void SandboxImports::OnEnable() { FileDrop::dropped.Add(this, &SandboxImports::Dropped); }
void SandboxImports::OnDisable() { FileDrop::dropped.Remove(this, &SandboxImports::Dropped); }

void SandboxImports::Dropped(std::string path) { ImportLater(path); }

void SandboxImports::ImportLater(const std::string& path) {
  // Both the row and the worker own the job. The worker captures the job and not this, so the row
  // can be destroyed by a reset while a read is still running.
  auto job = std::make_shared<Loading>();
  job->path = path;
  loading.push_back(job);
  RunBesideFrame([job] {
    job->result = std::make_unique<ModelLoadResult>(LoadCached(job->path));
    job->done.store(true, std::memory_order_release);
  });
  Say("reading " + path + " ...", 0);
}

void SandboxImports::OnFrame() {
  // The index moves on only past unfinished jobs, since erasing shifts the next one into place.
  // Models therefore stand in the order their reads are found finished, which may differ from the
  // order they were asked for.
  for (std::size_t i = 0; i < loading.size();) {
    if (!loading[i]->done.load(std::memory_order_acquire)) {
      ++i;
      continue;
    }
    // A copy of the pointer, not a reference: the erase below would otherwise drop the row's hold
    // on the result that Place still needs.
    const std::shared_ptr<Loading> job = loading[i];
    loading.erase(loading.begin() + static_cast<std::ptrdiff_t>(i));
    // The -1 asks for the row's count at this moment, so moving the slider during a read still
    // affects the model.
    Place(*job->result, -1);
  }
  if (SceneObject* box = messageBox.Get())
    if (box->ActiveSelf() && Time::RealTime() - messageTime > kMessageSeconds) box->SetActive(false);
}

// Blocks the caller for the whole read unless the cache has the file; in return the outcome is
// known when it returns.
SandboxImports::Placed SandboxImports::Import(const std::string& path, int piecesForModel) {
  return Place(LoadCached(path), piecesForModel);
}

SandboxImports::Placed SandboxImports::Place(const ModelLoadResult& loaded, int piecesForModel) {
  Placed placed;
  placed.message = loaded.message;
  // A refusal leaves before anything is changed: the row keeps its oldest model, the stored paths
  // stay as they are, and the empty objectPath marks the failure.
  if (!loaded.model) {
    Say(loaded.message, 2);
    return placed;
  }
  const ImportedMesh& m = *loaded.model;
  placed.path = m.path;
  placed.triangles = m.triangles;
  placed.closed = m.closed;
  placed.scale = m.scale;
  Engine& engine = Engine::Current();
  // The row is full: the oldest model makes room.
  if (models.size() >= static_cast<std::size_t>(kMaxModels)) {
    // The handle may be empty if something else destroyed the object; the entries are erased below
    // either way.
    if (SceneObject* old = models.front().Get()) {
      // The fragments' root is destroyed by a call of its own, and its handle is read from the
      // component while the old model is still there.
      if (auto* im = old->GetComponent<ImportedModel>())
        if (SceneObject* root = im->fragmentRoot.Get()) engine.Destroy(root);
      engine.Destroy(old);
    }
    if (SceneObject* p = plinths.front().Get()) engine.Destroy(p);
    // The two lists shrink and grow together, so the same index in both belongs to one import.
    models.erase(models.begin());
    plinths.erase(plinths.begin());
  }
  // The counter only goes up and its remainder picks the plinth, from x = -25 to x = 25. The
  // seventh import has counter 6 and gets place 0, just where the oldest model was cleared.
  const int place = nextSlot++ % kMaxModels;
  const Vec3 at(kFirstX + kSpacing * static_cast<float>(place), 0, kRowZ);
  // Built from the counter rather than the place, so a model that reuses a plinth still gets a new
  // name: the seventh is Model6.
  const std::string name = "Model" + std::to_string(nextSlot - 1);

  SceneObject& plinth = engine.CreateObject("Plinth" + std::to_string(nextSlot - 1), &Object());
  plinth.GetTransform().SetPosition(at + Vec3(0, kPlinthHeight / 2, 0));
  const Vec3 plinthSize(kModelSize + 1, kPlinthHeight, kModelSize + 1);
  plinth.AddComponent<MeshFilter>(content::PlainBox("ImportPlinth", plinthSize));
  plinth.AddComponent<MeshRenderer>().SetSharedMaterials({content::MakeLit("ImportPlinth", {0.55f, 0.55f, 0.6f, 1})});
  plinth.AddComponent<BoxCollider>().SetSize(plinthSize);

  SceneObject& o = engine.CreateObject(name, &Object());
  o.GetTransform().SetPosition(at + Vec3(0, kPlinthHeight, 0));
  o.AddComponent<MeshFilter>(Mesh::Create(m.display));
  std::vector<std::shared_ptr<Material>> materials;
  for (const std::string& material : m.materials)
    materials.push_back(content::MakeLit("Import:" + material, MaterialColor(material)));
  o.AddComponent<MeshRenderer>().SetSharedMaterials(std::move(materials));
  o.AddConfigured<BoxCollider>([&](BoxCollider& c) {
    c.SetCenter(m.display.bounds.center);
    // A flat model would give a box with no thickness; each side is at least 0.05, so 4 x 0 x 4
    // becomes 4 x 0.05 x 4.
    c.SetSize(Vec3::Max(m.display.bounds.Size(), Vec3(0.05f, 0.05f, 0.05f)));
  });
  o.AddConfigured<RigidBody>([](RigidBody& rb) {
    rb.SetMass(400);
    rb.SetKinematic(true);  // it stands until it breaks
    rb.SetAngularDrag(1.0f);
    rb.SetDrag(0.05f);
  });
  SceneObject& ring = engine.CreateObject("ProgressRing", &o);
  ring.GetTransform().SetLocalPosition({0, m.display.bounds.Size().y * 0.5f, 0});
  ring.AddComponent<MeshFilter>(Mesh::Create(ProgressArc(1, 1.3f, 0)));
  ring.AddComponent<MeshRenderer>().SetSharedMaterials({content::MakeGlow("ImportProgress", {1, 0.8f, 0.2f, 1}, 0.9f)});
  ring.SetActive(false);
  o.AddConfigured<ImportedModel>([&](ImportedModel& im) {
    im.SetModel(loaded.model);
    // Zero or a negative count means the row's own setting. The result is held to ImportedModel's
    // limits, which are separate from the slider's.
    im.pieces = std::clamp(piecesForModel > 0 ? piecesForModel : pieces, ImportedModel::kMinPieces,
                           ImportedModel::kMaxPieces);
    im.triggerOptions.minimumCollisionForce = minimumCollisionForce;
    im.triggerOptions.filterCollisionsByTag = true;
    // The same tags as the fracture yard, so the tools that break its landmarks break imported
    // models too.
    im.triggerOptions.triggerAllowedTags.assign(std::begin(kSandboxFractureTags), std::end(kSandboxFractureTags));
    im.insideMaterial = content::MakeLit("ImportInside", {0.95f, 0.9f, 0.75f, 1});
    im.progressRing = ring;
  });
  models.emplace_back(&o);
  plinths.emplace_back(&plinth);
  placed.objectPath = o.Path();
  // Reached only by a model that stands, so a refused file is not added to the kept paths.
  Keep(m.path);
  char scale[32];
  // Four significant digits: 0.0254 stays as it is, and 1234.56 is shown as 1235.
  std::snprintf(scale, sizeof scale, "%.4g", m.scale);
  // A note from the loader takes the place of the usual summary and is logged as a warning.
  Say(loaded.message.empty() ? m.name + ": " + std::to_string(m.triangles) + " triangles, scale x" + scale
                             : loaded.message,
      loaded.message.empty() ? 0 : 1);
  // The camera turns to the new model.
  for (SandboxCamera* camera : engine.FindAll<SandboxCamera>()) {
    // The outermost place is 25 aside and 48 back, about 54 from the middle, which is inside the
    // camera's default panLimit of 60.
    camera->focus = at + Vec3(0, kPlinthHeight + 2.5f, 0);
    camera->yaw = 0;
    camera->Apply();
  }
  ShowList();
  return placed;
}

// Moves the path to the newest end, keeping it once. Importing a file twice stands two models now
// but brings back one after a reset.
void SandboxImports::Keep(const std::string& path) {
  std::vector<std::string> paths = KeptPaths();
  std::erase(paths, path);
  paths.push_back(path);
  if (paths.size() > static_cast<std::size_t>(kMaxModels)) paths.erase(paths.begin());
  StorePaths(paths);
}

void SandboxImports::Forget(const std::string& path) {
  std::vector<std::string> paths = KeptPaths();
  std::erase(paths, path);
  StorePaths(paths);
}

void SandboxImports::SetPieces(int count) {
  pieces = std::clamp(count, PieceSlider::kMin, PieceSlider::kMax);
  SettingsStore::Current().SetInt(kImportPiecesKey, pieces);
  // Models that have begun to break keep the count they started with; later imports pick up the
  // new number from pieces.
  for (const Handle<SceneObject>& h : models)
    if (SceneObject* o = h.Get())
      if (auto* im = o->GetComponent<ImportedModel>(); im && im->CurrentState() == ImportedModel::State::Standing)
        im->pieces = pieces;
}

void SandboxImports::Say(const std::string& text, int level) {
  if (level >= 2) Log::Error(text);
  else if (level == 1) Log::Warning(text);
  else Log::Info(text);
  // Without a message box the text still reaches the log.
  if (SceneObject* box = messageBox.Get()) {
    // The last few lines stay up together: two files refused at the start are both said.
    if (!box->ActiveSelf()) shownLines.clear();
    // With three lines up, a fourth pushes out the first.
    shownLines.push_back(text);
    if (shownLines.size() > kMessageLines) shownLines.erase(shownLines.begin());
    std::string all;
    for (const std::string& line : shownLines) all += (all.empty() ? "" : "\n") + line;
    box->SetActive(true);
    if (auto* t = box->GetComponentInChildren<Text>(Inactive::Include)) t->text = all;
    // Restarts the clock for the whole box, so older lines stay up as long as new ones keep
    // arriving.
    messageTime = static_cast<float>(Time::RealTime());
  }
}

void SandboxImports::ShowList() {
  SceneObject* l = listLabel.Get();
  Text* t = l ? l->GetComponentInChildren<Text>(Inactive::Include) : nullptr;
  if (!t) return;
  std::string text;
  for (const Handle<SceneObject>& h : models) {
    SceneObject* o = h.Get();
    auto* im = o ? o->GetComponent<ImportedModel>() : nullptr;
    // Skips models that were destroyed elsewhere or hold no mesh; their handles stay in the row
    // until their turn to make room.
    if (!im || !im->Model()) continue;
    char line[200];
    std::snprintf(line, sizeof line, "%s  x%.4g  %zu triangles%s\n", im->Model()->name.c_str(), im->Model()->scale,
                  im->Model()->triangles, im->Model()->closed ? "" : "  (hollow)");
    text += line;
  }
  t->text = text.empty() ? "Drop a model file on the window (.obj .gltf .glb .stl .ply)" : text;
}

void PieceSlider::Set(int count) {
  value = std::clamp(count, kMin, kMax);
  // The share of the range, not of the maximum: 8 pieces show an empty bar, 32 give 24 / 192 =
  // 0.125, and 200 fill it.
  if (SceneObject* f = fill.Get())
    if (auto* image = f->GetComponent<Image>())
      image->SetFillAmount(static_cast<float>(value - kMin) / static_cast<float>(kMax - kMin));
  if (SceneObject* l = label.Get())
    if (auto* t = l->GetComponentInChildren<Text>(Inactive::Include)) t->text = "Pieces: " + std::to_string(value);
  // Comes last and also saves the count, so each step of a drag writes to the settings store.
  if (SceneObject* i = imports.Get())
    if (auto* s = i->GetComponent<SandboxImports>()) s->SetPieces(value);
}

void PieceSlider::SetFromScreen(float x) {
  UiSystem* ui = UiSystem::Find();
  if (!ui) return;
  const UiRect r = ui->ScreenRect(Object());
  // A track without width would make the division below meaningless.
  if (r.w <= 0) return;
  // A drag past either end holds at 8 or 200. With a track 400 wide starting at x = 100, a pointer
  // at 200 gives 0.25, which is 48 steps above 8: 56 pieces.
  const float share = std::clamp((x - r.x) / r.w, 0.0f, 1.0f);
  Set(kMin + static_cast<int>(std::lround(share * static_cast<float>(kMax - kMin))));
}

void AddSandboxImports(Engine& engine, SceneObject& canvas, SceneObject& panel) {
  SceneObject& yard = engine.CreateObject("ImportYard");
  // OnStart looks up the slider and the list through handles set further down, so it must not run
  // before this function is done, or the kept count would not reach the slider.
  SandboxImports& imports = yard.AddComponent<SandboxImports>();

  SceneObject& message = engine.CreateObject("ImportMessage", &canvas);
  message.AddComponent<RectTransform>().Place({0.5f, 0}, {760, 120}, {0, 20});  // top middle, between the switches and the title
  message.AddComponent<Image>().color = {0.08f, 0.1f, 0.15f, 0.8f};
  SceneObject& messageText = engine.CreateObject("Text", &message);
  messageText.AddComponent<RectTransform>().Stretch();
  Text& mt = messageText.AddComponent<Text>();
  mt.fontSize = 26;
  mt.alignment = TextAlign::MiddleCenter;
  mt.raycastTarget = false;
  // Hidden also means empty to Say, which clears the old lines when it finds the box off.
  message.SetActive(false);
  imports.messageBox = message;

  SceneObject& list = engine.CreateObject("ImportList", &panel);
  list.AddComponent<RectTransform>().Place({0.5f, 1}, {760, 80}, {0, -140});
  Text& lt = list.AddComponent<Text>();
  lt.fontSize = 22;
  lt.alignment = TextAlign::UpperCenter;
  lt.color = {1, 1, 1, 0.95f};
  lt.raycastTarget = false;
  imports.listLabel = list;

  // The slider: a track that takes presses and drags, its fill, and the count over it.
  SceneObject& track = engine.CreateObject("PieceSlider", &panel);
  track.AddComponent<RectTransform>().Place({1, 1}, {400, 56}, {-220, -55});  // bottom right, clear of the tools
  track.AddComponent<Image>().color = {0.1f, 0.12f, 0.18f, 0.7f};
  SceneObject& fill = engine.CreateObject("Fill", &track);
  fill.AddComponent<RectTransform>().Stretch();
  Image& fillImage = fill.AddComponent<Image>();
  fillImage.color = {1, 0.75f, 0.2f, 0.9f};
  fillImage.type = ImageType::Filled;
  fillImage.fillMethod = FillMethod::Horizontal;
  // The fill and the count let the pointer through, so presses land on the track, which carries
  // PieceSlider and whose rectangle is what SetFromScreen measures.
  fillImage.raycastTarget = false;
  SceneObject& count = engine.CreateObject("Count", &track);
  count.AddComponent<RectTransform>().Stretch();
  Text& ct = count.AddComponent<Text>();
  ct.fontSize = 26;
  ct.alignment = TextAlign::MiddleCenter;
  ct.color = {1, 1, 1, 1};
  ct.raycastTarget = false;
  PieceSlider& slider = track.AddComponent<PieceSlider>();
  slider.imports = yard;
  slider.fill = fill;
  slider.label = count;
  // Shown when the row starts, from the kept count: setting it now would overwrite that.
  slider.value = imports.pieces;
  imports.slider = track;
}

void RegisterSandboxImportTypes() {
  Reflection::Register<SandboxImports>("SandboxImports")
      .Field("pieces", &SandboxImports::pieces, FieldRange{PieceSlider::kMin, PieceSlider::kMax})
      .Field("minimumCollisionForce", &SandboxImports::minimumCollisionForce)
      .Value("models", [](const SandboxImports& s) { return Json(s.ModelCount()); })
      .Value("loading", [](const SandboxImports& s) { return Json(s.LoadingCount()); });
  // Writing the value field changes just the number; the Apply op runs Set, so the bar, the label
  // and the row follow.
  Reflection::Register<PieceSlider>("PieceSlider")
      .Field("value", &PieceSlider::value, FieldRange{PieceSlider::kMin, PieceSlider::kMax})
      .Op("Apply", [](PieceSlider& s) { s.Set(s.value); });
  // The mesh may be absent, so the readings taken from it fall back to 0 or false.
  Reflection::Register<ImportedModel>("ImportedModel")
      .Field("pieces", &ImportedModel::pieces, FieldRange{ImportedModel::kMinPieces, ImportedModel::kMaxPieces})
      .Value("state", [](const ImportedModel& m) { return Json(m.StateName()); })
      .Value("progress", [](const ImportedModel& m) { return Json(m.Progress()); })
      .Value("fragments", [](const ImportedModel& m) { return Json(m.FragmentCount()); })
      .Value("fractureSeconds", [](const ImportedModel& m) { return Json(m.FractureSeconds()); })
      .Value("triangles", [](const ImportedModel& m) { return Json(m.Model() ? m.Model()->triangles : 0); })
      .Value("closed", [](const ImportedModel& m) { return Json(m.Model() && m.Model()->closed); })
      .Value("scale", [](const ImportedModel& m) { return Json(m.Model() ? m.Model()->scale : 0.0f); })
      .Op("Break", &ImportedModel::Break);
}

void RegisterSandboxImportCommands() {
  Automation::Register("import_model", [](const Json& r) -> Json {
    const auto it = r.find("path");
    if (it == r.end() || !it->is_string()) throw AutomationError{"missing string field \"path\""};
    // Left out, the count becomes -1, which Place reads as the row's own setting.
    const int count = r.contains("pieces") ? static_cast<int>(RequireInteger(r, "pieces", PieceSlider::kMin,
                                                                              PieceSlider::kMax))
                                           : -1;
    SandboxImports* imports = Engine::Current().FindFirst<SandboxImports>();
    if (!imports) throw AutomationError{"import_model needs the Sandbox scene"};
    // The direct import is used because the answer must carry the object's path or the refusal.
    const SandboxImports::Placed placed = imports->Import(it->get<std::string>(), count);
    if (placed.objectPath.empty()) throw AutomationError{placed.message};
    Json answer{{"path", placed.objectPath}, {"triangles", placed.triangles}, {"closed", placed.closed},
                {"scale", placed.scale}};
    if (!placed.message.empty()) answer["message"] = placed.message;
    return answer;
  });
  Automation::Register("drop_file", [](const Json& r) -> Json {
    const auto it = r.find("path");
    if (it == r.end() || !it->is_string()) throw AutomationError{"missing string field \"path\""};
    // Takes the same path as a real drop and returns before the file is read. The answer tells
    // whether a handler was listening, not whether the model was accepted.
    FileDrop::dropped.Invoke(it->get<std::string>());
    return Json{{"taken", FileDrop::dropped.HandlerCount() > 0}};
  });
}

}  // namespace rubble
