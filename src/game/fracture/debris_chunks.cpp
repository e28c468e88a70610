#include "game/fracture/debris_chunks.h"

#include <chrono>
#include <map>
#include <string>

#include "fracture/fracture_options.h"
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
// parapets stand apart from it and would only add slivers.
MeshData Body(const MeshData& piece) {
  MeshData surface;
  surface.positions = piece.positions;
  surface.normals = piece.normals;
  surface.uvs = piece.uvs;
  if (!piece.submeshes.empty()) surface.submeshes.push_back(piece.submeshes[0]);
  if (surface.normals.size() != surface.positions.size()) surface.RecalculateNormals();
  if (surface.uvs.size() != surface.positions.size()) surface.uvs.assign(surface.positions.size(), Vec2{0, 0});
  MeshData best;
  float bestVolume = 0;
  for (MeshData& part : fracture::MeshUtils::FindDisconnectedMeshes(surface)) {
    const float v = fracture::Volume(part);
    if (v > bestVolume) {
      bestVolume = v;
      best = std::move(part);
    }
  }
  return best;
}

std::uint32_t Seed(const std::string& name, int set) {
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return h ^ (0x9E3779B9u * static_cast<std::uint32_t>(set + 1));
}

std::shared_ptr<const DebrisShape> Make(const MeshData& piece) {
  const MeshData body = Body(piece);
  if (body.positions.empty()) return nullptr;
  auto shape = std::make_shared<DebrisShape>();
  fracture::FractureOptions options;
  options.fragmentCount = DebrisChunks::kChunksPerSet;
  for (int s = 0; s < DebrisChunks::kSets; ++s) {
    fracture::SeededRandom random(Seed(piece.name, s));
    std::vector<DebrisChunk> set;
    for (MeshData& m : fracture::Fragmenter::Fracture(body, options, random)) {
      if (m.positions.empty() || m.TriangleCount() == 0) continue;
      m.RecalculateBounds();
      const Vec3 c = m.bounds.center;
      for (Vec3& p : m.positions) p -= c;
      m.RecalculateBounds();
      m.name = piece.name + "_chunk";
      const Vec3 half = m.bounds.extents;
      set.push_back({Mesh::Create(std::move(m)), c, half});
    }
    if (!set.empty()) shape->sets.push_back(std::move(set));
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
