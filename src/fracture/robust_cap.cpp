#include "fracture/robust_cap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace rubble::fracture {
namespace {

struct D2 {
  double x = 0, y = 0;
};
struct D3 {
  double x = 0, y = 0, z = 0;
};

D3 ToD(Vec3 v) { return {v.x, v.y, v.z}; }
D3 Sub(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
D3 Normalized(D3 a) {
  const double l = std::sqrt(Dot(a, a));
  return l > 0 ? D3{a.x / l, a.y / l, a.z / l} : D3{};
}
double Orient(D2 a, D2 b, D2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Net count of directed edges per undirected edge, bucketed by the smaller end: the boundary of
// a set of triangles is what is left after edges run both ways cancel.
class NetEdges {
 public:
  explicit NetEdges(std::size_t pointCount) : buckets_(pointCount) {}
  void Add(std::int32_t a, std::int32_t b, int count) {
    const bool forward = a < b;
    const std::int32_t lo = forward ? a : b, hi = forward ? b : a;
    auto& bucket = buckets_[static_cast<std::size_t>(lo)];
    for (auto& e : bucket) {
      if (e.other == hi) {
        e.net += forward ? count : -count;
        return;
      }
    }
    bucket.push_back({hi, forward ? count : -count});
    order_.push_back(lo);
  }
  bool AllZero() const {
    for (const auto& bucket : buckets_) {
      for (const auto& e : bucket) {
        if (e.net != 0) return false;
      }
    }
    return true;
  }
  /// Directed edges left over, each as often as its net count, in the order first seen.
  std::vector<EdgeConstraint> Remaining() const {
    std::vector<EdgeConstraint> out;
    std::vector<std::uint8_t> done(buckets_.size(), 0);
    for (const std::int32_t lo : order_) {
      if (done[static_cast<std::size_t>(lo)]) continue;
      done[static_cast<std::size_t>(lo)] = 1;
      for (const auto& e : buckets_[static_cast<std::size_t>(lo)]) {
        for (int k = 0; k < std::abs(e.net); ++k) {
          out.push_back(e.net > 0 ? EdgeConstraint(lo, e.other) : EdgeConstraint(e.other, lo));
        }
      }
    }
    return out;
  }

 private:
  struct Entry {
    std::int32_t other;
    int net;
  };
  std::vector<std::vector<Entry>> buckets_;
  std::vector<std::int32_t> order_;
};

// Hash of an integer grid cell.
std::uint64_t CellKey(std::int64_t x, std::int64_t y, std::int64_t z) {
  std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
  h ^= static_cast<std::uint64_t>(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
  return h;
}

class Builder {
 public:
  Builder(std::span<const Vec3> raw, std::span<const EdgeConstraint> outline, Vec3 normal)
      : raw_(raw), outline_(outline), normal_(Normalized(ToD(normal))) {}

  RobustCap Run() {
    RobustCap cap;
    if (raw_.empty()) return cap;
    if (!Measurable()) {
      // A NaN or infinite cut point, or a plane without a direction, has no place on the cap's
      // grids (their cell numbers would come from NaN): every point stays its own, uncapped.
      cap.positions.assign(raw_.begin(), raw_.end());
      cap.rawToPoint.resize(raw_.size());
      for (std::size_t i = 0; i < raw_.size(); ++i) cap.rawToPoint[i] = static_cast<std::int32_t>(i);
      cap.planeCoords.assign(raw_.size(), Vec2{});
      return cap;
    }
    Project();
    Weld(cap);
    const std::vector<EdgeConstraint> outline = CleanEdges();
    const std::vector<EdgeConstraint> edges = SplitAtPoints(outline);
    const std::vector<std::vector<std::int32_t>> loops = BuildLoops(edges);
    Triangulate(loops, cap.triangles);
    CloseOnOutline(outline, cap.triangles);
    return cap;
  }

 private:
  bool Measurable() const {
    if (!std::isfinite(normal_.x) || !std::isfinite(normal_.y) || !std::isfinite(normal_.z)) return false;
    for (const Vec3 p : raw_)
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    return true;
  }

  void Project() {
    // Any unit basis (u, v) with u x v = normal; centred on the points, in double precision, so
    // points a few float steps apart stay apart.
    const D3 axis = std::fabs(normal_.x) < 0.6 ? D3{1, 0, 0} : D3{0, 1, 0};
    u_ = Normalized(Cross(axis, normal_));
    v_ = Cross(normal_, u_);
    D3 lo{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    D3 hi{-lo.x, -lo.y, -lo.z};
    for (const Vec3 p : raw_) {
      lo = {std::min(lo.x, double{p.x}), std::min(lo.y, double{p.y}), std::min(lo.z, double{p.z})};
      hi = {std::max(hi.x, double{p.x}), std::max(hi.y, double{p.y}), std::max(hi.z, double{p.z})};
    }
    centre_ = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    size_ = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    const double magnitude = std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z), std::fabs(hi.x),
                                       std::fabs(hi.y), std::fabs(hi.z)});
    // Points computed from one mesh corner through different edges differ by a few float steps
    // of the coordinates; points of real features lie much further apart than a millionth of the
    // cap. The weld merges the first kind and keeps the second at large coordinates, where the
    // absolute tolerance is below the float steps.
    // Never finer than the library's own weld, which the walls and the closed checks use.
    tolerance_ = std::max({1e-5, 1e-6 * size_, 8.0 * 1.1920929e-7 * magnitude});
  }

  D2 Plane(Vec3 p) const {
    const D3 d = Sub(ToD(p), centre_);
    return {Dot(d, u_), Dot(d, v_)};
  }

  void Weld(RobustCap& cap) {
    const double cell = tolerance_;
    std::unordered_map<std::uint64_t, std::vector<std::int32_t>> grid;
    grid.reserve(raw_.size() * 2);
    cap.rawToPoint.resize(raw_.size());
    auto cellOf = [&](D3 d) {
      return std::array<std::int64_t, 3>{static_cast<std::int64_t>(std::floor(d.x / cell)),
                                         static_cast<std::int64_t>(std::floor(d.y / cell)),
                                         static_cast<std::int64_t>(std::floor(d.z / cell))};
    };
    const double tol2 = tolerance_ * tolerance_;
    for (std::size_t i = 0; i < raw_.size(); ++i) {
      const D3 d = Sub(ToD(raw_[i]), centre_);
      const auto c = cellOf(d);
      std::int32_t found = -1;
      for (std::int64_t dx = -1; dx <= 1; ++dx) {
        for (std::int64_t dy = -1; dy <= 1; ++dy) {
          for (std::int64_t dz = -1; dz <= 1; ++dz) {
            const auto it = grid.find(CellKey(c[0] + dx, c[1] + dy, c[2] + dz));
            if (it == grid.end()) continue;
            for (const std::int32_t q : it->second) {
              const D3 e = Sub(d, Sub(ToD(cap.positions[static_cast<std::size_t>(q)]), centre_));
              if (Dot(e, e) <= tol2 && (found < 0 || q < found)) found = q;
            }
          }
        }
      }
      if (found < 0) {
        found = static_cast<std::int32_t>(cap.positions.size());
        cap.positions.push_back(raw_[i]);
        grid[CellKey(c[0], c[1], c[2])].push_back(found);
      }
      cap.rawToPoint[i] = found;
    }
    rawToPoint_ = &cap.rawToPoint;
    xy_.resize(cap.positions.size());
    for (std::size_t i = 0; i < cap.positions.size(); ++i) xy_[i] = Plane(cap.positions[i]);
    double umin = std::numeric_limits<double>::max(), vmin = umin;
    for (const D2 p : xy_) umin = std::min(umin, p.x), vmin = std::min(vmin, p.y);
    cap.planeCoords.resize(xy_.size());
    // A cap wider than a float holds (points near the float limit on both sides) would get
    // infinite texture coordinates: they stop at the largest float instead.
    constexpr double kLargest = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < xy_.size(); ++i) {
      cap.planeCoords[i] = Vec2(static_cast<float>(std::min(xy_[i].x - umin, kLargest)),
                                static_cast<float>(std::min(xy_[i].y - vmin, kLargest)));
    }
  }

  // Outline edges between welded points: zero-length ones dropped, an edge and its reverse
  // cancelled (a sliver between two cuts of the same wall).
  std::vector<EdgeConstraint> CleanEdges() const {
    NetEdges net(xy_.size());
    const std::size_t n = raw_.size();
    for (const EdgeConstraint& e : outline_) {
      if (e.v1 < 0 || e.v2 < 0 || static_cast<std::size_t>(e.v1) >= n || static_cast<std::size_t>(e.v2) >= n) continue;
      const std::int32_t a = (*rawToPoint_)[static_cast<std::size_t>(e.v1)];
      const std::int32_t b = (*rawToPoint_)[static_cast<std::size_t>(e.v2)];
      if (a != b) net.Add(a, b, 1);
    }
    return net.Remaining();
  }

  // An outline edge passing through another outline point becomes a chain through it, so the
  // edge and the walls on both sides of the point meet the same cap edges.
  std::vector<EdgeConstraint> SplitAtPoints(const std::vector<EdgeConstraint>& edges) const {
    const std::size_t n = xy_.size();
    if (n < 3 || edges.empty()) return edges;
    double xmin = std::numeric_limits<double>::max(), ymin = xmin, xmax = -xmin, ymax = -xmin;
    for (const D2 p : xy_) xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x), ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    const double extent = std::max({xmax - xmin, ymax - ymin, tolerance_});
    const std::int64_t cells = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::sqrt(static_cast<double>(n))));
    const double h = extent / static_cast<double>(cells) * (1.0 + 1e-9);
    auto cellX = [&](double x) { return std::clamp<std::int64_t>(static_cast<std::int64_t>((x - xmin) / h), 0, cells - 1); };
    auto cellY = [&](double y) { return std::clamp<std::int64_t>(static_cast<std::int64_t>((y - ymin) / h), 0, cells - 1); };
    std::vector<std::int32_t> start(static_cast<std::size_t>(cells * cells) + 1, 0), items(n);
    for (std::size_t i = 0; i < n; ++i) ++start[static_cast<std::size_t>(cellY(xy_[i].y) * cells + cellX(xy_[i].x)) + 1];
    for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    std::vector<std::int32_t> fill(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < n; ++i) {
      items[static_cast<std::size_t>(fill[static_cast<std::size_t>(cellY(xy_[i].y) * cells + cellX(xy_[i].x))]++)] =
          static_cast<std::int32_t>(i);
    }
    // Long edges through many cells are rare on cut outlines; a linear budget keeps a pathological
    // outline from turning this into a quadratic search (its edges then stay unsplit).
    std::int64_t budget = 64 * static_cast<std::int64_t>(n + edges.size()) + 100000;
    std::vector<EdgeConstraint> out;
    out.reserve(edges.size());
    std::vector<std::pair<double, std::int32_t>> on;
    bool split = false;
    for (const EdgeConstraint& e : edges) {
      const D2 a = xy_[static_cast<std::size_t>(e.v1)], b = xy_[static_cast<std::size_t>(e.v2)];
      const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
      on.clear();
      const std::int64_t x0 = cellX(std::min(a.x, b.x) - tolerance_), x1 = cellX(std::max(a.x, b.x) + tolerance_);
      const std::int64_t y0 = cellY(std::min(a.y, b.y) - tolerance_), y1 = cellY(std::max(a.y, b.y) + tolerance_);
      if (len2 > 0 && budget > 0 && (x1 - x0 + 1) * (y1 - y0 + 1) <= budget) {
        for (std::int64_t cy = y0; cy <= y1; ++cy) {
          for (std::int64_t cx = x0; cx <= x1; ++cx) {
            const std::size_t c = static_cast<std::size_t>(cy * cells + cx);
            budget -= 1 + (start[c + 1] - start[c]);
            for (std::int32_t k = start[c]; k < start[c + 1]; ++k) {
              const std::int32_t q = items[static_cast<std::size_t>(k)];
              if (q == e.v1 || q == e.v2) continue;
              const D2 p = xy_[static_cast<std::size_t>(q)];
              const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
              if (t <= 0 || t >= 1) continue;
              const double ex = a.x + dx * t - p.x, ey = a.y + dy * t - p.y;
              if (ex * ex + ey * ey <= tolerance_ * tolerance_) on.emplace_back(t, q);
            }
          }
        }
      }
      if (on.empty()) {
        out.push_back(e);
        continue;
      }
      split = true;
      std::sort(on.begin(), on.end());
      std::int32_t from = e.v1;
      for (const auto& [t, q] : on) {
        if (q != from) out.emplace_back(from, q);
        from = q;
      }
      out.emplace_back(from, e.v2);
    }
    if (!split) return out;
    NetEdges net(n);
    for (const EdgeConstraint& e : out) {
      if (e.v1 != e.v2) net.Add(e.v1, e.v2, 1);
    }
    return net.Remaining();
  }

  // Closed loops of the outline edges. A point where several loops meet is left along any of its
  // unused edges; a chain that ends (an outline with a gap) is closed from its end to its start.
  std::vector<std::vector<std::int32_t>> BuildLoops(const std::vector<EdgeConstraint>& edges) const {
    const std::size_t n = xy_.size();
    std::vector<std::int32_t> start(n + 1, 0), target(edges.size());
    for (const EdgeConstraint& e : edges) ++start[static_cast<std::size_t>(e.v1) + 1];
    for (std::size_t i = 1; i <= n; ++i) start[i] += start[i - 1];
    std::vector<std::int32_t> next(start.begin(), start.end() - 1);
    {
      std::vector<std::int32_t> fill(start.begin(), start.end() - 1);
      for (const EdgeConstraint& e : edges) target[static_cast<std::size_t>(fill[static_cast<std::size_t>(e.v1)]++)] = e.v2;
    }
    auto takeEdge = [&](std::int32_t v) -> std::int32_t {
      std::int32_t& k = next[static_cast<std::size_t>(v)];
      if (k >= start[static_cast<std::size_t>(v) + 1]) return -1;
      return target[static_cast<std::size_t>(k++)];
    };
    std::vector<std::vector<std::int32_t>> loops;
    std::vector<std::int32_t> onPath(n, -1), path;
    for (const EdgeConstraint& first : edges) {
      const std::int32_t s = first.v1;
      for (;;) {
        std::int32_t w = takeEdge(s);
        if (w < 0) break;
        path.assign(1, s);
        onPath[static_cast<std::size_t>(s)] = 0;
        for (;;) {
          const std::int32_t at = onPath[static_cast<std::size_t>(w)];
          if (at >= 0) {
            loops.emplace_back(path.begin() + at, path.end());
            for (std::size_t i = static_cast<std::size_t>(at) + 1; i < path.size(); ++i) {
              onPath[static_cast<std::size_t>(path[i])] = -1;
            }
            path.resize(static_cast<std::size_t>(at) + 1);
          } else {
            onPath[static_cast<std::size_t>(w)] = static_cast<std::int32_t>(path.size());
            path.push_back(w);
          }
          w = takeEdge(path.back());
          if (w < 0) {
            if (path.size() >= 2) loops.push_back(path);
            break;
          }
        }
        for (const std::int32_t v : path) onPath[static_cast<std::size_t>(v)] = -1;
      }
    }
    return loops;
  }

  double SignedArea(const std::vector<std::int32_t>& loop) const {
    double a = 0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const D2 p = xy_[static_cast<std::size_t>(loop[i])], q = xy_[static_cast<std::size_t>(loop[(i + 1) % loop.size()])];
      a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
  }

  // Parity of crossings of a ray from p towards +x with the loop's edges.
  bool Inside(D2 p, const std::vector<std::int32_t>& loop) const {
    bool inside = false;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
      const D2 a = xy_[static_cast<std::size_t>(loop[i])], b = xy_[static_cast<std::size_t>(loop[j])];
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    }
    return inside;
  }

  void Triangulate(const std::vector<std::vector<std::int32_t>>& loops, std::vector<std::int32_t>& out) {
    // Loops running counter-clockwise bound the region; clockwise ones are holes, each given to the
    // smallest outline that holds it by parity.
    std::vector<std::size_t> outers, holes;
    std::vector<double> area(loops.size());
    for (std::size_t i = 0; i < loops.size(); ++i) {
      area[i] = SignedArea(loops[i]);
      (area[i] >= 0 ? outers : holes).push_back(i);
    }
    std::vector<std::vector<std::size_t>> holesOf(loops.size());
    std::vector<std::size_t> orphans;
    for (const std::size_t h : holes) {
      // A corner of the hole that shares no point with the outline tells which side it is on.
      std::size_t best = loops.size();
      for (const std::size_t o : outers) {
        if (area[o] < -area[h]) continue;
        if (best < loops.size() && area[o] >= area[best]) continue;
        const std::vector<std::int32_t>& hole = loops[h];
        const D2 a = xy_[static_cast<std::size_t>(hole[0])], b = xy_[static_cast<std::size_t>(hole[1 % hole.size()])];
        // Just inside the hole's first edge, on the side the hole keeps clear (its right).
        const double ex = b.x - a.x, ey = b.y - a.y, l = std::sqrt(ex * ex + ey * ey);
        D2 probe{(a.x + b.x) / 2, (a.y + b.y) / 2};
        if (l > 0) probe = {probe.x + ey / l * tolerance_ * 4, probe.y - ex / l * tolerance_ * 4};
        if (Inside(probe, loops[o])) best = o;
      }
      if (best < loops.size()) {
        holesOf[best].push_back(h);
      } else {
        orphans.push_back(h);
      }
    }
    for (const std::size_t o : outers) {
      std::vector<std::int32_t> polygon = loops[o];
      std::vector<std::size_t>& mine = holesOf[o];
      std::sort(mine.begin(), mine.end(), [&](std::size_t a, std::size_t b) { return MaxX(loops[a]) > MaxX(loops[b]); });
      for (const std::size_t h : mine) Bridge(polygon, loops[h]);
      EarClip(polygon, out);
    }
    // A hole in nothing is the outline of an inside-out shell: its cap covers the cross-section
    // as well, wound the other way like the shell around it.
    for (const std::size_t h : orphans) {
      std::vector<std::int32_t> reversed(loops[h].rbegin(), loops[h].rend());
      std::vector<std::int32_t> tris;
      EarClip(reversed, tris);
      for (std::size_t i = 0; i + 2 < tris.size(); i += 3) Emit(tris[i], tris[i + 2], tris[i + 1], out);
    }
  }

  double MaxX(const std::vector<std::int32_t>& loop) const {
    double m = -std::numeric_limits<double>::max();
    for (const std::int32_t v : loop) m = std::max(m, xy_[static_cast<std::size_t>(v)].x);
    return m;
  }

  // Joins a hole to the polygon by a cut from the hole's rightmost point to a point of the
  // polygon it can see, so the two become one boundary.
  void Bridge(std::vector<std::int32_t>& polygon, const std::vector<std::int32_t>& hole) const {
    std::size_t m = 0;
    for (std::size_t i = 1; i < hole.size(); ++i) {
      const D2 p = xy_[static_cast<std::size_t>(hole[i])], q = xy_[static_cast<std::size_t>(hole[m])];
      if (p.x > q.x || (p.x == q.x && p.y > q.y)) m = i;
    }
    const D2 M = xy_[static_cast<std::size_t>(hole[m])];
    std::size_t k = polygon.size();
    double bestX = std::numeric_limits<double>::max();
    D2 hit{};
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const D2 a = xy_[static_cast<std::size_t>(polygon[i])], b = xy_[static_cast<std::size_t>(polygon[(i + 1) % polygon.size()])];
      if ((a.y > M.y) == (b.y > M.y) && a.y != M.y && b.y != M.y) continue;
      if (a.y == b.y) {
        if (a.y != M.y) continue;
        const double x = std::min(a.x, b.x);
        if (x >= M.x && x < bestX) bestX = x, hit = {x, M.y}, k = a.x < b.x ? i : (i + 1) % polygon.size();
        continue;
      }
      const double x = a.x + (M.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (x < M.x || x >= bestX) continue;
      bestX = x, hit = {x, M.y};
      k = a.x > b.x ? i : (i + 1) % polygon.size();
    }
    if (k == polygon.size()) {
      // No edge to the right (rounding): the nearest polygon point serves; the cut may cross an
      // edge, which costs a fold but keeps the boundary whole.
      double best = std::numeric_limits<double>::max();
      for (std::size_t i = 0; i < polygon.size(); ++i) {
        const D2 p = xy_[static_cast<std::size_t>(polygon[i])];
        const double d = (p.x - M.x) * (p.x - M.x) + (p.y - M.y) * (p.y - M.y);
        if (d < best) best = d, k = i;
      }
    } else {
      // A polygon point inside the triangle (M, hit, candidate) would block the view: take the one
      // closest in angle to the ray.
      const D2 P = xy_[static_cast<std::size_t>(polygon[k])];
      const bool ccw = Orient(M, hit, P) > 0;
      double bestAngle = std::numeric_limits<double>::max(), bestDist = bestAngle;
      for (std::size_t i = 0; i < polygon.size(); ++i) {
        if (i == k) continue;
        const D2 q = xy_[static_cast<std::size_t>(polygon[i])];
        const double o1 = Orient(M, hit, q), o2 = Orient(hit, P, q), o3 = Orient(P, M, q);
        const bool inside = ccw ? (o1 > 0 && o2 > 0 && o3 > 0) : (o1 < 0 && o2 < 0 && o3 < 0);
        if (!inside) continue;
        const double dx = q.x - M.x, dy = q.y - M.y;
        const double angle = std::fabs(std::atan2(dy, dx)), dist = dx * dx + dy * dy;
        if (angle < bestAngle || (angle == bestAngle && dist < bestDist)) bestAngle = angle, bestDist = dist, k = i;
      }
    }
    std::vector<std::int32_t> merged;
    merged.reserve(polygon.size() + hole.size() + 2);
    merged.insert(merged.end(), polygon.begin(), polygon.begin() + static_cast<std::ptrdiff_t>(k) + 1);
    for (std::size_t i = 0; i <= hole.size(); ++i) merged.push_back(hole[(m + i) % hole.size()]);
    merged.insert(merged.end(), polygon.begin() + static_cast<std::ptrdiff_t>(k), polygon.end());
    polygon = std::move(merged);
  }

  // The side walls end on the welded outline edge for edge. Splitting an edge at a point within
  // the weld of it, and cancelling an edge against its reverse, can leave the triangles' boundary
  // a sliver away from it (a grazing cut puts points a few tolerances apart along a face): a wall
  // edge then has no cap edge to meet. Fans over the difference between the two boundaries close
  // those slivers, so the cap's boundary is the outline itself.
  void CloseOnOutline(const std::vector<EdgeConstraint>& outline, std::vector<std::int32_t>& triangles) const {
    const std::size_t n = xy_.size();
    NetEdges net(n);
    for (const EdgeConstraint& e : outline) net.Add(e.v1, e.v2, 1);
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
      net.Add(triangles[i], triangles[i + 1], -1);
      net.Add(triangles[i + 1], triangles[i + 2], -1);
      net.Add(triangles[i + 2], triangles[i], -1);
    }
    const std::vector<EdgeConstraint> missing = net.Remaining();
    if (missing.empty()) return;
    // Only a difference made of closed loops can be filled without adding boundary of its own
    // (an outline with a gap has been closed by the triangulation already).
    std::vector<int> balance(n, 0);
    for (const EdgeConstraint& e : missing) ++balance[static_cast<std::size_t>(e.v1)], --balance[static_cast<std::size_t>(e.v2)];
    for (const int b : balance) {
      if (b != 0) return;
    }
    for (const std::vector<std::int32_t>& loop : BuildLoops(missing)) Fan(loop, triangles);
  }

  static void Emit(std::int32_t a, std::int32_t b, std::int32_t c, std::vector<std::int32_t>& out) {
    // A triangle with a repeated corner has no area and its two real edges cancel: leaving it out
    // changes neither the boundary nor the area.
    if (a == b || b == c || c == a) return;
    out.push_back(a), out.push_back(b), out.push_back(c);
  }

  void Fan(const std::vector<std::int32_t>& loop, std::vector<std::int32_t>& out) const {
    for (std::size_t i = 1; i + 1 < loop.size(); ++i) Emit(loop[0], loop[i], loop[i + 1], out);
  }

  void EarClip(const std::vector<std::int32_t>& polygon, std::vector<std::int32_t>& out) {
    const std::size_t n = polygon.size();
    if (n < 3) return;
    std::vector<std::size_t> prev(n), next(n);
    for (std::size_t i = 0; i < n; ++i) prev[i] = (i + n - 1) % n, next[i] = (i + 1) % n;
    auto at = [&](std::size_t i) { return xy_[static_cast<std::size_t>(polygon[i])]; };
    auto reflex = [&](std::size_t i) { return Orient(at(prev[i]), at(i), at(next[i])) <= 0; };
    // Ear tests cost the remaining corners each; past this budget the rest becomes a fan, which
    // still closes the outline exactly.
    std::int64_t budget = 200 * static_cast<std::int64_t>(n) + 4000000;
    std::size_t remaining = n, i = 0;
    while (remaining > 3) {
      bool clipped = false;
      for (std::size_t tries = 0; tries < remaining && budget > 0; ++tries, i = next[i]) {
        if (reflex(i)) continue;
        const std::size_t p = prev[i], q = next[i];
        const D2 a = at(p), b = at(i), c = at(q);
        bool ear = true;
        for (std::size_t j = next[q]; j != p; j = next[j]) {
          --budget;
          const std::int32_t id = polygon[j];
          if (id == polygon[p] || id == polygon[i] || id == polygon[q]) continue;
          if (!reflex(j)) continue;
          const D2 x = at(j);
          if (Orient(a, b, x) >= 0 && Orient(b, c, x) >= 0 && Orient(c, a, x) >= 0) {
            ear = false;
            break;
          }
        }
        if (!ear) continue;
        Emit(polygon[p], polygon[i], polygon[q], out);
        next[p] = q, prev[q] = p;
        --remaining;
        i = q;
        clipped = true;
        break;
      }
      if (budget <= 0) break;
      if (!clipped) {
        // Only degenerate corners left (touching loops, collinear runs): clipping any corner keeps
        // the boundary and the area; take the one that folds least.
        std::size_t best = i;
        double bestOrient = -std::numeric_limits<double>::max();
        std::size_t j = i;
        for (std::size_t k = 0; k < remaining; ++k, j = next[j]) {
          const double o = Orient(at(prev[j]), at(j), at(next[j]));
          if (o > bestOrient) bestOrient = o, best = j;
        }
        const std::size_t p = prev[best], q = next[best];
        Emit(polygon[p], polygon[best], polygon[q], out);
        next[p] = q, prev[q] = p;
        --remaining;
        i = q;
      }
    }
    std::vector<std::int32_t> rest;
    std::size_t j = i;
    for (std::size_t k = 0; k < remaining; ++k, j = next[j]) rest.push_back(polygon[j]);
    Fan(rest, out);
  }

  std::span<const Vec3> raw_;
  std::span<const EdgeConstraint> outline_;
  D3 normal_, u_, v_, centre_;
  double size_ = 0, tolerance_ = 0;
  const std::vector<std::int32_t>* rawToPoint_ = nullptr;
  std::vector<D2> xy_;
};

}  // namespace

