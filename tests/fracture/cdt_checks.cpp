/*
 * Checks a triangulation from its edges alone: each triangle contributes three directed edges, and
 * sorting brings the copies of an undirected edge together. One pass over these runs then tells
 * interior edges, tested for the Delaunay condition, from boundary edges, which are looked up in
 * the equally sorted outline. Index, orientation and count checks come first, since the later
 * steps rely on valid clockwise triangles, and the first fault found ends the check.
 */
#include "fracture/cdt_checks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fracture/exact_predicates.h"

namespace rubble::fracture::testing {
namespace {

// Ordering ignores opposite and triangle, so lookups can pass dummies for them. Edges 7 to 3 and 3
// to 7 both get lo 3 and hi 7 and sort side by side, the one from 3 first.
struct DirectedEdge {
  std::int32_t lo, hi;  // the end points, lower index first
  std::int32_t from;    // the end point the edge starts at
  std::int32_t opposite;
  std::size_t triangle;
  bool operator<(const DirectedEdge& o) const {
    return lo != o.lo ? lo < o.lo : (hi != o.hi ? hi < o.hi : from < o.from);
  }
};

DirectedEdge Edge(std::int32_t u, std::int32_t v, std::int32_t opposite, std::size_t triangle) {
  return {std::min(u, v), std::max(u, v), u, opposite, triangle};
}

std::string Name(std::int32_t u, std::int32_t v) { return std::to_string(u) + "-" + std::to_string(v); }

}  // namespace

std::string CheckConstrainedDelaunay(std::span<const Vec2> coords, std::span<const std::int32_t> triangles,
                                     const CdtExpectations& expected) {
  const std::int32_t n = static_cast<std::int32_t>(coords.size());
  if (triangles.size() % 3 != 0) return "index count not a multiple of 3";
  const std::size_t count = triangles.size() / 3;
  if (expected.triangles != 0 && count != expected.triangles) {
    return std::to_string(count) + " triangles, expected " + std::to_string(expected.triangles);
  }
  auto at = [&](std::int32_t i) { return coords[static_cast<std::size_t>(i)]; };
  std::vector<DirectedEdge> edges;
  edges.reserve(triangles.size());
  double area = 0;
  for (std::size_t t = 0; t < count; ++t) {
    const std::int32_t a = triangles[3 * t], b = triangles[3 * t + 1], c = triangles[3 * t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) return "triangle " + std::to_string(t) + ": index";
    // Zero is refused too, so a triangle with collinear or repeated corners fails here.
    if (ExactPredicates::Orient(at(a), at(b), at(c)) >= 0) return "triangle " + std::to_string(t) + " not clockwise";
    // Sums twice the area, positive for clockwise: (0,0), (0,1), (1,0) adds 1 for an area of 0.5.
    area -= (static_cast<double>(at(b).x) - at(a).x) * (static_cast<double>(at(c).y) - at(a).y) -
            (static_cast<double>(at(b).y) - at(a).y) * (static_cast<double>(at(c).x) - at(a).x);
    edges.push_back(Edge(a, b, c, t));
    edges.push_back(Edge(b, c, a, t));
    edges.push_back(Edge(c, a, b, t));
  }
  std::vector<DirectedEdge> outline;
  double outlineArea = 0;
  for (const EdgeConstraint& e : expected.outline) {
    // A zero-length edge can match no triangle side and would later count as missing.
    if (e.v1 == e.v2) continue;
    outline.push_back(Edge(e.v1, e.v2, -1, 0));
    outlineArea -= static_cast<double>(at(e.v1).x) * at(e.v2).y - static_cast<double>(at(e.v2).x) * at(e.v1).y;
  }
  std::sort(edges.begin(), edges.end());
  std::sort(outline.begin(), outline.end());
  auto isOutline = [&](std::int32_t lo, std::int32_t hi) {
    // A from of -1 sorts before either real end point, so the search finds the edge whichever way
    // it runs.
    const auto it = std::lower_bound(outline.begin(), outline.end(), DirectedEdge{lo, hi, -1, 0, 0});
    return it != outline.end() && it->lo == lo && it->hi == hi;
  };
  std::size_t boundary = 0;
  for (std::size_t i = 0; i < edges.size();) {
    std::size_t j = i + 1;
    while (j < edges.size() && edges[j].lo == edges[i].lo && edges[j].hi == edges[i].hi) ++j;
    const DirectedEdge& e = edges[i];
    if (j - i > 2) return "edge " + Name(e.lo, e.hi) + " in more than two triangles";
    if (j - i == 2) {
      // Neighbours wound alike cross their shared edge in opposite directions; the same start
      // means they overlap or fold.
      if (edges[i].from == edges[i + 1].from) return "edge " + Name(e.lo, e.hi) + " in two triangles the same way";
      if (!isOutline(e.lo, e.hi)) {
        // The far corner of the other triangle must not lie inside this one's circumcircle
        // (clockwise corners: inside is a negative determinant).
        const DirectedEdge& o = edges[i + 1];
        const std::int32_t u = e.from, v = u == e.lo ? e.hi : e.lo;
        // Zero passes: with four cocircular points either diagonal is Delaunay.
        if (ExactPredicates::InCircle(at(u), at(v), at(e.opposite), at(o.opposite)) < 0) {
          return "edge " + Name(e.lo, e.hi) + " not Delaunay";
        }
      } else if (!expected.outline.empty()) {
        return "outline edge " + Name(e.lo, e.hi) + " inside the cap";
      }
    } else if (!expected.outline.empty()) {
      // The direction must match as well, which puts the triangle on the enclosed side of the
      // edge.
      const auto it = std::lower_bound(outline.begin(), outline.end(), DirectedEdge{e.lo, e.hi, e.from, 0, 0});
      if (it == outline.end() || it->lo != e.lo || it->hi != e.hi || it->from != e.from) {
        return "boundary edge " + Name(e.from, e.from == e.lo ? e.hi : e.lo) + " not an outline edge";
      }
      ++boundary;
    }
    i = j;
  }
  if (expected.outline.empty()) return {};
  // Each boundary edge matched a different outline edge, so equal counts mean none is left out; an
  // outline edge listed twice would be reported as missing.
  if (boundary != outline.size()) return std::to_string(outline.size() - boundary) + " outline edges missing";
  if (std::fabs(area - outlineArea) > 1e-9 * std::fabs(outlineArea)) {
    return "area " + std::to_string(area / 2) + ", outline " + std::to_string(outlineArea / 2);
  }
  return {};
}

}  // namespace rubble::fracture::testing
