/*
 * Generates the primitive meshes in code and turns them into scene objects. Shape functions feed
 * vertices and faces to a Builder, which settles winding and packs the result; round sides go
 * through Lathe, which spins a profile around y. PrimitiveMesh builds each type on first request
 * and keeps it, so objects of one type share a mesh, and they all share DefaultMaterial too.
 */
#include "platform/render/primitives.h"

#include <array>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace rubble {
namespace {

// Collects one mesh with a single index list. Vertices must be added before the triangles that use
// them, and Finish comes last because it moves the data out.
struct Builder {
  MeshData m;
  std::vector<std::uint32_t> idx;

  std::uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
  }
  // Front faces wind so that (b - a) x (c - a) points outward; orient by the vertex normals.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3 face = Vec3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // The summed normals stand for the outward side, so callers may list corners in either
    // direction; a face pointing against them has two corners swapped.
    const Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
    if (face.SqrLength() < 1e-14f) return;  // degenerate (pole caps)
    if (Vec3::Dot(face, n) < 0) std::swap(b, c);
    idx.insert(idx.end(), {a, b, c});
  }
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  MeshData Finish(const char* name) {
    m.name = name;
    // The indices must be in the mesh before tangents are derived from it.
    m.submeshes.push_back(std::move(idx));
    m.RecalculateTangents();
    m.RecalculateBounds();
    return std::move(m);
  }
};

// Each face gets its own 4 vertices, 24 in all, since corners shared between faces could not hold
// three separate flat normals.
MeshData Cube() {
  Builder b;
  const Vec3 axes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      const Vec3 n = axes[axis] * sign;
      // The next two axes in cyclic order span the face: for y they are z and x. On negative sides
      // this order winds inward, and Triangle flips it.
      const Vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
      std::uint32_t q[4];
      const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k)
        q[k] = b.Vertex(n * 0.5f + u * (su[k] * 0.5f) + v * (sv[k] * 0.5f), n, {(su[k] + 1) * 0.5f, (sv[k] + 1) * 0.5f});
      b.Quad(q[0], q[1], q[2], q[3]);
    }
  }
  return b.Finish("Cube");
}

// Rings of vertices around y from the bottom pole (t = 0) to the top (t = 1).
void Lathe(Builder& b, int segments, const std::vector<std::pair<Vec3, Vec3>>& profile /* (r, y, v), normal (nr, ny) */) {
  const auto base = static_cast<std::uint32_t>(b.m.positions.size());
  const int rings = static_cast<int>(profile.size());
  for (int r = 0; r < rings; ++r) {
    const Vec3 p = profile[static_cast<std::size_t>(r)].first, n = profile[static_cast<std::size_t>(r)].second;
    // The loop includes s == segments, repeating the first column at the seam, so u can end at 1
    // there while it starts at 0. Sharing that column would squeeze the whole texture backwards
    // into the last segment.
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float cx = std::cos(a), cz = std::sin(a);
      b.Vertex({p.x * cx, p.y, p.x * cz}, Vec3{n.x * cx, n.y, n.x * cz}.Normalized(),
               {static_cast<float>(s) / static_cast<float>(segments), p.z});
    }
  }
  // Each ring holds segments + 1 vertices. With 24 segments the stride is 25, so ring 1, segment 2
  // starts at 27 and its quad is 27, 28, 53, 52.
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r + 1 < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t a = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
      // Where a ring has shrunk to a pole, one half of the quad has no area and Triangle drops it.
      b.Quad(a, a + 1, a + stride + 1, a + stride);
    }
  }
}

MeshData Sphere() {
  Builder b;
  std::vector<std::pair<Vec3, Vec3>> prof;
  const int rings = 16;
  for (int i = 0; i <= rings; ++i) {
    // Runs from -90 to +90 degrees, so cos gives the ring's radius and sin its height; on a sphere
    // the same pair is also the normal.
    const float phi = -kPi * 0.5f + kPi * static_cast<float>(i) / rings;
    const Vec3 n{std::cos(phi), std::sin(phi), 0};
    prof.push_back({{0.5f * n.x, 0.5f * n.y, static_cast<float>(i) / rings}, n});
  }
  Lathe(b, 24, prof);
  return b.Finish("Sphere");
}

// Both hemispheres include their equator, at y -0.5 and 0.5. Lathe joins those two equal rings,
// which forms the straight side without extra code.
MeshData Capsule() {
  Builder b;
  std::vector<std::pair<Vec3, Vec3>> prof;
  const int cap = 8;
  for (int i = 0; i <= cap; ++i) {  // bottom hemisphere
    const float phi = -kPi * 0.5f + kPi * 0.5f * static_cast<float>(i) / cap;
    const Vec3 n{std::cos(phi), std::sin(phi), 0};
    prof.push_back({{0.5f * n.x, -0.5f + 0.5f * n.y, 0}, n});
  }
  for (int i = 0; i <= cap; ++i) {  // top hemisphere
    const float phi = kPi * 0.5f * static_cast<float>(i) / cap;
    const Vec3 n{std::cos(phi), std::sin(phi), 0};
    prof.push_back({{0.5f * n.x, 0.5f + 0.5f * n.y, 0}, n});
  }
  // Texture v follows height over the full range of -1 to 1, so the lower equator at y = -0.5 gets
  // 0.25. It is filled in here because the loops above leave it at 0.
  for (auto& p : prof) p.first.z = (p.first.y + 1.0f) * 0.5f;
  Lathe(b, 24, prof);
  return b.Finish("Capsule");
}