RobustCap BuildRobustCap(std::span<const Vec3> raw, std::span<const EdgeConstraint> outline, Vec3 normal) {
  return Builder(raw, outline, normal).Run();
}

bool CapClosesOutline(std::span<const Vec3> positions, std::span<const EdgeConstraint> outline,
                      std::span<const std::int32_t> triangles, Vec3 normal) {
  const std::size_t n = positions.size();
  NetEdges net(n);
  const D3 unit = Normalized(ToD(normal));
  double absoluteArea = 0;
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const std::int32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a == b || b == c || c == a) return false;
    if (a < 0 || b < 0 || c < 0 || static_cast<std::size_t>(a) >= n || static_cast<std::size_t>(b) >= n ||
        static_cast<std::size_t>(c) >= n) {
      return false;
    }
    net.Add(a, b, 1), net.Add(b, c, 1), net.Add(c, a, 1);
    const D3 pa = ToD(positions[static_cast<std::size_t>(a)]);
    absoluteArea += std::fabs(Dot(Cross(Sub(ToD(positions[static_cast<std::size_t>(b)]), pa),
                                        Sub(ToD(positions[static_cast<std::size_t>(c)]), pa)),
                                  unit)) / 2;
  }
  double outlineArea = 0;
  bool any = false;
  D3 origin{};
  for (const EdgeConstraint& e : outline) {
    if (e.v1 == e.v2) continue;
    if (e.v1 < 0 || e.v2 < 0 || static_cast<std::size_t>(e.v1) >= n || static_cast<std::size_t>(e.v2) >= n) return false;
    if (!any) origin = ToD(positions[static_cast<std::size_t>(e.v1)]), any = true;
    net.Add(e.v1, e.v2, -1);
    outlineArea += Dot(Cross(Sub(ToD(positions[static_cast<std::size_t>(e.v1)]), origin),
                             Sub(ToD(positions[static_cast<std::size_t>(e.v2)]), origin)),
                       unit) / 2;
  }
  if (!net.AllZero()) return false;
  // With the boundary right, the signed areas sum to the outline's; a larger sum of magnitudes
  // means triangles folded over each other.
  return std::fabs(absoluteArea - outlineArea) <= 1e-5 * std::fabs(outlineArea) + 1e-12;
}

}  // namespace rubble::fracture
