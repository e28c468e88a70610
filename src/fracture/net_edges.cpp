#include "fracture/net_edges.h"

#include <algorithm>
#include <cstdlib>

namespace rubble::fracture {

namespace {

// The usual outline: every point starts one edge and no edge runs both ways, so nothing cancels
// and the result is the edges themselves. Found in one pass over a table by start point, kept
// between calls (all -1 between them).
bool NothingCancels(const std::vector<Edge>& edges) {
  thread_local std::vector<std::int32_t> next;
  std::int32_t top = -1;
  for (const auto& [a, b] : edges) {
    if (a < 0 || b < 0) return false;
    top = std::max({top, a, b});
  }
  if (next.size() <= static_cast<std::size_t>(top)) next.resize(static_cast<std::size_t>(top) + 1, -1);
  bool simple = true;
  std::size_t set = 0;
  for (; set < edges.size() && simple; ++set) {
    const auto [a, b] = edges[set];
    if (a == b) continue;
    std::int32_t& n = next[static_cast<std::size_t>(a)];
    simple = n < 0;
    if (simple) n = b;
  }
  for (std::size_t k = 0; k < edges.size() && simple; ++k) {
    const auto [a, b] = edges[k];
    simple = a == b || next[static_cast<std::size_t>(b)] != a;
  }
  // Only the edges set above hold entries; a start seen twice kept its first one.
  for (std::size_t k = 0; k < set; ++k) next[static_cast<std::size_t>(edges[k].first)] = -1;
  return simple;
}

}  // namespace

std::vector<EdgeConstraint> NetEdges(const std::vector<Edge>& edges) {
  if (NothingCancels(edges)) {
    std::vector<EdgeConstraint> out;
    out.reserve(edges.size());
    for (const auto& [a, b] : edges) {
      if (a != b) out.emplace_back(a, b);
    }
    return out;
  }
  // (undirected key, 2 * position + direction): sorted, each key's entries come together, its
  // first position first.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed;
  keyed.reserve(edges.size());
  for (std::size_t k = 0; k < edges.size(); ++k) {
    const auto [a, b] = edges[k];
    if (a == b) continue;
    const std::uint64_t lo = static_cast<std::uint32_t>(std::min(a, b)), hi = static_cast<std::uint32_t>(std::max(a, b));
    keyed.emplace_back(lo << 32 | hi, static_cast<std::uint32_t>(2 * k + (a < b ? 0 : 1)));
  }
  std::sort(keyed.begin(), keyed.end());
  struct Net {
    std::uint32_t first;
    std::int32_t lo, hi, count;
  };
  std::vector<Net> nets;
  for (std::size_t i = 0; i < keyed.size();) {
    std::size_t j = i;
    std::int32_t count = 0;
    for (; j < keyed.size() && keyed[j].first == keyed[i].first; ++j) count += (keyed[j].second & 1u) ? -1 : 1;
    if (count != 0) {
      nets.push_back({keyed[i].second >> 1, static_cast<std::int32_t>(keyed[i].first >> 32),
                      static_cast<std::int32_t>(keyed[i].first & 0xFFFFFFFFu), count});
    }
    i = j;
  }
  std::sort(nets.begin(), nets.end(), [](const Net& x, const Net& y) { return x.first < y.first; });
  std::vector<EdgeConstraint> out;
  out.reserve(nets.size());
  for (const Net& n : nets) {
    for (std::int32_t k = 0; k < std::abs(n.count); ++k) {
      out.push_back(n.count > 0 ? EdgeConstraint(n.lo, n.hi) : EdgeConstraint(n.hi, n.lo));
    }
  }
  return out;
}

}  // namespace rubble::fracture
