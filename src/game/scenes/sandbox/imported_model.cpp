#include "game/scenes/sandbox/imported_model.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>

#include "fracture/fracture_job.h"
#include "fracture/random_source.h"
#include "game/fracture/fragment_template.h"
#include "game/fracture/fragmenter.h"
#include "game/fracture/worker_log.h"
#include "game/scenes/sandbox/beside_frame.h"
#include "game/scenes/sandbox/model_import.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace rubble {

/// What the worker and the component share. The worker writes fragments and seconds before it
/// sets done (release); the component reads them after it sees done (acquire).
struct ImportedModel::Job {
  std::atomic<float> progress{0};
  std::atomic<bool> cancel{false};
  std::atomic<bool> done{false};
  std::vector<MeshData> fragments;
  /// Per fragment: the corners its collider is built from (see HullCorners).
  std::vector<std::shared_ptr<const std::vector<Vec3>>> hulls;
  std::string error;
  double seconds = 0;
};

namespace {

/// The fragment's furthest vertex in each of 62 spread directions: a hull of at most 62
/// corners that hugs the piece. A piece of a finely curved model keeps hundreds of hull corners
/// otherwise, and every contact query of the physics walks all of them.
std::vector<Vec3> HullCorners(const MeshData& mesh) {
  constexpr int kDirections = 62;
  std::vector<Vec3> corners;
  if (mesh.positions.size() <= kDirections) return mesh.positions;
  std::vector<std::size_t> best(kDirections, 0);
  std::vector<float> reach(kDirections, -INFINITY);
  Vec3 directions[kDirections];
  for (int d = 0; d < kDirections; ++d) {
    // Points spread evenly over the sphere (a golden-angle spiral).
    const float y = 1 - 2 * (static_cast<float>(d) + 0.5f) / kDirections, r = std::sqrt(1 - y * y);
    const float a = 2.39996323f * static_cast<float>(d);
    directions[d] = Vec3(r * std::cos(a), y, r * std::sin(a));
  }
  for (std::size_t i = 0; i < mesh.positions.size(); ++i)
    for (int d = 0; d < kDirections; ++d)
      if (const float k = Vec3::Dot(mesh.positions[i], directions[d]); k > reach[d]) {
        reach[d] = k;
        best[d] = i;
      }
  std::sort(best.begin(), best.end());
  best.erase(std::unique(best.begin(), best.end()), best.end());
  for (std::size_t i : best) corners.push_back(mesh.positions[i]);
  return corners;
}

void RunJob(const std::shared_ptr<ImportedModel::Job>& job, const std::shared_ptr<const ImportedMesh>& model,
            fracture::FractureOptions options, std::uint32_t seed) {
  const auto start = std::chrono::steady_clock::now();
  try {
    fracture::SeededRandom random(seed);
    fracture::FractureJob work(model->fracture, options, random);
    const float cuts = static_cast<float>(std::max(1, options.fragmentCount - 1));
    while (!job->cancel.load(std::memory_order_relaxed) && work.Step())
      job->progress.store(std::min(1.0f, static_cast<float>(work.CutCount()) / cuts), std::memory_order_relaxed);
    if (!job->cancel.load(std::memory_order_relaxed)) {
      job->fragments = work.TakeFragments();
      if (model->taggedMaterials)
        for (MeshData& f : job->fragments) SplitByMaterialTag(f, model->materials.size());
      for (const MeshData& f : job->fragments)
        job->hulls.push_back(std::make_shared<const std::vector<Vec3>>(HullCorners(f)));
    }
  } catch (const std::exception& e) {
    job->fragments.clear();
    job->error = e.what();
  }
  job->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  job->done.store(true, std::memory_order_release);
}

}  // namespace

MeshData ProgressArc(float innerRadius, float outerRadius, float share) {
  MeshData m;
  m.name = "ProgressArc";
  m.submeshes.emplace_back();
  constexpr int kSegments = 64;
  const int n = static_cast<int>(std::lround(std::clamp(share, 0.0f, 1.0f) * kSegments));
  for (int i = 0; i <= n && n > 0; ++i) {
    const float a = static_cast<float>(i) / kSegments * 6.2831853f;
    const Vec3 d(std::sin(a), 0, std::cos(a));
    m.positions.push_back(d * innerRadius);
    m.positions.push_back(d * outerRadius);
  }
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::uint32_t>(2 * i);
    // Both faces, so the ring shows from above and below.
    m.submeshes[0].insert(m.submeshes[0].end(), {k, k + 1, k + 2, k + 2, k + 1, k + 3});
    m.submeshes[0].insert(m.submeshes[0].end(), {k, k + 2, k + 1, k + 2, k + 3, k + 1});
  }
  m.normals.assign(m.positions.size(), Vec3::Up());
  m.uvs.assign(m.positions.size(), Vec2());
  m.RecalculateBounds();
  return m;
}

const char* ImportedModel::StateName() const {
  switch (state) {
    case State::Standing: return "standing";
    case State::Fracturing: return "fracturing";
    case State::Appearing: return "appearing";
    case State::Broken: return "broken";
    case State::Failed: return "failed";
  }
  return "standing";
}

float ImportedModel::Progress() const {
  if (state == State::Standing) return 0;
  if (state != State::Fracturing) return 1;
  return job ? job->progress.load(std::memory_order_relaxed) : 0;
}

