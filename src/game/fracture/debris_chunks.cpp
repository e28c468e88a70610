#include "game/fracture/debris_chunks.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <string>

#include "content/mesh_builder.h"
#include "fracture/fracture_options.h"
#include "fracture/mesh_invariants.h"
#include "fracture/fragmenter.h"
#include "fracture/mesh_utils.h"
#include "fracture/mesh_volume.h"
#include "fracture/random_source.h"
#include "platform/render/mesh.h"

namespace rubble {
namespace {

struct Entry {
  std::weak_ptr<Mesh> source;
  std::shared_ptr<const DebrisShape> shape;
};

std::map<const Mesh*, Entry>& Cache() {
  static std::map<const Mesh*, Entry> cache;
  return cache;
}

double& SpentMs() {
  static double ms = 0;
  return ms;
}

// The piece's body: the biggest closed part of its own surface (sub-mesh 0). Trims, panes and
// parapets stand apart from it and would only add slivers. A surface whose parts are all open
// (fins joined to a box) breaks as the box around its biggest part.
MeshData Body(const MeshData& piece) {
  MeshData surface;
  surface.positions = piece.positions;
  surface.normals = piece.normals;
  surface.uvs = piece.uvs;
  if (!piece.submeshes.empty()) surface.submeshes.push_back(piece.submeshes[0]);
  if (surface.normals.size() != surface.positions.size()) surface.RecalculateNormals();
  if (surface.uvs.size() != surface.positions.size()) surface.uvs.assign(surface.positions.size(), Vec2{0, 0});
  MeshData best, biggestOpen;
  float bestVolume = 0, openVolume = 0;
  for (MeshData& part : fracture::MeshUtils::FindDisconnectedMeshes(surface)) {
    const float v = fracture::Volume(part);
    if (!fracture::CheckClosed(part).Watertight()) {
      if (v > openVolume) {
        openVolume = v;
        biggestOpen = std::move(part);
      }
    } else if (v > bestVolume) {
      bestVolume = v;
      best = std::move(part);
    }
  }
  if (bestVolume >= openVolume || biggestOpen.positions.empty()) return best;
  biggestOpen.RecalculateBounds();
  content::MeshBuilder box(piece.name, 1);
  box.AddBox(biggestOpen.bounds.center, biggestOpen.bounds.Size(), 0);
  return box.Build();
}

std::uint32_t Seed(const std::string& name, int set) {
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return h ^ (0x9E3779B9u * static_cast<std::uint32_t>(set + 1));
}

// How much a chunk looks like a lump rather than a shard: its shortest edge over its longest.
float Chunkiness(const std::vector<DebrisChunk>& set) {
  if (set.empty()) return 0;
  float sum = 0;
  for (const DebrisChunk& c : set) {
    const Vec3 h = c.halfSize;
    sum += std::min({h.x, h.y, h.z}) / std::max({h.x, h.y, h.z, 1e-6f});
  }
  return sum / static_cast<float>(set.size());
}

std::vector<DebrisChunk> FractureBody(const MeshData& body, const std::string& name, std::uint32_t seed,
                                      float minVolume) {
  fracture::FractureOptions options;
  options.fragmentCount = DebrisChunks::kChunksPerSet;
  fracture::SeededRandom random(seed);
  std::vector<DebrisChunk> set;
  for (MeshData& m : fracture::Fragmenter::Fracture(body, options, random)) {
    // Slivers read as confetti, not masonry: the dust stands in for them.
    if (m.positions.empty() || m.TriangleCount() == 0 || fracture::Volume(m) < minVolume) continue;
    m.RecalculateBounds();
    const Vec3 c = m.bounds.center;
    for (Vec3& p : m.positions) p -= c;
    m.RecalculateBounds();
    m.name = name + "_chunk";
    const Vec3 half = m.bounds.extents;
    set.push_back({Mesh::Create(std::move(m)), c, half});
  }
  return set;
}

std::shared_ptr<const DebrisShape> Make(const MeshData& piece) {
  const MeshData body = Body(piece);
  if (body.positions.empty()) return nullptr;
  const float minVolume = 0.03f * fracture::Volume(body);
  // Random cuts make shards now and then: fracture a few more times than needed and keep the
  // lumpiest sets.
  std::vector<std::pair<float, std::vector<DebrisChunk>>> candidates;
  for (int s = 0; s < DebrisChunks::kCandidates; ++s) {
    std::vector<DebrisChunk> set = FractureBody(body, piece.name, Seed(piece.name, s), minVolume);
    if (set.size() >= 3) candidates.emplace_back(Chunkiness(set), std::move(set));
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  auto shape = std::make_shared<DebrisShape>();
  for (auto& c : candidates) {
    if (static_cast<int>(shape->sets.size()) == DebrisChunks::kSets) break;
    shape->sets.push_back(std::move(c.second));
  }
  if (shape->sets.empty()) return nullptr;
  return shape;
}

void Forget() {
  auto& cache = Cache();
  for (auto e = cache.begin(); e != cache.end();) e = e->second.source.expired() ? cache.erase(e) : std::next(e);
}

}  // namespace

const DebrisShape* DebrisChunks::Prepare(const std::shared_ptr<Mesh>& piece) {
  if (!piece) return nullptr;
  auto& cache = Cache();
  if (auto it = cache.find(piece.get()); it != cache.end() && it->second.source.lock() == piece) return it->second.shape.get();
  Forget();  // a mesh that is gone may leave its address to a new one
  const auto t0 = std::chrono::steady_clock::now();
  std::shared_ptr<const DebrisShape> shape = Make(piece->Data());
  SpentMs() += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  cache[piece.get()] = {piece, shape};
  return shape.get();
}

void DebrisChunks::Alias(const std::shared_ptr<Mesh>& shown, const std::shared_ptr<Mesh>& whole) {
  if (!shown || !whole || shown == whole) return;
  const DebrisShape* shape = Prepare(whole);
  auto& cache = Cache();
  if (auto it = cache.find(shown.get()); it != cache.end() && it->second.source.lock() == shown) return;
  cache[shown.get()] = {shown, shape ? cache[whole.get()].shape : nullptr};
}

const DebrisShape* DebrisChunks::Find(const Mesh* shown) {
  auto& cache = Cache();
  const auto it = cache.find(shown);
  if (it == cache.end() || it->second.source.expired()) return nullptr;
  return it->second.shape.get();
}

double DebrisChunks::PrepareMilliseconds() { return SpentMs(); }

}  // namespace rubble
