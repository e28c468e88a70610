/*
 * Divides a mesh into separate meshes by two different notions of connection. The first floods
 * outward from a vertex through its triangles and through links between vertices at the same
 * position, so touching at one point is enough to stay together; the links come from a grid search
 * or from a pairwise one, and both feed the same flood. The second joins triangles across edges
 * that exactly two of them run in opposite directions, so solids that merely touch along an edge
 * come apart. It returns the input whole unless each resulting sheet is closed. Both renumber
 * vertices per part and keep the sub-mesh count of the source.
 */
#include "fracture/mesh_utils.h"

#include <algorithm>

#include "fracture/mesh_invariants.h"
#include "fracture/position_grid.h"
#include "fracture/tolerance.h"

namespace rubble::fracture::MeshUtils {
namespace {

// Flattens the lists by a running sum of their sizes: lists of 2, 0 and 1 entries give offsets 0,
// 2, 2, 3, so vertex 1 has the empty range [2, 2). Each list's own order is kept, so callers must
// hand them over ascending.
CoincidentLinks FromPairLists(std::vector<std::vector<std::int32_t>>& lists) {
  CoincidentLinks links;
  links.offsets.resize(lists.size() + 1, 0);
  for (std::size_t v = 0; v < lists.size(); ++v) {
    links.offsets[v + 1] = links.offsets[v] + static_cast<std::int32_t>(lists[v].size());
  }
  links.targets.reserve(static_cast<std::size_t>(links.offsets.back()));
  for (auto& l : lists) links.targets.insert(links.targets.end(), l.begin(), l.end());
  return links;
}

// Breadth-first search over vertices: a vertex brings in its triangles, and each triangle brings
// in its corners and every vertex linked to them. The links must have been built from this mesh's
// positions, since their offsets are indexed by its vertex numbers.
std::vector<MeshData> Split(const MeshData& mesh, const CoincidentLinks& links) {
  const std::size_t vertexCount = mesh.positions.size();
  const std::size_t subCount = mesh.submeshes.size();

  // Full index list in sub-mesh order, with each triangle's sub-mesh.
  std::vector<std::int32_t> indices;
  std::vector<std::int32_t> triangleSubmesh;
  for (std::size_t s = 0; s < subCount; ++s) {
    const auto& sub = mesh.submeshes[s];
    // An incomplete triple at the end is ignored: 7 indices give 2 triangles.
    for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
      // A triangle with an index out of range is dropped here, because everything below uses the
      // indices unchecked.
      if (sub[i] >= vertexCount || sub[i + 1] >= vertexCount || sub[i + 2] >= vertexCount) continue;
      indices.push_back(static_cast<std::int32_t>(sub[i]));
      indices.push_back(static_cast<std::int32_t>(sub[i + 1]));
      indices.push_back(static_cast<std::int32_t>(sub[i + 2]));
      triangleSubmesh.push_back(static_cast<std::int32_t>(s));
    }
  }
  const std::size_t triangleCount = triangleSubmesh.size();

  // Triangles of each vertex, in triangle order (flat lists).
  std::vector<std::int32_t> triOffsets(vertexCount + 1, 0);
  // Counts go one slot up so that the running sum turns them into start offsets. Triangles (0,1,2)
  // and (2,1,3) give counts 1, 2, 2, 1 and offsets 0, 1, 3, 5, 6; vertex 1 then owns slots 1 and
  // 2, holding triangles 0 and 1.
  for (std::int32_t i : indices) ++triOffsets[static_cast<std::size_t>(i) + 1];
  for (std::size_t v = 0; v < vertexCount; ++v) triOffsets[v + 1] += triOffsets[v];
  std::vector<std::int32_t> vertexTris(indices.size());
  {
    // The write positions advance in a copy, since the search still needs the starts in
    // triOffsets.
    std::vector<std::int32_t> fill(triOffsets.begin(), triOffsets.end() - 1);
    for (std::size_t k = 0; k < indices.size(); ++k) {
      vertexTris[static_cast<std::size_t>(fill[static_cast<std::size_t>(indices[k])]++)] =
          static_cast<std::int32_t>(k / 3);
    }
  }

