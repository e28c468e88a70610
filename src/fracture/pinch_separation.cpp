#include "fracture/pinch_separation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "fracture/mesh_invariants.h"

namespace rubble::fracture::MeshUtils {
namespace {

struct Corner {
  std::size_t sub, first;  ///< the triangle: its sub-mesh and first index there
  std::int32_t id[3];      ///< welded position ids of its corners
};

struct EdgeUse {
  std::uint64_t key;
  std::uint32_t triangle;
  std::uint8_t edge;  ///< k: the edge from corner k to corner k + 1
  bool forward;       ///< runs from the lower id to the higher
  bool operator<(const EdgeUse& o) const { return key != o.key ? key < o.key : triangle < o.triangle; }
};

Vec3 Normalized(Vec3 v) {
  const float l = std::sqrt(Vec3::Dot(v, v));
  return l > 0 ? v * (1.0f / l) : Vec3{};
}

std::size_t Find(std::vector<std::size_t>& parent, std::size_t x) {
  while (parent[x] != x) x = parent[x] = parent[parent[x]];
  return x;
}

bool PositionLess(Vec3 a, Vec3 b) {
  if (a.x != b.x) return a.x < b.x;
  if (a.y != b.y) return a.y < b.y;
  return a.z < b.z;
}

// Directions closer than this (radians) to another triangle's count as lying on it.
constexpr double kCoincidentAngle = 1e-5;

// Per triangle: whether it belongs to a flat sheet, one of several sheets (triangles joined
// across their paired edges) that encloses no volume: thinner on average than `thickness`. A
// weld of points closer than the weld distance folds the tip of a thin wedge that a cut grazes
// into such a sheet, glued to the rest along an edge; it bounds nothing and goes. The sheets are
// dropped only when another one stays.
template <typename Position>
std::vector<std::uint8_t> FlatSheets(const std::vector<Corner>& tris, const std::vector<std::int32_t>& across,
                                     const Position& position, float thickness) {
  std::vector<std::size_t> sheet(tris.size());
  for (std::size_t t = 0; t < tris.size(); ++t) sheet[t] = t;
  for (std::size_t t = 0; t < tris.size(); ++t) {
    for (std::size_t k = 0; k < 3; ++k) {
      const std::int32_t s = across[3 * t + k];
      if (s >= 0) sheet[Find(sheet, t)] = Find(sheet, static_cast<std::size_t>(s));
    }
  }
  // Volume (six times, about the first corner's position) and area (twice) per sheet.
  std::vector<double> volume(tris.size(), 0), area(tris.size(), 0);
  const Vec3 ref = tris.empty() ? Vec3{} : position(tris[0].id[0]);
  for (std::size_t t = 0; t < tris.size(); ++t) {
    const Vec3 a = position(tris[t].id[0]) - ref, b = position(tris[t].id[1]) - ref, c = position(tris[t].id[2]) - ref;
    const double ax = a.x, ay = a.y, az = a.z, bx = b.x, by = b.y, bz = b.z, cx = c.x, cy = c.y, cz = c.z;
    const double nx = (by - ay) * (cz - az) - (bz - az) * (cy - ay), ny = (bz - az) * (cx - ax) - (bx - ax) * (cz - az),
                 nz = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    const std::size_t r = Find(sheet, t);
    volume[r] += ax * (by * cz - bz * cy) + ay * (bz * cx - bx * cz) + az * (bx * cy - by * cx);
    area[r] += std::sqrt(nx * nx + ny * ny + nz * nz);
  }
  // Mean thickness of a sheet: its volume over half its area (a slab's two faces).
  std::vector<std::uint8_t> flat(tris.size(), 0);
  bool solid = false;
  for (std::size_t t = 0; t < tris.size(); ++t) {
    if (sheet[t] != t) continue;
    flat[t] = std::fabs(volume[t] / 6) < 0.5 * area[t] / 2 * thickness;
    solid = solid || !flat[t];
  }
  if (!solid) return std::vector<std::uint8_t>(tris.size(), 0);
  for (std::size_t t = 0; t < tris.size(); ++t) flat[t] = flat[Find(sheet, t)];
  return flat;
}

}  // namespace

bool OverusedEdgeAt(const MeshData& mesh, const std::vector<Vec3>& positions) {
  // Not-a-number coordinates equal nothing; they would also break the ordering.
  auto number = [](Vec3 p) { return !std::isnan(p.x) && !std::isnan(p.y) && !std::isnan(p.z); };
  std::vector<Vec3> at;
  for (const Vec3 p : positions) {
    if (number(p)) at.push_back(p);
  }
  if (at.empty()) return false;
  std::sort(at.begin(), at.end(), PositionLess);
  // -0 and +0 compare equal, so positions found by the ordering are the exactly equal ones.
  auto candidate = [&](Vec3 p) {
    const auto it = std::lower_bound(at.begin(), at.end(), p, PositionLess);
    return it != at.end() && it->ExactlyEquals(p);
  };
  const std::size_t n = mesh.positions.size();
  std::vector<std::uint8_t> atCandidate(n);
  for (std::size_t v = 0; v < n; ++v) atCandidate[v] = candidate(mesh.positions[v]);
  // Edges at a candidate, as their two end positions in a fixed order, one entry per use.
  std::vector<std::pair<Vec3, Vec3>> edges;
  for (const auto& sub : mesh.submeshes) {
    for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
      if (sub[i] >= n || sub[i + 1] >= n || sub[i + 2] >= n) continue;
      if (!atCandidate[sub[i]] && !atCandidate[sub[i + 1]] && !atCandidate[sub[i + 2]]) continue;
      for (std::size_t k = 0; k < 3; ++k) {
        const std::uint32_t u = sub[i + k], w = sub[i + (k + 1) % 3];
        Vec3 a = mesh.positions[u], b = mesh.positions[w];
        if ((!atCandidate[u] && !atCandidate[w]) || !number(a) || !number(b) || a.ExactlyEquals(b)) continue;
        if (PositionLess(b, a)) std::swap(a, b);
        edges.emplace_back(a, b);
      }
    }
  }
  auto less = [](const std::pair<Vec3, Vec3>& x, const std::pair<Vec3, Vec3>& y) {
    return PositionLess(x.first, y.first) || (!PositionLess(y.first, x.first) && PositionLess(x.second, y.second));
  };
  std::sort(edges.begin(), edges.end(), less);
  for (std::size_t i = 0; i + 2 < edges.size(); ++i) {
    if (!less(edges[i], edges[i + 2])) return true;  // three uses of one edge
  }
  return false;
}