void ImportedModel::OnContactBegin(const Contact& contact) {
  if (state != State::Standing || contact.points.empty()) return;
  const std::string& tag = contact.collider ? contact.collider->Object().Tag() : std::string();
  if (CollisionForce(contact) > triggerOptions.minimumCollisionForce && triggerOptions.Passes(tag)) Break();
}

void ImportedModel::Break() {
  if (state != State::Standing || !model) return;
  FragmentTemplateSettings settings;
  settings.insideMaterial = insideMaterial;
  SceneObject* t = BuildFragmentTemplate(Object(), settings, "ImportedModel");
  if (!t) {
    state = State::Failed;
    return;
  }
  fragmentTemplate = *t;
  fragmentMaterials.clear();
  if (auto* renderer = Object().GetComponent<MeshRenderer>()) fragmentMaterials = renderer->SharedMaterials();
  fragmentMaterials.push_back(insideMaterial);
  if (!fragmentRoot) fragmentRoot = CreateFragmentRoot(Object(), "Fragments");
  fracture::FractureOptions options;
  options.fragmentCount = std::clamp(pieces, kMinPieces, kMaxPieces);
  options.insideMaterial = kModelInsideMaterial;
  // The worker has its own generator: the engine's shared one belongs to the main thread. Its
  // seed comes from the shared one, so a seeded run breaks the same way every time.
  const auto seed = static_cast<std::uint32_t>(Random::Range(0, 1 << 30));
  job = std::make_shared<Job>();
  state = State::Fracturing;
  ShowProgress(0);
  Log::Info("breaking " + model->name + " into " + std::to_string(options.fragmentCount) + " pieces");
  RunBesideFrame([job = job, model = model, options, seed] { RunJob(job, model, options, seed); });
}

void ImportedModel::ShowProgress(float share) {
  SceneObject* ring = progressRing.Get();
  if (!ring || !model) return;
  ring->SetActive(state == State::Fracturing);
  // A new arc only when it grew visibly (it has 64 segments).
  if (std::fabs(share - shownProgress) < 1.0f / 64 && shownProgress >= 0) return;
  shownProgress = share;
  const Vec3 size = model->display.bounds.Size();
  const float r = 0.5f * std::max(size.x, size.z) + 0.6f;
  if (auto* filter = ring->GetComponent<MeshFilter>()) filter->SetMesh(Mesh::Create(ProgressArc(r, r + 0.35f, share)));
}

void ImportedModel::OnFrame() {
  FlushFractureWorkerLog();
  if (state == State::Fracturing && job) {
    if (!job->done.load(std::memory_order_acquire)) {
      ShowProgress(job->progress.load(std::memory_order_relaxed));
      return;
    }
    fractureSeconds = job->seconds;
    waiting = std::move(job->fragments);
    hulls = std::move(job->hulls);
    if (!job->error.empty() || waiting.empty()) {
      Log::Error("cannot break " + (model ? model->name : std::string("the model")) + ": " +
                 (job->error.empty() ? std::string("no pieces came out") : job->error));
      state = State::Failed;
      if (SceneObject* ring = progressRing.Get()) ring->SetActive(false);
      job.reset();
      return;
    }
    job.reset();
    state = State::Appearing;
    if (SceneObject* ring = progressRing.Get()) ring->SetActive(false);
  }
  if (state == State::Appearing) MakeFragments();
}

void ImportedModel::MakeFragments() {
  SceneObject* t = fragmentTemplate.Get();
  SceneObject* root = fragmentRoot.Get();
  if (!t || !root) {
    Finish();
    return;
  }
  // The model's collider gives way as its first pieces appear (it would push them apart); it
  // stays drawn over them until the last one is there, so it never shows half its pieces.
  if (nextFragment == 0)
    if (auto* collider = Object().GetComponent<Collider>()) collider->SetEnabled(false);
  const auto start = std::chrono::steady_clock::now();
  while (nextFragment < waiting.size()) {
    std::vector<MeshData> one;
    one.push_back(std::move(waiting[nextFragment]));
    std::vector<std::shared_ptr<const std::vector<Vec3>>> corners;
    if (nextFragment < hulls.size()) corners.push_back(std::move(hulls[nextFragment]));
    for (SceneObject* f : Fragmenter::CreateFragmentObjects(std::move(one), Object(), *t, *root, corners)) {
      // The pieces wear the model's own materials, the inside material on their cut faces.
      if (model && model->taggedMaterials)
        if (auto* renderer = f->GetComponent<MeshRenderer>()) renderer->SetSharedMaterials(fragmentMaterials);
      ++fragmentsMade;
    }
    ++nextFragment;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (ms >= kAppearBudgetMs) return;
  }
  Finish();
}

void ImportedModel::Finish() {
  waiting.clear();
  hulls.clear();
  if (SceneObject* t = fragmentTemplate.Get()) Engine::Current().Destroy(t);
  state = State::Broken;
  Log::Info((model ? model->name : std::string("the model")) + " broke into " + std::to_string(fragmentsMade) +
            " pieces (the cuts took " + std::to_string(static_cast<int>(fractureSeconds * 1000)) + " ms)");
  Object().SetActive(false);
}

void ImportedModel::OnDestroy() {
  // The worker finishes its current cut and drops its result.
  if (job) job->cancel.store(true, std::memory_order_relaxed);
}

}  // namespace rubble
