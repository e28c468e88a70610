#pragma once
// A player's own model standing in the Sandbox: it breaks like the yard's landmarks when a hit
// above its force threshold meets it, into a chosen number of pieces. The cuts run on a worker
// thread over a copy the model shares with it, so the frame goes on meanwhile; a ring round the
// model fills as the cuts are made, and the fragments appear (a few each frame, within a time
// budget) when the worker is done. The object carries a mesh filter, a renderer, a collider and
// a kinematic rigid body.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/fracture/trigger_options.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/mesh_data.h"

namespace rubble {

class Material;
struct ImportedMesh;

struct ImportedModel : ComponentOf<ImportedModel> {
  enum class State { Standing, Fracturing, Appearing, Broken, Failed };
  static constexpr int kMinPieces = 8, kMaxPieces = 200;
  /// Main-thread time one frame may spend making fragment objects (milliseconds); at least one
  /// fragment is made each frame.
  static constexpr double kAppearBudgetMs = 4;

  TriggerOptions triggerOptions;
  int pieces = 32;  ///< kMinPieces..kMaxPieces
  std::shared_ptr<Material> insideMaterial;  ///< cut faces
  Handle<SceneObject> progressRing;          ///< child drawn as an arc while the worker cuts
  Handle<SceneObject> fragmentRoot;          ///< created when the fracture starts

  /// Shares the model's meshes (kept for the worker and the checks); the filter shows display.
  void SetModel(std::shared_ptr<const ImportedMesh> shared) { model = std::move(shared); }
  const ImportedMesh* Model() const { return model.get(); }

  /// Starts the fracture now (a hit, a script); nothing when it already started.
  void Break();
  State CurrentState() const { return state; }
  const char* StateName() const;
  /// Share of the cuts made, 0..1.
  float Progress() const;
  /// Wall-clock seconds the worker took (once the fragments are there).
  double FractureSeconds() const { return fractureSeconds; }
  int FragmentCount() const { return fragmentsMade; }

  void OnFrame() override;
  void OnContactBegin(const Contact& contact) override;
  void OnDestroy() override;

  struct Job;  // shared with the worker thread

 private:
  void ShowProgress(float share);
  void MakeFragments();
  void Finish();

  std::shared_ptr<const ImportedMesh> model;
  std::shared_ptr<Job> job;
  std::vector<MeshData> waiting;  // fragment meshes not yet made into objects
  std::vector<std::shared_ptr<const std::vector<Vec3>>> hulls;  // their collider corners
  std::size_t nextFragment = 0;
  Handle<SceneObject> fragmentTemplate;
  std::vector<std::shared_ptr<Material>> fragmentMaterials;  // the model's, then the inside one
  State state = State::Standing;
  float shownProgress = -1;
  double fractureSeconds = 0;
  int fragmentsMade = 0;
};

/// A flat ring arc in the xz plane (both faces), covering share (0..1) of the full turn.
MeshData ProgressArc(float innerRadius, float outerRadius, float share);

}  // namespace rubble