  std::vector<std::uint8_t> visitedVertex(vertexCount, 0), visitedTriangle(triangleCount, 0);
  // A vertex joins exactly one part, so one map serves all parts.
  std::vector<std::int32_t> newIndex(vertexCount, -1);
  std::vector<std::int32_t> queue;
  std::vector<std::vector<std::uint32_t>> partIndices(subCount);
  std::vector<MeshData> parts;

  for (std::size_t s = 0; s < vertexCount; ++s) {
    if (visitedVertex[s]) continue;
    for (auto& l : partIndices) l.clear();
    MeshData part;
    queue.clear();
    queue.push_back(static_cast<std::int32_t>(s));
    // The queue grows during the loop, so it is walked by index; an iterator or reference into it
    // could dangle after a push.
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const std::size_t v = static_cast<std::size_t>(queue[head]);
      // A vertex can be queued many times, once for each triangle or link that reaches it.
      // Dropping the repeats here keeps it from being copied twice.
      if (visitedVertex[v]) continue;
      visitedVertex[v] = 1;
      newIndex[v] = static_cast<std::int32_t>(part.positions.size());
      part.positions.push_back(mesh.positions[v]);
      part.normals.push_back(v < mesh.normals.size() ? mesh.normals[v] : Vec3{});
      part.uvs.push_back(v < mesh.uvs.size() ? mesh.uvs[v] : Vec2{});
      for (std::int32_t k = triOffsets[v]; k < triOffsets[v + 1]; ++k) {
        const std::size_t t = static_cast<std::size_t>(vertexTris[static_cast<std::size_t>(k)]);
        // A triangle is met again from its other corners, but must be listed once.
        if (visitedTriangle[t]) continue;
        visitedTriangle[t] = 1;
        auto& list = partIndices[static_cast<std::size_t>(triangleSubmesh[t])];
        for (std::size_t c = 0; c < 3; ++c) {
          const std::int32_t w = indices[3 * t + c];
          // Still the source index: this corner may not have its new number yet.
          list.push_back(static_cast<std::uint32_t>(w));
          queue.push_back(w);
          const std::size_t wi = static_cast<std::size_t>(w);
          for (std::int32_t l = links.offsets[wi]; l < links.offsets[wi + 1]; ++l) {
            queue.push_back(links.targets[static_cast<std::size_t>(l)]);
          }
        }
      }
    }
    if (part.positions.empty()) continue;
    // Sub-meshes the part does not use stay as empty entries, so a sub-mesh number means the same
    // in the part as in the source.
    part.submeshes.resize(subCount);
    for (std::size_t k = 0; k < subCount; ++k) {
      auto& out = part.submeshes[k];
      out.reserve(partIndices[k].size());
      // Translation waits until the search has ended. Every listed corner was also queued, so by
      // now each has a number in this part.
      for (std::uint32_t w : partIndices[k]) out.push_back(static_cast<std::uint32_t>(newIndex[w]));
    }
    part.RecalculateBounds();
    parts.push_back(std::move(part));
  }
  return parts;
}

}  // namespace

// Each list comes out ascending without a sort: vertex v first receives its smaller partners, as i
// rises towards v, and then its larger ones, as j rises beyond it.
CoincidentLinks BuildCoincidentLinksLinear(const std::vector<Vec3>& positions) {
  std::vector<std::vector<std::int32_t>> lists(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    for (std::size_t j = i + 1; j < positions.size(); ++j) {
      if (SamePosition(positions[i], positions[j])) {
        lists[i].push_back(static_cast<std::int32_t>(j));
        lists[j].push_back(static_cast<std::int32_t>(i));
      }
    }
  }
  return FromPairLists(lists);
}

