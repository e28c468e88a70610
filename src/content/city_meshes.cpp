/*
 * Generates the city's low-poly geometry in code: building pieces, vehicles, trees, projectiles,
 * launch pads, light pools and the floor. Each mesh function fills a MeshBuilder of its own and
 * returns the built result, so calls share no state. The sub-mesh number given to each shape
 * decides which material it gets, so renumbering one here means reordering the materials used with
 * it. Most shapes are fixed coordinates; the meteor is computed from a seed, and the floor is
 * first cut by UncoveredParts so that stacked rectangles do not draw hidden surface.
 */
#include "content/city_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "content/mesh_builder.h"

namespace rubble::content {
namespace {

// Inset panes just outside the four side faces of a unit box.
void AddPanes(MeshBuilder& b, float x0, float x1, float y0, float y1, std::size_t submesh, bool frontOnly) {
  // The box faces lie at 0.5; the extra 0.002 keeps a pane from flickering against the wall behind
  // it.
  const float o = 0.502f;
  // +z and -z
  b.AddQuad({x0, y0, o}, {x1, y0, o}, {x1, y1, o}, {x0, y1, o}, {0, 0, 1}, submesh);
  if (frontOnly) return;
  b.AddQuad({x0, y0, -o}, {x1, y0, -o}, {x1, y1, -o}, {x0, y1, -o}, {0, 0, -1}, submesh);
  // On the two x faces, x0 and x1 serve as z positions, so one pattern repeats on all four sides.
  b.AddQuad({o, y0, x0}, {o, y0, x1}, {o, y1, x1}, {o, y1, x0}, {1, 0, 0}, submesh);
  b.AddQuad({-o, y0, x0}, {-o, y0, x1}, {-o, y1, x1}, {-o, y1, x0}, {-1, 0, 0}, submesh);
}

}  // namespace

// Pieces fill a unit cube centred on the origin, from -0.5 to 0.5, so a piece's scale is its size.
// Sub-mesh 0 is the wall and 1 the accent.
MeshData PieceMesh(PieceShape shape) {
  switch (shape) {
    case PieceShape::Block: {
      MeshBuilder b("piece_block", 2);
      b.AddBox({0, 0, 0}, {1, 1, 1}, 0);
      // A thin band under the top edge keeps plain blocks from reading as one slab.
      AddPanes(b, -0.5f, 0.5f, 0.36f, 0.44f, 1, false);
      return b.Build();
    }
    case PieceShape::Window: {
      MeshBuilder b("piece_window", 2);
      b.AddBox({0, 0, 0}, {1, 1, 1}, 0);
      // The two panes stop at -0.06 and 0.06, leaving a strip of wall 0.12 wide between them.
      AddPanes(b, -0.36f, -0.06f, -0.22f, 0.30f, 1, false);
      AddPanes(b, 0.06f, 0.36f, -0.22f, 0.30f, 1, false);
      return b.Build();
    }
    case PieceShape::Door: {
      MeshBuilder b("piece_door", 2);
      b.AddBox({0, 0, 0}, {1, 1, 1}, 0);
      // The pane starts at the piece's bottom edge, -0.5, so the door reaches the floor.
      AddPanes(b, -0.22f, 0.22f, -0.5f, 0.22f, 1, false);
      return b.Build();
    }
    case PieceShape::Roof: {
      MeshBuilder b("piece_roof", 2);
      // Walls below, a flat roof with a low parapet on top.
      b.AddBox({0, -0.1f, 0}, {1, 0.8f, 1}, 0);
      // Heights stack without gaps: walls end at 0.30, this slab fills 0.30 to 0.34, and the
      // parapet runs from there to 0.50, the top of the unit cube.
      b.AddBox({0, 0.32f, 0}, {1, 0.04f, 1}, 1, false);
      b.AddBox({0, 0.42f, 0.46f}, {1, 0.16f, 0.08f}, 0, false);
      b.AddBox({0, 0.42f, -0.46f}, {1, 0.16f, 0.08f}, 0, false);
      // The side walls are 0.84 long, from -0.42 to 0.42, so they fit between the front and back
      // ones and do not overlap them at the corners.
      b.AddBox({0.46f, 0.42f, 0}, {0.08f, 0.16f, 0.84f}, 0, false);
      b.AddBox({-0.46f, 0.42f, 0}, {0.08f, 0.16f, 0.84f}, 0, false);
      return b.Build();
    }
    case PieceShape::Spire: {
      MeshBuilder b("piece_spire", 2);
      b.AddBox({0, -0.3f, 0}, {1, 0.4f, 1}, 0);
      const Vec3 apex{0, 0.5f, 0};
      const float y = -0.1f;
      const Vec3 c[4] = {{-0.5f, y, -0.5f}, {0.5f, y, -0.5f}, {0.5f, y, 0.5f}, {-0.5f, y, 0.5f}};
      for (int i = 0; i < 4; ++i) {
        const Vec3 a = c[i], d = c[(i + 1) % 4];
        const Vec3 mid = (a + d) * 0.5f;
        // Points outward from the middle of the base edge and up at 45 degrees: the edge at z =
        // -0.5 gives about (0, 0.71, -0.71).
        const Vec3 n = (Vec3{mid.x, 0.5f, mid.z}).Normalized();
        b.AddTriangle(a, d, apex, n, 1);
      }
      return b.Build();
    }
  }
  // Reached only for a value outside the enum; Block returns from the switch, so this recurses
  // once.
  return PieceMesh(PieceShape::Block);
}

// The car stands on y = 0 and faces +z, where the lights are. Parts overlap slightly to hide
// seams: the body ends at 0.93 and the cabin starts at 0.92.
MeshData CarMesh() {
  MeshBuilder b("car", 4);
  b.AddBox({0, 0.62f, 0}, {1.8f, 0.62f, 4.2f}, 0);
  b.AddBox({0, 1.18f, -0.25f}, {1.56f, 0.52f, 2.1f}, 1);
  b.AddBox({0, 1.46f, -0.25f}, {1.6f, 0.05f, 2.0f}, 0, false);
  for (float x : {-0.86f, 0.86f})
    for (float z : {-1.35f, 1.35f}) b.AddBox({x, 0.36f, z}, {0.3f, 0.72f, 0.72f}, 2);
  b.AddBox({-0.6f, 0.72f, 2.11f}, {0.36f, 0.16f, 0.04f}, 3, false);
  b.AddBox({0.6f, 0.72f, 2.11f}, {0.36f, 0.16f, 0.04f}, 3, false);
  return b.Build();
}

MeshData TreeMesh(int variant) {
  using Caps = MeshBuilder::Caps;
  MeshBuilder b("tree", 2);
  // The trunk stands on the ground and reaches into the crown: neither end can be seen.
  b.AddCylinder({0, 0, 0}, 0.22f, 0.16f, 1.4f, 6, 0, Caps::None);
  if (variant % 2 == 0) {
    // The lower cone spans 1.1 to 3.3 and the upper 2.3 to 4.3, so the upper one rises out of the
    // lower.
    b.AddCylinder({0, 1.1f, 0}, 1.5f, 0.0f, 2.2f, 7, 1);
    b.AddCylinder({0, 2.3f, 0}, 1.1f, 0.0f, 2.0f, 7, 1);
  } else {
    // A rounder crown: two stacked frusta, meeting face to face (the faces between stay open).
    b.AddCylinder({0, 1.2f, 0}, 0.9f, 1.4f, 1.0f, 8, 1, Caps::Bottom);
    // Starts where the lower frustum ends, at 2.2, with the same radius 1.4 and 8 sides; change
    // one and the open join shows a gap.
    b.AddCylinder({0, 2.2f, 0}, 1.4f, 0.5f, 1.4f, 8, 1, Caps::Top);
  }
  return b.Build();
}

MeshData MissileMesh() {
  MeshBuilder b("missile", 3);
  // Built along y, then turned so that y becomes +z.
  b.SetTransform(Mat4::Rotate(Quat::Euler(90, 0, 0)));
  // Along y the parts meet end to end: tail -1.35 to -1.2, hull to 0.7, nose to 1.4. The tail
  // widens to the hull's radius of 0.22.
  b.AddCylinder({0, -1.2f, 0}, 0.22f, 0.22f, 1.9f, 8, 0);
  b.AddCylinder({0, 0.7f, 0}, 0.22f, 0.0f, 0.7f, 8, 1, false);
  b.AddCylinder({0, -1.35f, 0}, 0.16f, 0.22f, 0.15f, 8, 2);
  for (int i = 0; i < 4; ++i) {
    const float a = kPi * 0.5f * static_cast<float>(i) + kPi * 0.25f;
    const Vec3 d{std::cos(a), 0, std::sin(a)};
    // Each fin is centred 0.38 out on a diagonal, and its inner edge, about 0.19 from the axis, is
    // buried in the hull.
    b.AddBox(d * 0.38f + Vec3{0, -0.95f, 0}, {std::fabs(d.x) * 0.32f + 0.04f, 0.5f, std::fabs(d.z) * 0.32f + 0.04f}, 1);
  }
  return b.Build();
}

MeshData MeteorMesh(std::uint32_t seed) {
  // Icosahedron, subdivided once, with each vertex pushed in or out by a hash of its position.
  const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
  std::vector<Vec3> v = {{-1, t, 0}, {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                         {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  for (auto& p : v) p = p.Normalized();
  std::vector<std::array<int, 3>> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                       {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                       {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                       {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  // Two faces share each edge, so its midpoint is stored under the ordered pair of ends. Separate
  // copies would get different bumps and open a crack.
  std::map<std::pair<int, int>, int> mids;
  auto mid = [&](int a, int c) {
    const auto key = std::minmax(a, c);
    auto it = mids.find(key);
    if (it != mids.end()) return it->second;
    v.push_back(((v[static_cast<std::size_t>(a)] + v[static_cast<std::size_t>(c)]) * 0.5f).Normalized());
    const int id = static_cast<int>(v.size()) - 1;
    mids.emplace(key, id);
    return id;
  };
  std::vector<std::array<int, 3>> f2;
  for (const auto& tri : f) {
    // Three corner triangles and a middle one replace each face: 20 become 80, and 12 vertices
    // become 42.
    const int a = mid(tri[0], tri[1]), c = mid(tri[1], tri[2]), d = mid(tri[2], tri[0]);
    f2.push_back({tri[0], a, d});
    f2.push_back({tri[1], c, a});
    f2.push_back({tri[2], d, c});
    f2.push_back({a, c, d});
  }
  // The bumps come from one running sequence, advanced once per vertex in list order. Reordering
  // the vertex or face tables therefore changes the rock a seed gives.
  std::uint32_t s = seed * 2654435761u + 12345u;
  for (auto& p : v) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // Scales the unit radius to between 0.8 and just under 1.15.
    const float bump = 0.8f + 0.35f * static_cast<float>(s % 1000u) / 1000.0f;
    p = p * bump;
  }
  MeshBuilder b("meteor", 1);
  for (const auto& tri : f2) {
    const Vec3 a = v[static_cast<std::size_t>(tri[0])], c = v[static_cast<std::size_t>(tri[1])],
               d = v[static_cast<std::size_t>(tri[2])];
    Vec3 n = Vec3::Cross(c - a, d - a).Normalized();
    // The centre lies inside the rock, so a normal against the corners' sum points inward and is
    // turned round. The corner order stays as it is.
    if (Vec3::Dot(n, a + c + d) < 0) n = -n;
    b.AddTriangle(a, c, d, n, 0);
  }
  return b.Build();
}

MeshData LaunchPadMesh() {
  MeshBuilder b("launch_pad", 2);
  b.AddCylinder({0, 0, 0}, 2.4f, 2.1f, 0.5f, 10, 0);
  b.AddCylinder({0, 0.5f, 0}, 1.5f, 1.5f, 0.08f, 10, 1);
  // The post spans 0.5 to 1.7, so its foot is hidden inside the disc, which ends at 0.58.
  b.AddBox({0, 1.1f, 0}, {0.5f, 1.2f, 0.5f}, 0);
  return b.Build();
}

MeshData FlatRect(float x0, float z0, float x1, float z1, float uvSize) {
  MeshBuilder b("flat", 1);
  // uvSize is the length of one texture repeat and must not be zero: a rectangle 20 wide with
  // uvSize 4 repeats five times.
  const Vec2 uv{(x1 - x0) / uvSize, (z1 - z0) / uvSize};
  b.AddQuad({x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, {0, 1, 0}, 0, uv);
  return b.Build();
}

MeshData LightPoolMesh(float radius) {
  // Six nested discs: drawn additively they add up to a pool that is brightest under the lamp
  // and fades toward its rim in steps small enough not to read as rings.
  MeshBuilder b("light_pool", 1);
  constexpr int kSegments = 20;
  for (int ring = 0; ring < 6; ++ring) {
    // Radii shrink from 1 to 0.35 of the full one, so the middle lies under six layers and the rim
    // under one. Each disc sits 0.005 higher to keep the layers from fighting over depth.
    const float r = radius * (1.0f - 0.13f * static_cast<float>(ring));
    const float y = 0.005f * static_cast<float>(ring);
    for (int i = 0; i < kSegments; ++i) {
      const float a0 = 2 * kPi * static_cast<float>(i) / kSegments, a1 = 2 * kPi * static_cast<float>(i + 1) / kSegments;
      b.AddTriangle({0, y, 0}, {std::cos(a0) * r, y, std::sin(a0) * r}, {std::cos(a1) * r, y, std::sin(a1) * r}, {0, 1, 0});
    }
  }
  return b.Build();
}

// Lays a grid through the edges of r and its covers, marks the covered cells and joins the rest
// into rectangles. For r from 0 to 10 both ways and a cover from 4 to 6 both ways, the result is
// four parts: full-width strips for z 0 to 4 and 6 to 10, and two side pieces between them.
std::vector<FloorArea> UncoveredParts(const FloorArea& r, const std::vector<FloorArea>& covers) {
  // Only what overlaps r, and nothing another cover already holds whole.
  std::vector<FloorArea> cut;
  for (const FloorArea& c : covers) {
    // A cover that merely touches an edge of r hides nothing and is dropped.
    if (c.x1 <= r.x0 || c.x0 >= r.x1 || c.z1 <= r.z0 || c.z0 >= r.z1) continue;
    cut.push_back({std::max(c.x0, r.x0), std::max(c.z0, r.z0), std::min(c.x1, r.x1), std::min(c.z1, r.z1)});
  }
  std::vector<FloorArea> kept;
  for (std::size_t i = 0; i < cut.size(); ++i) {
    const FloorArea& c = cut[i];
    bool inside = false;
    for (std::size_t j = 0; j < cut.size() && !inside; ++j) {
      const FloorArea& o = cut[j];
      const bool holds = o.x0 <= c.x0 && o.z0 <= c.z0 && o.x1 >= c.x1 && o.z1 >= c.z1;
      const bool same = o.x0 == c.x0 && o.z0 == c.z0 && o.x1 == c.x1 && o.z1 == c.z1;
      // Without the tie rule two equal covers would each discard the other, and the area under
      // them would count as open.
      inside = j != i && holds && (!same || j < i);  // of two equal covers the first stays
    }
    if (!inside) kept.push_back(c);
  }
  std::vector<float> xs{r.x0, r.x1}, zs{r.z0, r.z1};
  for (const FloorArea& c : kept) {
    xs.insert(xs.end(), {c.x0, c.x1});
    zs.insert(zs.end(), {c.z0, c.z1});
  }
  // With duplicates gone, each cell has a size and is either wholly covered or wholly open. An r
  // without width or depth leaves no cells and yields no parts.
  for (auto* edges : {&xs, &zs}) {
    std::sort(edges->begin(), edges->end());
    edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
  }
  const std::size_t nx = xs.size() - 1, nz = zs.size() - 1;
  std::vector<char> covered(nx * nz, 0);
  auto index = [](const std::vector<float>& edges, float v) {
    // An exact search works because the values looked up are the same floats that went into the
    // edge lists.
    return static_cast<std::size_t>(std::lower_bound(edges.begin(), edges.end(), v) - edges.begin());
  };
  for (const FloorArea& c : kept)
    for (std::size_t z = index(zs, c.z0); z < index(zs, c.z1); ++z)
      for (std::size_t x = index(xs, c.x0); x < index(xs, c.x1); ++x) covered[z * nx + x] = 1;
  // Runs of uncovered cells per row; a run the row before had too grows downward instead.
  struct Open {
    // Columns as indices into xs, the end exclusive; z0 is a coordinate, not an index.
    std::size_t x0, x1;
    float z0;
  };
  std::vector<FloorArea> parts;
  std::vector<Open> open, next;
  // The extra pass at z == nz finds no runs, so it closes whatever is still open at the far edge
  // of r.
  for (std::size_t z = 0; z <= nz; ++z) {
    next.clear();
    for (std::size_t x = 0; z < nz && x < nx;) {
      if (covered[z * nx + x]) {
        ++x;
        continue;
      }
      std::size_t end = x;
      while (end < nx && !covered[z * nx + end]) ++end;
      next.push_back({x, end, zs[z]});
      x = end;
    }
    for (const Open& o : open) {
      // Both ends must match; a run that widens, narrows or splits closes the old rectangle and
      // starts anew.
      auto same = std::find_if(next.begin(), next.end(), [&](const Open& n) { return n.x0 == o.x0 && n.x1 == o.x1; });
      if (same != next.end()) {
        same->z0 = o.z0;
      } else {
        parts.push_back({xs[o.x0], o.z0, xs[o.x1], zs[z]});
      }
    }
    open.swap(next);
  }
  return parts;
}

MeshData CityFloorMesh(const std::vector<FloorRect>& rects, std::size_t submeshCount) {
  MeshBuilder b("city_floor", submeshCount);
  std::vector<FloorArea> covers;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const FloorRect& r = rects[i];
    const auto sm = static_cast<std::size_t>(r.submesh);
    covers.clear();
    // What lies higher hides r; of two at one height (a park's crossing paths) the first stays.
    for (std::size_t j = 0; j < rects.size(); ++j) {
      const FloorRect& o = rects[j];
      // Decals hide nothing, so the surface under a marking stays whole, though a higher surface
      // can still cut the marking. The j < i test also keeps a rectangle from covering itself.
      if (!o.decal && (o.y > r.y || (o.y == r.y && j < i))) covers.push_back({o.x0, o.z0, o.x1, o.z1});
    }
    for (const FloorArea& p : UncoveredParts({r.x0, r.z0, r.x1, r.z1}, covers)) {
      // Texture coordinates as the whole rectangle has them, a texture repeat every 4 units.
      const Vec2 uv0{(p.x0 - r.x0) / 4.0f, (p.z0 - r.z0) / 4.0f}, uv2{(p.x1 - r.x0) / 4.0f, (p.z1 - r.z0) / 4.0f};
      // A part that begins 8 units into its rectangle starts at texture coordinate 2, so the
      // pattern runs on across the cut.
      b.AddQuad({p.x0, r.y, p.z0}, {p.x1, r.y, p.z0}, {p.x1, r.y, p.z1}, {p.x0, r.y, p.z1}, {0, 1, 0}, sm, uv0, uv2);
    }
    if (r.y > 0.001f && !r.decal) {  // a marking is paint: no sides
      // Sides run the rectangle's full length from y = 0 up, even where its top is partly or
      // wholly hidden.
      b.AddQuad({r.x0, 0, r.z0}, {r.x1, 0, r.z0}, {r.x1, r.y, r.z0}, {r.x0, r.y, r.z0}, {0, 0, -1}, sm);
      b.AddQuad({r.x0, 0, r.z1}, {r.x1, 0, r.z1}, {r.x1, r.y, r.z1}, {r.x0, r.y, r.z1}, {0, 0, 1}, sm);
      b.AddQuad({r.x0, 0, r.z0}, {r.x0, 0, r.z1}, {r.x0, r.y, r.z1}, {r.x0, r.y, r.z0}, {-1, 0, 0}, sm);
      b.AddQuad({r.x1, 0, r.z0}, {r.x1, 0, r.z1}, {r.x1, r.y, r.z1}, {r.x1, r.y, r.z0}, {1, 0, 0}, sm);
    }
  }
  return b.Build();
}

}  // namespace rubble::content