bool SeparatePinches(MeshData& mesh) {
  const std::size_t vertexCount = mesh.positions.size();
  const std::vector<std::int32_t> id = WeldExactPositions(mesh.positions);
  std::vector<Corner> tris;
  for (std::size_t s = 0; s < mesh.submeshes.size(); ++s) {
    const auto& sub = mesh.submeshes[s];
    for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
      if (sub[i] >= vertexCount || sub[i + 1] >= vertexCount || sub[i + 2] >= vertexCount) return false;
      const Corner c{s, i, {id[sub[i]], id[sub[i + 1]], id[sub[i + 2]]}};
      if (c.id[0] == c.id[1] || c.id[1] == c.id[2] || c.id[2] == c.id[0]) continue;  // covers nothing
      tris.push_back(c);
    }
  }
  auto position = [&](std::int32_t welded) { return mesh.positions[static_cast<std::size_t>(welded)]; };
  auto normal = [&](const Corner& c) {
    const Vec3 a = position(c.id[0]);
    return Vec3::Cross(position(c.id[1]) - a, position(c.id[2]) - a);
  };
  std::vector<EdgeUse> uses;
  uses.reserve(3 * tris.size());
  for (std::size_t t = 0; t < tris.size(); ++t) {
    for (std::uint8_t k = 0; k < 3; ++k) {
      const std::int32_t a = tris[t].id[k], b = tris[t].id[(k + 1) % 3];
      const std::uint64_t lo = static_cast<std::uint32_t>(std::min(a, b)), hi = static_cast<std::uint32_t>(std::max(a, b));
      uses.push_back({lo << 32 | hi, static_cast<std::uint32_t>(t), k, a < b});
    }
  }
  std::sort(uses.begin(), uses.end());
  // Per triangle edge, the triangle that closes the solid with it across that edge. At an edge of
  // more than two triangles it is the first one met turning from the triangle into the solid.
  std::vector<std::int32_t> across(3 * tris.size(), -1);
  bool pinched = false;
  for (std::size_t i = 0; i < uses.size();) {
    std::size_t j = i;
    while (j < uses.size() && uses[j].key == uses[i].key) ++j;
    if (j - i == 2 && uses[i].forward != uses[i + 1].forward) {
      across[3 * uses[i].triangle + uses[i].edge] = static_cast<std::int32_t>(uses[i + 1].triangle);
      across[3 * uses[i + 1].triangle + uses[i + 1].edge] = static_cast<std::int32_t>(uses[i].triangle);
    } else if (j - i > 2) {
      pinched = true;
      const Vec3 pa = position(static_cast<std::int32_t>(uses[i].key >> 32));
      const Vec3 u = Normalized(position(static_cast<std::int32_t>(uses[i].key & 0xFFFFFFFFu)) - pa);
      // Each triangle's direction away from the edge, perpendicular to it.
      auto away = [&](const EdgeUse& e) {
        const Vec3 d = position(tris[e.triangle].id[(e.edge + 2) % 3]) - pa;
        return Normalized(d - u * Vec3::Dot(d, u));
      };
      // A triangle lying on another one wound the other way (rounding apart) is met either first
      // or last. Last first: a face lying on a face of a touching solid. Then first: a flat flap
      // (two layers over one area, no volume between), which a weld of points closer than the
      // weld distance leaves where a cut grazes a thin wedge, or which two caps leave with a sliver
      // each over the same corners; such twins pair with each other before the rest pair.
      std::vector<std::int32_t> best(j - i, -1);
      auto third = [&](std::size_t x) { return tris[uses[x].triangle].id[(uses[x].edge + 2) % 3]; };
      auto pairs = [&](bool flapsFirst) {
        std::fill(best.begin(), best.end(), -1);
        if (flapsFirst) {
          for (std::size_t x = i; x < j; ++x) {
            for (std::size_t y = x + 1; y < j && best[x - i] < 0; ++y) {
              if (best[y - i] >= 0 || uses[y].forward == uses[x].forward || third(x) != third(y)) continue;
              best[x - i] = static_cast<std::int32_t>(y), best[y - i] = static_cast<std::int32_t>(x);
            }
          }
        }
        const std::vector<std::int32_t> twin = best;
        for (std::size_t x = i; x < j; ++x) {
          if (twin[x - i] >= 0) continue;
          const Vec3 w = away(uses[x]), inward = Normalized(normal(tris[uses[x].triangle])) * -1.0f;
          double bestAngle = 10;
          for (std::size_t y = i; y < j; ++y) {
            if (uses[y].forward == uses[x].forward || twin[y - i] >= 0) continue;
            const Vec3 v = away(uses[y]);
            double angle = std::atan2(static_cast<double>(Vec3::Dot(v, inward)), static_cast<double>(Vec3::Dot(v, w)));
            if (angle <= 0) angle += 2 * std::numbers::pi;
            if (flapsFirst && angle > 2 * std::numbers::pi - kCoincidentAngle) angle = 0;
            if (angle < bestAngle) bestAngle = angle, best[x - i] = static_cast<std::int32_t>(y);
          }
        }
        for (std::size_t x = i; x < j; ++x) {
          const std::int32_t y = best[x - i];
          if (y < 0 || best[static_cast<std::size_t>(y) - i] != static_cast<std::int32_t>(x)) return false;
        }
        return true;
      };
      if (!pairs(false) && !pairs(true)) return false;  // no clean pairing
      for (std::size_t x = i; x < j; ++x) {
        const std::int32_t y = best[x - i];
        across[3 * uses[x].triangle + uses[x].edge] = static_cast<std::int32_t>(uses[static_cast<std::size_t>(y)].triangle);
      }
    }
    i = j;
  }
  if (!pinched) return false;
  float magnitude = 0;
  for (const Vec3 p : mesh.positions) magnitude = std::max({magnitude, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  // A little more than the weld distance, or a few float steps far from the origin.
  const float step = std::max(2e-5f, 32 * 1.1920929e-7f * magnitude);
  const std::vector<std::uint8_t> flat = FlatSheets(tris, across, position, step);
  // Fans: the corners at one position joined across the edges at that position.
  std::vector<std::size_t> parent(3 * tris.size());
  for (std::size_t k = 0; k < parent.size(); ++k) parent[k] = k;
  for (std::size_t t = 0; t < tris.size(); ++t) {
    for (std::size_t k = 0; k < 3; ++k) {
      const std::int32_t s = across[3 * t + k];
      if (s < 0) continue;
      const Corner& other = tris[static_cast<std::size_t>(s)];
      // The edge's two ends are corners k and k + 1 of t; join each with the same position in s.
      for (const std::size_t end : {k, (k + 1) % 3}) {
        for (std::size_t m = 0; m < 3; ++m) {
          if (other.id[m] == tris[t].id[end]) parent[Find(parent, 3 * t + end)] = Find(parent, 3 * static_cast<std::size_t>(s) + m);
        }
      }
    }
  }
  // Fans per position, in the order of their first corner.
  std::vector<std::pair<std::int32_t, std::size_t>> fanOf;  // (position id, fan root) per corner
  fanOf.reserve(parent.size());
  // Corners of flat sheets belong to no fan: the sheets go.
  constexpr std::pair<std::int32_t, std::size_t> kNoFan{-1, 0};
  for (std::size_t c = 0; c < parent.size(); ++c) {
    fanOf.push_back(flat[c / 3] ? kNoFan : std::pair<std::int32_t, std::size_t>(tris[c / 3].id[c % 3], Find(parent, c)));
  }
  std::vector<std::pair<std::int32_t, std::size_t>> fans = fanOf;
  std::sort(fans.begin(), fans.end());
  fans.erase(std::unique(fans.begin(), fans.end()), fans.end());
  if (!fans.empty() && fans.front() == kNoFan) fans.erase(fans.begin());
  MeshData out = mesh;
  std::vector<std::uint8_t> claimed(vertexCount, 0);
  bool changed = false;
  for (std::size_t f = 0; f < fans.size();) {
    std::size_t g = f;
    while (g < fans.size() && fans[g].first == fans[f].first) ++g;
    if (g - f > 1) {
      for (std::size_t h = f; h < g; ++h) {
        // Into the solid the fan bounds: against the sum of its outward area vectors.
        Vec3 sum;
        for (std::size_t c = 0; c < fanOf.size(); ++c) {
          if (fanOf[c] == fans[h]) sum = sum + normal(tris[c / 3]);
        }
        const Vec3 d = Normalized(sum) * -1.0f;
        if (!(Vec3::Dot(d, d) > 0)) return false;
        const Vec3 moved = position(fans[h].first) + d * step;
        // Every corner of the fan gets a vertex at the moved position: its own one where no
        // other fan took it first, else a copy.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> copies;
        for (std::size_t c = 0; c < fanOf.size(); ++c) {
          if (fanOf[c] != fans[h]) continue;
          const Corner& t = tris[c / 3];
          std::uint32_t& index = out.submeshes[t.sub][t.first + c % 3];
          const std::uint32_t original = mesh.submeshes[t.sub][t.first + c % 3];
          const auto it = std::find_if(copies.begin(), copies.end(), [&](const auto& e) { return e.first == original; });
          if (it != copies.end()) {
            index = it->second;
          } else if (!claimed[original]) {
            claimed[original] = 1;
            out.positions[original] = moved;
            copies.emplace_back(original, original);
          } else {
            const std::uint32_t copy = static_cast<std::uint32_t>(out.positions.size());
            out.positions.push_back(moved);
            if (original < mesh.normals.size()) out.normals.push_back(mesh.normals[original]);
            if (original < mesh.uvs.size()) out.uvs.push_back(mesh.uvs[original]);
            if (original < mesh.tangents.size()) out.tangents.push_back(mesh.tangents[original]);
            copies.emplace_back(original, copy);
            index = copy;
          }
        }
      }
      changed = true;
    }
    f = g;
  }
  if (std::find(flat.begin(), flat.end(), 1) != flat.end()) {
    // Collapse the flat sheets' triangles onto a corner, then leave out every triangle so marked.
    for (std::size_t t = 0; t < tris.size(); ++t) {
      if (!flat[t]) continue;
      auto& sub = out.submeshes[tris[t].sub];
      sub[tris[t].first + 1] = sub[tris[t].first + 2] = sub[tris[t].first];
    }
    for (auto& sub : out.submeshes) {
      std::size_t kept = 0;
      for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
        if (sub[i] == sub[i + 1] && sub[i + 1] == sub[i + 2]) continue;
        for (std::size_t k = 0; k < 3; ++k) sub[kept + k] = sub[i + k];
        kept += 3;
      }
      sub.resize(kept);
    }
    changed = true;
  }
  if (!changed || !CheckClosed(out, PositionWeld::Exact).Closed() || !CheckClosed(out).Closed()) return false;
  out.RecalculateBounds();
  mesh = std::move(out);
  return true;
}

}  // namespace rubble::fracture::MeshUtils