CoincidentLinks BuildCoincidentLinks(const std::vector<Vec3>& positions) {
  // All positions go into the grid before the first query, since a vertex must also find partners
  // with higher indices.
  PositionGrid grid(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) grid.Insert(static_cast<std::int32_t>(i), positions[i]);
  CoincidentLinks links;
  links.offsets.resize(positions.size() + 1, 0);
  std::vector<std::int32_t> found;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    found.clear();
    const Vec3 p = positions[i];
    // The pairwise test is symmetric, so the links of i are every other j that passes it.
    grid.ForEachCandidate(p, [&](std::int32_t j) {
      if (static_cast<std::size_t>(j) != i && SamePosition(p, positions[static_cast<std::size_t>(j)])) found.push_back(j);
    });
    // Sorting makes the result independent of the order in which the grid offers candidates, which
    // the match with the pairwise version relies on.
    std::sort(found.begin(), found.end());
    links.targets.insert(links.targets.end(), found.begin(), found.end());
    links.offsets[i + 1] = static_cast<std::int32_t>(links.targets.size());
  }
  return links;
}

// Works in two passes over the sorted edges: the first joins triangles into sheets, the second
// checks that each finished sheet is closed. Edges are compared by welded position ids, so
// triangles with separate vertices at the same place still share an edge.
std::vector<MeshData> SplitAtSharedEdges(const MeshData& mesh) {
  const std::size_t vertexCount = mesh.positions.size();
  const std::vector<std::int32_t> id = WeldExactPositions(mesh.positions);
  // Triangles in sub-mesh order: (sub-mesh, first index).
  std::vector<std::pair<std::size_t, std::size_t>> tris;
  for (std::size_t s = 0; s < mesh.submeshes.size(); ++s) {
    const auto& sub = mesh.submeshes[s];
    for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
      // One bad index gives up the whole split, whereas Split skips just that triangle.
      if (sub[i] >= vertexCount || sub[i + 1] >= vertexCount || sub[i + 2] >= vertexCount) return {mesh};
      tris.emplace_back(s, i);
    }
  }
  auto corner = [&](std::size_t t, std::size_t k) {
    return id[mesh.submeshes[tris[t].first][tris[t].second + k]];
  };
  // Edges as (undirected key, triangle, direction); an edge that exactly two triangles run in
  // opposite directions joins them.
  struct Use {
    std::uint64_t key;
    std::uint32_t triangle;
    bool forward;
    bool operator<(const Use& o) const { return key != o.key ? key < o.key : triangle < o.triangle; }
  };
  std::vector<Use> uses;
  uses.reserve(3 * tris.size());
  for (std::size_t t = 0; t < tris.size(); ++t) {
    for (std::size_t k = 0; k < 3; ++k) {
      const std::int32_t a = corner(t, k), b = corner(t, (k + 1) % 3);
      // An edge whose ends weld to the same id has no opposite partner to match, so counting it
      // would make a closed sheet look open.
      if (a == b) continue;
      const std::uint64_t lo = static_cast<std::uint32_t>(std::min(a, b)), hi = static_cast<std::uint32_t>(std::max(a, b));
      // Both directions get the same key: 7 to 3 and 3 to 7 both store 3 in the high half and 7 in
      // the low half, and differ in forward.
      uses.push_back({lo << 32 | hi, static_cast<std::uint32_t>(t), a < b});
    }
  }
  std::sort(uses.begin(), uses.end());
  std::vector<std::size_t> parent(tris.size());
  for (std::size_t t = 0; t < parent.size(); ++t) parent[t] = t;
  // Finds the representative triangle of a sheet, shortening the path as it climbs so that later
  // lookups are quick.
  auto find = [&](std::size_t t) {
    while (parent[t] != t) t = parent[t] = parent[parent[t]];
    return t;
  };
  bool shared = false;
  for (std::size_t i = 0; i < uses.size();) {
    std::size_t j = i;
    while (j < uses.size() && uses[j].key == uses[i].key) ++j;
    // An edge used once, or twice in the same direction, joins nothing here; if the split goes
    // ahead, the closure check below rejects it. An edge with more than two uses does not say
    // which triangles belong together, so that is left to the other edges.
    if (j - i == 2 && uses[i].forward != uses[i + 1].forward) {
      parent[find(uses[i].triangle)] = find(uses[i + 1].triangle);
    } else if (j - i > 2) {
      shared = true;
    }
    i = j;
  }
  // Without an edge used more than twice, the mesh is returned whole even if it consists of
  // several sheets.
  if (!shared) return {mesh};
  // Every sheet must close by itself: each of its edges used once each way within it.
  std::vector<std::int64_t> balance;
  for (std::size_t i = 0; i < uses.size();) {
    std::size_t j = i;
    while (j < uses.size() && uses[j].key == uses[i].key) ++j;
    // Per sheet, forward minus backward uses of this edge, and the number of uses.
    std::vector<std::pair<std::size_t, std::pair<int, int>>> perSheet;
    for (std::size_t k = i; k < j; ++k) {
      // Sheets are final only after the first pass has made all its joins, so this count cannot be
      // merged into that loop.
      const std::size_t sheet = find(uses[k].triangle);
      auto it = std::find_if(perSheet.begin(), perSheet.end(), [&](const auto& e) { return e.first == sheet; });
      if (it == perSheet.end()) {
        perSheet.push_back({sheet, {0, 0}});
        it = perSheet.end() - 1;
      }
      it->second.first += uses[k].forward ? 1 : -1;
      ++it->second.second;
    }
    for (const auto& [sheet, counts] : perSheet) {
      // Two cubes touching along an edge use it four times, twice per cube in opposite directions:
      // each sheet has net 0 and 2 uses, and passes. Since some edge has more than two uses,
      // passing everywhere means there are at least two sheets.
      if (counts.first != 0 || counts.second != 2) return {mesh};
    }
    i = j;
  }
  // One mesh per sheet, in the order of each sheet's first triangle.
  std::vector<std::size_t> sheetOf(tris.size()), order;
  std::vector<std::int32_t> slot(tris.size(), -1);
  for (std::size_t t = 0; t < tris.size(); ++t) {
    const std::size_t r = find(t);
    // slot is indexed by a sheet's representative triangle and holds its part number, given out
    // when the sheet is first met.
    if (slot[r] < 0) slot[r] = static_cast<std::int32_t>(order.size()), order.push_back(r);
    sheetOf[t] = static_cast<std::size_t>(slot[r]);
  }
  std::vector<MeshData> parts(order.size());
  std::vector<std::int32_t> newIndex(vertexCount, -1);
  for (std::size_t p = 0; p < parts.size(); ++p) {
    MeshData& part = parts[p];
    part.name = mesh.name;
    part.submeshes.resize(mesh.submeshes.size());
    // Cleared for each part, because touching sheets may use the same source vertex and each then
    // needs its own copy. Vertices that no triangle uses are left out.
    std::fill(newIndex.begin(), newIndex.end(), -1);
    for (std::size_t t = 0; t < tris.size(); ++t) {
      if (sheetOf[t] != p) continue;
      const auto& sub = mesh.submeshes[tris[t].first];
      for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t v = sub[tris[t].second + k];
        if (newIndex[v] < 0) {
          newIndex[v] = static_cast<std::int32_t>(part.positions.size());
          part.positions.push_back(mesh.positions[v]);
          part.normals.push_back(v < mesh.normals.size() ? mesh.normals[v] : Vec3{});
          part.uvs.push_back(v < mesh.uvs.size() ? mesh.uvs[v] : Vec2{});
        }
        part.submeshes[tris[t].first].push_back(static_cast<std::uint32_t>(newIndex[v]));
      }
    }
    part.RecalculateBounds();
  }
  return parts;
}

std::vector<MeshData> FindDisconnectedMeshes(const MeshData& mesh) {
  return Split(mesh, BuildCoincidentLinks(mesh.positions));
}

// Shares Split with the fast version, so the two can differ only through their links.
std::vector<MeshData> FindDisconnectedMeshesLinear(const MeshData& mesh) {
  return Split(mesh, BuildCoincidentLinksLinear(mesh.positions));
}

}  // namespace rubble::fracture::MeshUtils
