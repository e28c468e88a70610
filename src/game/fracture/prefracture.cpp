#include "game/fracture/prefracture.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "fracture/mesh_file.h"
#include "game/fracture/fragment_template.h"
#include "game/fracture/fragmenter.h"
#include "game/fracture/unfreeze_fragment.h"
#include "platform/core/data_file.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"

namespace rubble {
namespace {

SceneObject* FrozenTemplate(SceneObject& object, const Prefracture& settings) {
  FragmentTemplateSettings templateSettings;
  templateSettings.insideMaterial = settings.fractureOptions.insideMaterial;
  templateSettings.constraints = Freeze::All;
  SceneObject* t = BuildFragmentTemplate(object, templateSettings, "Prefracture");
  if (!t) return nullptr;
  UnfreezeFragment& u = t->AddComponent<UnfreezeFragment>();
  u.unfreezeAll = settings.prefractureOptions.unfreezeAll;
  u.triggerOptions = settings.triggerOptions;
  u.onFractureCompleted = settings.callbackOptions.onCompleted;
  return t;
}

/// A set's fragment meshes (cut faces in sub-mesh 1) and masses (0: share by the template's rule).
struct LoadedSet {
  std::vector<MeshData> parts;
  std::vector<float> masses;
};

/// The glTF form of a set: one node per fragment, its mass in the node's extras.
bool ReadGltfSet(const std::string& file, LoadedSet& set) {
  // A device or a named pipe in place of the set would never end (or never start) reading.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    Log::Error("Prefractured set \"" + file + "\" is missing or not a regular file.");
    return false;
  }
  const fracture::MeshReadResult r = fracture::ReadMeshFile(file);
  if (!r.ok) {
    Log::Error("Prefractured set \"" + file + "\": " + r.error);
    return false;
  }
  for (const fracture::MeshObject& object : r.objects) {
    set.parts.push_back(fracture::MergeForFracture({object}, "inside"));
    if (set.parts.back().name.empty()) set.parts.back().name = "Fragment" + std::to_string(set.parts.size() - 1);
    set.masses.push_back(static_cast<float>(object.mass));
  }
  return true;
}

/// The OBJ form: prefractured.json naming one OBJ file per fragment in the same folder. Both are
/// read as data files (regular files only, within the size cap).
bool ReadJsonSet(const std::filesystem::path& manifest, LoadedSet& loaded) {
  namespace fs = std::filesystem;
  nlohmann::json set;
  std::string problem;
  if (!ReadDataObject(manifest, set, problem) || !set.contains("fragments") || !set["fragments"].is_array()) {
    Log::Error("Prefractured set \"" + manifest.string() + "\" is missing or not a set written by rubble-fracture" +
               (problem.empty() ? std::string(".") : " (" + problem + ")."));
    return false;
  }
  const DataFields fields(set);
  const nlohmann::json& fragments = set["fragments"];
  for (std::size_t i = 0; i < fragments.size(); ++i) {
    std::string file, name = "Fragment" + std::to_string(loaded.parts.size());
    float mass = 0;
    try {
      const DataFields f = fields.Nested(fragments[i], "fragment " + std::to_string(i + 1));
      f.Text("file", file);
      f.Text("name", name);
      f.Number("mass", mass, 0, 1e9);
    } catch (const DataFieldError& e) {
      Log::Error("Prefractured set \"" + manifest.string() + "\": " + e.what() + ".");
      return false;
    }
    // Only plain file names inside the set's folder: a set cannot point the loader elsewhere.
    if (file.empty() || fs::path(file).filename().string() != file) {
      Log::Error("Prefractured set \"" + manifest.string() + "\" names a fragment file outside its folder.");
      return false;
    }
    std::string text;
    if (!ReadDataFile(manifest.parent_path() / file, text, problem)) {
      Log::Error("Prefractured fragment \"" + file + "\": " + problem);
      return false;
    }
    const fracture::MeshReadResult r = fracture::ReadMeshBytes(text, fracture::FormatFromPath(file));
    if (!r.ok) {
      Log::Error("Prefractured fragment \"" + file + "\": " + r.error);
      return false;
    }
    MeshData part = fracture::MergeForFracture(r.objects, "inside");
    part.name = name;
    loaded.parts.push_back(std::move(part));
    loaded.masses.push_back(mass);
  }
  return true;
}

}  // namespace

void Prefracture::OnValidate() { WarnIfParentScaleNotUniform(Object()); }

SceneObject* PrefractureAhead(SceneObject& object) {
  auto* settings = object.GetComponent<Prefracture>();
  auto* filter = object.GetComponent<MeshFilter>();
  if (!settings || !filter || !filter->SharedMesh()) {
    Log::Warning("PrefractureAhead: \"" + object.Path() + "\" has no Prefracture or no mesh.");
    return nullptr;
  }
  SceneObject* t = FrozenTemplate(object, *settings);
  if (!t) return nullptr;
  // A root already stored in the handle is used again, so a second call adds its fragments there.
  if (!settings->fragmentRoot) settings->fragmentRoot = CreateFragmentRoot(object, "Fragments");
  SceneObject* root = settings->fragmentRoot.Get();
  Fragmenter::Fracture(object, settings->fractureOptions, *t, *root, settings->prefractureOptions.saveFragmentsToDisk,
                       settings->prefractureOptions.saveLocation);
  Engine::Current().Destroy(t);
  object.SetActive(false);
  // Fired last, when the fragments are in place and the object is inactive, so listeners meet the
  // finished state.
  settings->callbackOptions.CallOnCompleted();
  return root;
}

SceneObject* LoadPrefracturedSet(SceneObject& object, const std::string& folder) {
  namespace fs = std::filesystem;
  // A glTF file itself, or a folder holding the JSON manifest or else a glTF set.
  std::string gltf;
  const fracture::MeshFileFormat format = fracture::FormatFromPath(folder);
  if (format == fracture::MeshFileFormat::Glb || format == fracture::MeshFileFormat::Gltf) {
    gltf = folder;
  } else if (!fs::exists(fs::path(folder) / "prefractured.json")) {
    for (const char* name : {"prefractured.glb", "prefractured.gltf"}) {
      if (gltf.empty() && fs::exists(fs::path(folder) / name)) gltf = (fs::path(folder) / name).string();
    }
  }
  LoadedSet set;
  if (!(gltf.empty() ? ReadJsonSet(fs::path(folder) / "prefractured.json", set) : ReadGltfSet(gltf, set))) return nullptr;
  // The object's own settings when it has them, the defaults otherwise.
  Prefracture defaults;
  const Prefracture* settings = object.GetComponent<Prefracture>();
  if (!settings) settings = &defaults;
  SceneObject* t = FrozenTemplate(object, *settings);
  if (!t) return nullptr;
  const std::vector<float> masses = std::move(set.masses);
  SceneObject& root = CreateFragmentRoot(object, "Fragments");
  const std::vector<SceneObject*> made = Fragmenter::CreateFragmentObjects(std::move(set.parts), object, *t, root);
  // The set's own masses (shared by true volume when it was written) when it gives them.
  for (std::size_t i = 0; i < made.size() && i < masses.size(); ++i) {
    if (masses[i] > 0) {
      if (auto* body = made[i]->GetComponent<RigidBody>()) body->SetMass(masses[i]);
    }
  }
  Engine::Current().Destroy(t);
  object.SetActive(false);
  return &root;
}

}  // namespace rubble
