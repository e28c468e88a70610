/*
 * Decides which building pieces have lost their support. The constructor compares every pair of
 * boxes once, storing who stands on whom and who touches whom sideways, and sorts the nodes into
 * floors. Unheld then reads those links without changing them: it walks the floors upward, spreads
 * support sideways within each one, and reports standing pieces that were not reached. The links
 * ignore which pieces are gone, so one graph serves every later query.
 */
#include "game/destruction/support_graph.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace rubble {
namespace {

// Faces closer than this share a plane; footprints must overlap by more than this to count.
float Tolerance(const Bounds& a, const Bounds& b) {
  const Vec3 s = Vec3::Min(a.Size(), b.Size());
  // Scales with the smallest edge of either box: sizes 2x1x2 and 1x3x2 give 0.001. The inner
  // minimum keeps it above zero for a flat box.
  return 1e-3f * std::max(1e-3f, std::min({s.x, s.y, s.z}));
}

// Negative when there is a gap: 0..2 and 1.5..4 give 0.5, 0..1 and 3..4 give -2.
float Overlap(float a0, float a1, float b0, float b1) { return std::min(a1, b1) - std::max(a0, b0); }

bool StandsOn(const Bounds& upper, const Bounds& lower) {
  const float eps = Tolerance(upper, lower);
  if (std::fabs(lower.Max().y - upper.Min().y) > eps) return false;
  return Overlap(upper.Min().x, upper.Max().x, lower.Min().x, lower.Max().x) > eps &&
         Overlap(upper.Min().z, upper.Max().z, lower.Min().z, lower.Max().z) > eps;
}

bool SideBySide(const Bounds& a, const Bounds& b) {
  const float eps = Tolerance(a, b);
  if (std::fabs(a.Min().y - b.Min().y) > eps) return false;  // another floor
  const Vec3 a0 = a.Min(), a1 = a.Max(), b0 = b.Min(), b1 = b.Max();
  const bool touchX = std::fabs(a1.x - b0.x) <= eps || std::fabs(b1.x - a0.x) <= eps;
  const bool touchZ = std::fabs(a1.z - b0.z) <= eps || std::fabs(b1.z - a0.z) <= eps;
  const float ox = Overlap(a0.x, a1.x, b0.x, b1.x), oz = Overlap(a0.z, a1.z, b0.z, b1.z);
  // Touching on one axis needs real overlap on the other, so boxes that meet only at a vertical
  // edge are not neighbours.
  return (touchX && oz > eps) || (touchZ && ox > eps);
}

}  // namespace

SupportGraph::SupportGraph(std::vector<SupportNode> nodesIn, float groundY, int overhang)
    : nodes(std::move(nodesIn)), maxOverhang(std::max(0, overhang)) {
  const std::size_t n = nodes.size();
  below.assign(n, {});
  beside.assign(n, {});
  grounded.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const Bounds& a = nodes[i].box;
    pieceCount = std::max(pieceCount, nodes[i].piece + 1);
    grounded[i] = nodes[i].piece >= 0 && a.Min().y <= groundY + Tolerance(a, a) ? 1 : 0;
    for (std::size_t j = 0; j < n; ++j) {
      if (i == j) continue;
      const Bounds& b = nodes[j].box;
      if (StandsOn(a, b)) below[i].push_back(static_cast<int>(j));
      else if (SideBySide(a, b)) beside[i].push_back(static_cast<int>(j));
    }
  }
  floorOrder.resize(n);
  std::iota(floorOrder.begin(), floorOrder.end(), 0);
  std::stable_sort(floorOrder.begin(), floorOrder.end(),
                   [&](int a, int b) { return nodes[static_cast<std::size_t>(a)].box.Min().y < nodes[static_cast<std::size_t>(b)].box.Min().y; });
  for (std::size_t k = 0; k < n; ++k) {
    const Bounds& here = nodes[static_cast<std::size_t>(floorOrder[k])].box;
    // Compares with the previous node in height order. Bottoms 0, 0, 3, 3, 6 give starts 0, 2, 4
    // and the closing 5 added below.
    if (k == 0 || std::fabs(here.Min().y - nodes[static_cast<std::size_t>(floorOrder[k - 1])].box.Min().y) >
                      Tolerance(here, here))
      floorStart.push_back(static_cast<int>(k));
  }
  floorStart.push_back(static_cast<int>(n));
}

std::vector<int> SupportGraph::Unheld(const std::vector<std::uint8_t>& standing) const {
  const std::size_t n = nodes.size();
  auto present = [&](std::size_t i) {
    const int p = nodes[i].piece;
    return p < 0 || (static_cast<std::size_t>(p) < standing.size() && standing[static_cast<std::size_t>(p)] != 0);
  };
  // Steps from the nearest node of the floor held from below; -1: not held.
  std::vector<int> reach(n, -1);
  std::vector<int> queue;
  queue.reserve(n);
  // Floors bottom up: a floor's nodes are held from below only by floors under it.
  for (std::size_t f = 0; f + 1 < floorStart.size(); ++f) {
    queue.clear();
    for (int k = floorStart[f]; k < floorStart[f + 1]; ++k) {
      const auto i = static_cast<std::size_t>(floorOrder[static_cast<std::size_t>(k)]);
      if (!present(i)) continue;
      bool held = grounded[i] != 0;
      // An absent node keeps reach -1 and so carries nothing. A node hanging sideways counts as
      // held too, and what stands on it starts again at 0.
      for (int j : below[i]) held = held || reach[static_cast<std::size_t>(j)] >= 0;
      if (held) {
        reach[i] = 0;
        queue.push_back(static_cast<int>(i));
      }
    }
    // Breadth first from all nodes at 0, so the first visit gives the fewest steps. With
    // maxOverhang 2, a row held only at one end gets 0, 1, 2, and its fourth node stays at -1.
    for (std::size_t q = 0; q < queue.size(); ++q) {
      const auto i = static_cast<std::size_t>(queue[q]);
      if (reach[i] >= maxOverhang) continue;
      for (int j : beside[i]) {
        const auto js = static_cast<std::size_t>(j);
        if (reach[js] >= 0 || !present(js)) continue;
        reach[js] = reach[i] + 1;
        queue.push_back(j);
      }
    }
  }
  std::vector<int> out;
  for (std::size_t i = 0; i < n; ++i)
    if (nodes[i].piece >= 0 && present(i) && reach[i] < 0) out.push_back(nodes[i].piece);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace rubble
