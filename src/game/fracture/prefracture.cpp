#include "game/fracture/prefracture.h"

#include <filesystem>
#include <sstream>
#include <nlohmann/json.hpp>

#include "fracture/obj_reader.h"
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
  if (!settings->fragmentRoot) settings->fragmentRoot = CreateFragmentRoot(object, "Fragments");
  SceneObject* root = settings->fragmentRoot.Get();
  Fragmenter::Fracture(object, settings->fractureOptions, *t, *root, settings->prefractureOptions.saveFragmentsToDisk,
                       settings->prefractureOptions.saveLocation);
  Engine::Current().Destroy(t);
  object.SetActive(false);
  settings->callbackOptions.CallOnCompleted();
  return root;
}

SceneObject* LoadPrefracturedSet(SceneObject& object, const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path manifest = fs::path(folder) / "prefractured.json";
  nlohmann::json set;
  std::string problem;
  if (!ReadDataObject(manifest, set, problem) || !set.contains("fragments") || !set["fragments"].is_array()) {
    Log::Error("Prefractured set \"" + manifest.string() + "\" is missing or not a set written by rubble-fracture" +
               (problem.empty() ? std::string(".") : " (" + problem + ")."));
    return nullptr;
  }
  // The object's own settings when it has them, the defaults otherwise.
  Prefracture defaults;
  const Prefracture* settings = object.GetComponent<Prefracture>();
  if (!settings) settings = &defaults;
  SceneObject* t = FrozenTemplate(object, *settings);
  if (!t) return nullptr;
  std::vector<MeshData> parts;
  std::vector<float> masses;
  auto refuse = [&](const std::string& message) {
    Log::Error(message);
    Engine::Current().Destroy(t);
    return nullptr;
  };
  const DataFields fields(set);
  const nlohmann::json& fragments = set["fragments"];
  for (std::size_t i = 0; i < fragments.size(); ++i) {
    std::string file, name = "Fragment" + std::to_string(parts.size());
    float mass = 0;
    try {
      const DataFields f = fields.Nested(fragments[i], "fragment " + std::to_string(i + 1));
      f.Text("file", file);
      f.Text("name", name);
      f.Number("mass", mass, 0, 1e9);
    } catch (const DataFieldError& e) {
      return refuse("Prefractured set \"" + manifest.string() + "\": " + e.what() + ".");
    }
    // Only plain file names inside the set's folder: a set cannot point the loader elsewhere.
    if (file.empty() || fs::path(file).filename().string() != file)
      return refuse("Prefractured set \"" + manifest.string() + "\" names a fragment file outside its folder.");
    std::string text;
    if (!ReadDataFile(fs::path(folder) / file, text, problem))
      return refuse("Prefractured fragment \"" + file + "\": " + problem);
    std::istringstream in(text);
    fracture::ObjReadResult r = fracture::ReadObj(in, "inside");
    if (!r.ok) return refuse("Prefractured fragment \"" + file + "\": " + r.error);
    r.mesh.name = name;
    parts.push_back(std::move(r.mesh));
    masses.push_back(mass);
  }
  SceneObject& root = CreateFragmentRoot(object, "Fragments");
  const std::vector<SceneObject*> made = Fragmenter::CreateFragmentObjects(std::move(parts), object, *t, root);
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
