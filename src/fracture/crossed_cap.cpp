#include "fracture/crossed_cap.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "fracture/constrained_triangulator.h"
#include "fracture/net_edges.h"
#include "fracture/robust_cap.h"

namespace rubble::fracture {
namespace {

// A small map from vertex or point index to index: sorted pairs, looked up by bisection.
class IndexPairs {
 public:
  void Add(std::int32_t key, std::int32_t value) { items_.emplace_back(key, value); }
  /// Sorts; false when a key came twice.
  bool Seal() {
    std::sort(items_.begin(), items_.end());
    for (std::size_t i = 1; i < items_.size(); ++i) {
      if (items_[i].first == items_[i - 1].first) return false;
    }
    return true;
  }
  /// The value under key, or -1.
  std::int32_t Find(std::int32_t key) const {
    const auto it = std::lower_bound(items_.begin(), items_.end(), std::pair<std::int32_t, std::int32_t>(key, INT32_MIN));
    return it != items_.end() && it->first == key ? it->second : -1;
  }

 private:
  std::vector<std::pair<std::int32_t, std::int32_t>> items_;
};

}  // namespace

void TriangulateCapStrips(const FragmentData& piece, const std::vector<std::int32_t>& crossedCaps, std::int32_t capCount,
                          const InsidePoints& inside, std::vector<CapStrip>& strips) {
  const std::vector<std::int32_t>& list = piece.Triangles[static_cast<std::size_t>(SlicedMeshSubmesh::CutFace)];
  // Per crossed cap (caps are numbered below CutFaceCount), the piece's split triangles at a
  // point inside it: the strip along the new plane. The points inside lie on one straight line
  // on the strip's boundary, so the strip without them covers the same area, and triangulated
  // anew it replaces just those triangles.
  std::vector<std::vector<std::size_t>> trianglesOf(crossedCaps.size());
  std::vector<std::int32_t> slotOf(static_cast<std::size_t>(std::max(capCount, 0)) + 1, -1);
  for (std::size_t c = 0; c < crossedCaps.size(); ++c) {
    if (static_cast<std::size_t>(crossedCaps[c]) < slotOf.size()) slotOf[static_cast<std::size_t>(crossedCaps[c])] = static_cast<std::int32_t>(c);
  }
  for (std::size_t t = 0; t < piece.CutFaceIds.size(); ++t) {
    const std::int32_t f = piece.CutFaceIds[t];
    if (f < 0 || static_cast<std::size_t>(f) >= slotOf.size() || slotOf[static_cast<std::size_t>(f)] < 0) continue;
    // Only the split triangles at a point inside the cap change; the rest of the cap stays.
    if (inside(list[3 * t]) < 0 && inside(list[3 * t + 1]) < 0 && inside(list[3 * t + 2]) < 0) continue;
    trianglesOf[static_cast<std::size_t>(slotOf[static_cast<std::size_t>(f)])].push_back(3 * t);
  }
  for (std::size_t c = 0; c < crossedCaps.size(); ++c) {
    const std::vector<std::size_t>& tris = trianglesOf[c];
    if (tris.empty()) continue;
    // The part's boundary: its edges not also run the other way by another of its triangles.
    std::vector<Edge> edges;
    edges.reserve(3 * tris.size());
    double ax = 0, ay = 0, az = 0;
    for (const std::size_t i : tris) {
      for (std::size_t k = 0; k < 3; ++k) edges.emplace_back(list[i + k], list[i + (k + 1) % 3]);
      const Vec3 p = piece.Vertices[static_cast<std::size_t>(list[i])].position;
      const Vec3 n = Vec3::Cross(piece.Vertices[static_cast<std::size_t>(list[i + 1])].position - p,
                                 piece.Vertices[static_cast<std::size_t>(list[i + 2])].position - p);
      ax += n.x, ay += n.y, az += n.z;
    }
    const std::vector<EdgeConstraint> boundary = NetEdges(edges);
    IndexPairs next;
    bool any = false;
    for (const EdgeConstraint& e : boundary) {
      next.Add(e.v1, e.v2);
      any = any || inside(e.v1) >= 0;
    }
    if (!any || !next.Seal()) continue;  // nothing to leave out, or the boundary touches itself
    // The boundary with the points inside the cap left out: the straight runs they split.
    std::vector<Edge> runs;
    std::vector<std::int32_t> skipped;
    bool simple = true;
    for (const EdgeConstraint& e : boundary) {
      if (inside(e.v1) >= 0) continue;
      std::int32_t w = e.v2;
      for (std::size_t guard = 0; simple && inside(w) >= 0; ++guard) {
        skipped.push_back(inside(w));
        w = next.Find(w);
        simple = w >= 0 && guard < boundary.size();
      }
      runs.emplace_back(e.v1, w);
    }
    if (!simple) continue;
    std::vector<std::int32_t> corners;
    corners.reserve(2 * runs.size());
    for (const auto& [u, w] : runs) corners.push_back(u), corners.push_back(w);
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    if (corners.size() < 3) continue;
    auto cornerOf = [&](std::int32_t v) {
      return static_cast<std::int32_t>(std::lower_bound(corners.begin(), corners.end(), v) - corners.begin());
    };
    std::vector<EdgeConstraint> outline;
    outline.reserve(runs.size());
    for (const auto& [u, w] : runs) outline.emplace_back(cornerOf(u), cornerOf(w));
    const Vec3 normal(static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(az));
    if (!(normal.SqrLength() > 0)) continue;
    std::vector<MeshVertex> points;
    std::vector<Vec3> positions;
    points.reserve(corners.size());
    positions.reserve(corners.size());
    for (const std::int32_t v : corners) {
      positions.push_back(piece.Vertices[static_cast<std::size_t>(v)].position);
      points.emplace_back(positions.back());
    }
    ConstrainedTriangulator triangulator(points, outline, normal);
    std::vector<std::int32_t> fresh = triangulator.Triangulate();
    if (triangulator.gaveUp || !CapClosesOutline(positions, outline, fresh, normal)) continue;
    for (std::int32_t& v : fresh) v = corners[static_cast<std::size_t>(v)];
    strips.push_back({crossedCaps[c], tris, std::move(fresh), std::move(skipped)});
  }
}

bool LeaveOutOfOutline(const std::vector<std::int32_t>& leftOut, const std::vector<std::int32_t>& weld,
                     std::size_t uniqueCount, std::vector<EdgeConstraint>& outline) {
  // A welded point goes only when every cut point welded into it goes.
  std::vector<std::uint8_t> out(uniqueCount, 0), kept(uniqueCount, 0);
  for (const std::int32_t p : leftOut) out[static_cast<std::size_t>(weld[static_cast<std::size_t>(p)])] = 1;
  std::vector<std::uint8_t> leaving(weld.size(), 0);
  for (const std::int32_t p : leftOut) leaving[static_cast<std::size_t>(p)] = 1;
  for (std::size_t i = 0; i < weld.size(); ++i) {
    if (!leaving[i]) kept[static_cast<std::size_t>(weld[i])] = 1;
  }
  for (std::size_t u = 0; u < uniqueCount; ++u) {
    if (out[u] && kept[u]) return false;
  }
  IndexPairs next;
  std::size_t through = 0;
  for (const EdgeConstraint& e : outline) {
    const std::size_t v = static_cast<std::size_t>(e.v1);
    if (!out[v] || kept[v]) continue;
    next.Add(e.v1, e.v2);
    ++through;
  }
  if (!next.Seal()) return false;
  // Every point left out lies on the outline once, between two edges.
  std::size_t expected = 0;
  for (std::size_t u = 0; u < uniqueCount; ++u) expected += out[u] && !kept[u];
  if (through != expected) return false;
  std::vector<EdgeConstraint> shorter;
  shorter.reserve(outline.size());
  for (const EdgeConstraint& e : outline) {
    const std::size_t v = static_cast<std::size_t>(e.v1);
    if (out[v] && !kept[v]) continue;
    std::int32_t w = e.v2;
    for (std::size_t guard = 0; out[static_cast<std::size_t>(w)] && !kept[static_cast<std::size_t>(w)]; ++guard) {
      w = next.Find(w);
      if (w < 0 || guard > outline.size()) return false;
    }
    shorter.emplace_back(e.v1, w);
  }
  outline = std::move(shorter);
  return true;
}

}  // namespace rubble::fracture
