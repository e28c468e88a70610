#include "fracture/empty_triangles.h"

#include <bit>
#include <cstring>

namespace rubble::fracture {

void DropEmptyTriangles(FragmentData& piece, const std::vector<std::pair<std::size_t, std::size_t>>& candidates,
                      bool checkAll) {
  const std::size_t nv = piece.Vertices.size();
  auto at = [&](std::int32_t i) {
    const std::size_t k = static_cast<std::size_t>(i);
    return k < nv ? piece.Vertices[k].position : piece.CutVertices[k - nv].position;
  };
  auto bits = [](Vec3 p) {
    const float x = p.x + 0.0f, y = p.y + 0.0f, z = p.z + 0.0f;  // -0 and +0 alike
    std::uint32_t u[3];
    std::memcpy(&u[0], &x, 4), std::memcpy(&u[1], &y, 4), std::memcpy(&u[2], &z, 4);
    return (static_cast<std::uint64_t>(u[0]) * 0x9E3779B97F4A7C15ull) ^ (static_cast<std::uint64_t>(u[1]) * 0xC2B2AE3D27D4EB4Full) ^
           (static_cast<std::uint64_t>(u[2]) * 0x165667B19E3779F9ull);
  };
  // A hash of the corners that is the same under rotation and tells the two windings apart.
  auto windingHash = [](std::uint64_t a, std::uint64_t c, std::uint64_t d) {
    auto mix = [](std::uint64_t x, std::uint64_t y) { return (x ^ (y + 0x9E3779B97F4A7C15ull + (x << 6) + (x >> 2))) * 0xFF51AFD7ED558CCDull; };
    return mix(mix(a, c), d) + mix(mix(c, d), a) + mix(mix(d, a), c);
  };
  const std::size_t n = candidates.size();
  // Scratch kept between cuts: one open-addressing table of the triangles' hashes (0 marks an
  // empty slot) and the drop marks.
  thread_local std::vector<std::uint64_t> slotHash;
  thread_local std::vector<std::uint32_t> slotTriangle;
  thread_local std::vector<std::uint8_t> drop;
  drop.assign(n, 0);
  const std::size_t size = std::bit_ceil(2 * n + 2);
  slotHash.assign(size, 0);
  slotTriangle.resize(size);
  auto slotOf = [&](std::uint64_t h) { return static_cast<std::size_t>(h ^ (h >> 29)) & (size - 1); };
  auto sameReversed = [&](std::size_t f, std::size_t g) {
    const auto& lf = piece.Triangles[candidates[f].first];
    const auto& lg = piece.Triangles[candidates[g].first];
    const std::size_t i = candidates[f].second, j = candidates[g].second;
    const Vec3 p[3] = {at(lf[i]), at(lf[i + 1]), at(lf[i + 2])};
    const Vec3 q[3] = {at(lg[j]), at(lg[j + 2]), at(lg[j + 1])};
    for (std::size_t k = 0; k < 3; ++k) {
      if (p[0].ExactlyEquals(q[k]) && p[1].ExactlyEquals(q[(k + 1) % 3]) && p[2].ExactlyEquals(q[(k + 2) % 3])) return true;
    }
    return false;
  };
  // One pass: each triangle looks for an earlier one wound the other way over the same corners
  // that is still unpaired; both go, else it waits in the table for a later one.
  bool any = false;
  for (std::size_t f = 0; f < n; ++f) {
    const auto& list = piece.Triangles[candidates[f].first];
    const std::size_t i = candidates[f].second;
    const Vec3 p = at(list[i]), q = at(list[i + 1]), r = at(list[i + 2]);
    if (p.ExactlyEquals(q) || q.ExactlyEquals(r) || r.ExactlyEquals(p)) {
      drop[f] = 1, any = true;
      continue;
    }
    const std::uint64_t hp = bits(p), hq = bits(q), hr = bits(r);
    const std::uint64_t h = windingHash(hp, hq, hr) | 1, reverse = windingHash(hp, hr, hq) | 1;
    bool paired = false;
    for (std::size_t k = slotOf(reverse); slotHash[k] != 0; k = (k + 1) & (size - 1)) {
      const std::uint32_t g = slotTriangle[k];
      if (slotHash[k] != reverse || drop[g] || !sameReversed(f, g)) continue;
      drop[f] = drop[g] = 1, any = paired = true;
      break;
    }
    if (paired) continue;
    std::size_t k = slotOf(h);
    while (slotHash[k] != 0) k = (k + 1) & (size - 1);
    slotHash[k] = h, slotTriangle[k] = static_cast<std::uint32_t>(f);
  }
  // A vertex in the plane that the weld moved can collapse a triangle that stayed whole.
  std::vector<std::uint8_t> gone[2];
  auto markGone = [&](std::size_t s, std::size_t i) {
    if (gone[s].empty()) gone[s].assign(piece.Triangles[s].size() / 3, 0);
    gone[s][i / 3] = 1;
  };
  if (checkAll) {
    for (std::size_t s = 0; s < 2; ++s) {
      const auto& list = piece.Triangles[s];
      for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
        const Vec3 p = at(list[i]), q = at(list[i + 1]), r = at(list[i + 2]);
        if (p.ExactlyEquals(q) || q.ExactlyEquals(r) || r.ExactlyEquals(p)) markGone(s, i), any = true;
      }
    }
  }
  if (!any) return;
  for (std::size_t f = 0; f < n; ++f) {
    if (drop[f]) markGone(candidates[f].first, candidates[f].second);
  }
  for (std::size_t s = 0; s < 2; ++s) {
    if (gone[s].empty()) continue;
    auto& list = piece.Triangles[s];
    const bool ids = s == static_cast<std::size_t>(SlicedMeshSubmesh::CutFace) && piece.HasCutFaceIds();
    std::size_t w = 0;
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
      if (gone[s][i / 3]) continue;
      if (ids) piece.CutFaceIds[w / 3] = piece.CutFaceIds[i / 3];
      list[w] = list[i], list[w + 1] = list[i + 1], list[w + 2] = list[i + 2];
      w += 3;
    }
    list.resize(w);
    if (ids) piece.CutFaceIds.resize(w / 3);
  }
}

}  // namespace rubble::fracture
