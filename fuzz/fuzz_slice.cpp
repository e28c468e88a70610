// Fuzz target for the slicer and the cut-face triangulator: random meshes (closed boxes and prisms
// from the input, or loose triangle soups) cut by random planes, and random point sets with
// random outlines. Checks that nothing crashes and that every result is a valid mesh.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fracture/constrained_triangulator.h"
#include "fracture/fragmenter.h"
#include "fracture/log.h"
#include "fracture/mesh_slicer.h"

namespace {

using namespace rubble;
using namespace rubble::fracture;

// Turns the fuzz input into values, front to back. Past the end it yields zero bytes instead of
// failing, so callers can decode a whole shape from a short input; their loops are bounded by
// counts taken from single bytes.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return pos_ >= size_; }
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  /// A float from 4 bytes; raw bit patterns (NaN, infinities, huge values) are allowed.
  float Raw() {
    // The first byte becomes the highest: 3F 80 00 00 reads as 1.0. The bits are copied with
    // memcpy because reading them through a float pointer would be undefined.
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = bits << 8 | Byte();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  /// A tame float in [-2, 2] on a coarse grid, so coincident and collinear points are common.
  float Grid() { return (static_cast<float>(Byte()) - 128.0f) / 64.0f; }
  // Braces fix the evaluation order, so the bytes are used as x, y, z.
  Vec3 GridVec() { return {Grid(), Grid(), Grid()}; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Aborts instead of using assert, so the checks stay on in builds with NDEBUG.
void Require(bool ok) {
  if (!ok) std::abort();
}

void CheckPiece(const FragmentData& piece) {
  const MeshData m = piece.ToMesh();
  Require(m.Validate().empty());
}

MeshData SoupFrom(Reader& in) {
  MeshData m;
  // 3 to 62 vertices; one soup in eight takes raw floats for its positions, while normals and uvs
  // stay on the grid.
  const int n = 3 + in.Byte() % 60;
  const bool raw = in.Byte() % 8 == 0;
  for (int i = 0; i < n; ++i) {
    m.positions.push_back(raw ? Vec3(in.Raw(), in.Raw(), in.Raw()) : in.GridVec());
    m.normals.push_back(in.GridVec());
    m.uvs.push_back({in.Grid(), in.Grid()});
  }
  m.submeshes.resize(1 + in.Byte() % 2);
  const int tris = in.Byte() % 80;
  for (int t = 0; t < tris; ++t) {
    // Triangles are dealt to the submeshes in turn. With n = 10 the indices run from 0 to 11, and
    // 10 and 11 name no vertex.
    auto& sub = m.submeshes[static_cast<std::size_t>(t) % m.submeshes.size()];
    for (int k = 0; k < 3; ++k) sub.push_back(static_cast<std::uint32_t>(in.Byte() % (n + 2)));  // some out of range
  }
  return m;
}

// Closed prism over a star-shaped outline from the input.
MeshData PrismFrom(Reader& in) {
  MeshData m;
  m.submeshes.resize(1);
  const int n = 3 + in.Byte() % 24;
  std::vector<Vec2> ring;
  for (int i = 0; i < n; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    // The radius stays between 0.1 and about 2.1. Never reaching zero, it keeps ring points off
    // the axis, where the cap centres lie.
    const float r = 0.1f + static_cast<float>(in.Byte()) / 128.0f;
    ring.push_back({r * std::cos(a), r * std::sin(a)});
  }
  const float h = 0.1f + static_cast<float>(in.Byte()) / 64.0f;
  // Appends to all three arrays together so they stay the same length, and returns the new
  // vertex's index.
  auto add = [&](Vec3 p) {
    m.positions.push_back(p);
    m.normals.push_back({0, 1, 0});
    m.uvs.push_back({p.x, p.z});
    return static_cast<std::uint32_t>(m.positions.size() - 1);
  };
  const std::uint32_t top = add({0, h, 0}), bottom = add({0, 0, 0});
  std::vector<std::uint32_t> up, down;
  // Top and bottom points alternate after the two centres: for n = 3, up is 2, 4, 6 and down is 3,
  // 5, 7. Caps and sides share these vertices, which closes the mesh.
  for (Vec2 p : ring) up.push_back(add({p.x, h, p.y})), down.push_back(add({p.x, 0, p.y}));
  auto& s = m.submeshes[0];
  for (int i = 0; i < n; ++i) {
    // The last sector wraps to point 0. Each sector adds four triangles, so n = 3 gives 12.
    const int j = (i + 1) % n;
    // Counter-clockwise ring seen from +y; (b - a) x (c - a) points outward.
    s.insert(s.end(), {top, up[static_cast<std::size_t>(j)], up[static_cast<std::size_t>(i)]});
    s.insert(s.end(), {bottom, down[static_cast<std::size_t>(i)], down[static_cast<std::size_t>(j)]});
    s.insert(s.end(), {down[static_cast<std::size_t>(i)], up[static_cast<std::size_t>(i)], up[static_cast<std::size_t>(j)]});
    s.insert(s.end(), {down[static_cast<std::size_t>(i)], up[static_cast<std::size_t>(j)], down[static_cast<std::size_t>(j)]});
  }
  return m;
}

// Runs two tests on one mesh: a chain of one to four cuts, each on a half of the previous result,
// then a full fracture of the uncut mesh.
void FuzzSlice(Reader& in) {
  const MeshData mesh = in.Byte() % 2 ? PrismFrom(in) : SoupFrom(in);
  FragmentData piece(mesh);
  const int cuts = 1 + in.Byte() % 4;
  // Once the input runs out, further cuts would all read as raw zeros and repeat the same zero
  // normal, so the chain stops.
  for (int c = 0; c < cuts && !in.empty(); ++c) {
    const bool raw = in.Byte() % 16 == 0;
    const Vec3 n = raw ? Vec3(in.Raw(), in.Raw(), in.Raw()) : in.GridVec();
    const Vec3 o = raw ? Vec3(in.Raw(), in.Raw(), in.Raw()) : in.GridVec() * 0.5f;
    SlicedPieces p = MeshSlicer::Slice(piece, n, o, {in.Grid(), in.Grid()}, {in.Grid(), in.Grid()});
    // Both halves are checked before one is moved into piece for the next cut; the other is
    // dropped.
    CheckPiece(p.topSlice);
    CheckPiece(p.bottomSlice);
    piece = std::move(in.Byte() % 2 ? p.topSlice : p.bottomSlice);
  }
  FractureOptions options;
  options.fragmentCount = 1 + in.Byte() % 6;
  options.detectFloatingFragments = in.Byte() % 2;
  // Maps byte 0 to lo and 255 to hi, so the random choices come from the input and a failing case
  // can be replayed. After the input ends it returns lo each time.
  FunctionRandom random([&](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(in.Byte()) / 255.0f; });
  for (const MeshData& f : Fragmenter::Fracture(mesh, options, random)) Require(f.Validate().empty());
}

void FuzzTriangulator(Reader& in) {
  const int n = in.Byte() % 40;
  std::vector<MeshVertex> pts;
  const bool raw = in.Byte() % 8 == 0;
  for (int i = 0; i < n; ++i) pts.emplace_back(raw ? Vec3(in.Raw(), in.Raw(), 0) : Vec3(in.Grid(), in.Grid(), 0));
  std::vector<EdgeConstraint> constraints;
  const int m = in.Byte() % 50;
  // Indices run from -1 to n: with n = 5, both -1 and 5 name no point, so bad constraints are
  // tried too.
  for (int i = 0; i < m; ++i) constraints.emplace_back(in.Byte() % (n + 2) - 1, in.Byte() % (n + 2) - 1);
  ConstrainedTriangulator t(pts, constraints, in.GridVec());
  // Bad constraints must not leak into the output. With n = 0 no index can pass, so the result
  // must be empty.
  for (std::int32_t v : t.Triangulate()) Require(v >= 0 && v < n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A static initializer runs once per process, so the silent log handler is set on the first
  // input only.
  static const bool quiet = [] {
    SetLogHandler([](LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  Reader in(data, size);
  // An odd first byte picks the slicer. Empty input reads as 0 and reaches the triangulator with
  // no points.
  if (in.Byte() % 2) {
    FuzzSlice(in);
  } else {
    FuzzTriangulator(in);
  }
  return 0;
}