// The side and the caps use separate vertices along the rim, so the side's normals stay horizontal
// and the caps' vertical, keeping the edge sharp.
MeshData Cylinder() {
  Builder b;
  Lathe(b, 24, {{{0.5f, -1.0f, 0.0f}, {1, 0, 0}}, {{0.5f, 1.0f, 1.0f}, {1, 0, 0}}});
  for (float y : {-1.0f, 1.0f}) {
    const Vec3 n{0, y, 0};
    const std::uint32_t c = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    std::vector<std::uint32_t> ring;
    for (int s = 0; s <= 24; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / 24.0f;
      ring.push_back(b.Vertex({0.5f * std::cos(a), y, 0.5f * std::sin(a)}, n,
                              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}));
    }
    // Fans out from the centre; the ring has 25 entries, so s + 1 is valid for the last segment.
    for (int s = 0; s < 24; ++s) b.Triangle(c, ring[static_cast<std::size_t>(s)], ring[static_cast<std::size_t>(s) + 1]);
  }
  return b.Finish("Cylinder");
}

MeshData Plane() {
  Builder b;
  // 10 x 10 cells of one unit need 11 x 11 vertices, covering -5 to 5 on x and z.
  const int n = 10;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x)
      b.Vertex({-5.0f + static_cast<float>(x), 0, -5.0f + static_cast<float>(z)}, Vec3::Up(),
               {static_cast<float>(x) / n, static_cast<float>(z) / n});
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      // Rows are 11 vertices long: cell x = 2, z = 1 starts at 13 and uses 13, 14, 25, 24.
      const auto a = static_cast<std::uint32_t>(z * (n + 1) + x);
      b.Quad(a, a + 1, a + n + 2, a + n + 1);
    }
  return b.Finish("Plane");
}

MeshData QuadMesh() {
  Builder b;
  // All four normals point to the back, so only that side is a front face; Triangle picks the
  // winding to suit.
  const Vec3 n = Vec3::Back();
  const std::uint32_t a = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0}), c = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0}),
                      d = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1}), e = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
  b.Quad(a, c, d, e);
  return b.Finish("Quad");
}

}  // namespace

const char* PrimitiveName(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Cube: return "Cube";
    case PrimitiveType::Sphere: return "Sphere";
    case PrimitiveType::Cylinder: return "Cylinder";
    case PrimitiveType::Capsule: return "Capsule";
    case PrimitiveType::Plane: return "Plane";
    case PrimitiveType::Quad: return "Quad";
  }
  // Reached only by a value outside the enum; BuildPrimitiveMesh falls back to the cube as well.
  return "Cube";
}

MeshData BuildPrimitiveMesh(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Cube: return Cube();
    case PrimitiveType::Sphere: return Sphere();
    case PrimitiveType::Cylinder: return Cylinder();
    case PrimitiveType::Capsule: return Capsule();
    case PrimitiveType::Plane: return Plane();
    case PrimitiveType::Quad: return QuadMesh();
  }
  return Cube();
}

// The reference points into a static cache and stays usable while the program runs. The enum value
// is the slot index, so it must stay below 6; another primitive type needs a larger array.
const std::shared_ptr<Mesh>& PrimitiveMesh(PrimitiveType t) {
  static std::array<std::shared_ptr<Mesh>, 6> cache;
  auto& m = cache[static_cast<std::size_t>(t)];
  if (!m) m = Mesh::Create(BuildPrimitiveMesh(t));
  return m;
}

// Built once, on first call, and shared by every primitive; MeshRenderer::GetMaterial gives a
// renderer its own instance before a colour change.
const std::shared_ptr<Material>& DefaultMaterial() {
  static const std::shared_ptr<Material> m = [] {
    auto mat = Material::Create(ShaderKind::Lit, "Default-Material");
    mat->SetColor(Color(0.8f, 0.8f, 0.8f, 1));
    return mat;
  }();
  return m;
}

SceneObject& CreatePrimitiveObject(PrimitiveType t, SceneObject* parent) {
  SceneObject& o = Engine::Current().CreateObject(PrimitiveName(t), parent);
  // Passing the cached mesh makes it a shared one, so MeshFilter::GetMesh clones it before an edit
  // and other primitives keep their shape.
  o.AddComponent<MeshFilter>(PrimitiveMesh(t));
  o.AddComponent<MeshRenderer>(DefaultMaterial());
  return o;
}

}  // namespace rubble
