/*
 * Runs reference versions of three jobs through CGAL: triangulating an outline with constraints,
 * splitting a closed mesh by a plane, and cutting a mesh repeatedly into many pieces. For the
 * outline, faces are first labelled by how many constraints separate them from the outside, and
 * the labels then decide which faces count. The mesh jobs start from a welded surface mesh that
 * the wrapper object owns, and they cut copies of it, so one object can serve many runs.
 */
#include "cgal_anchor.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Constrained_triangulation_face_base_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/bbox.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>

#include <deque>
#include <list>

#include "fracture/mesh_invariants.h"

namespace rubble::bench::cgal {
namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;

struct FaceInfo {
  // -1 means not visited yet; MarkDomains relies on it to stop its flood.
  int nesting = -1;
};
using Vb = CGAL::Triangulation_vertex_base_2<K>;
using Fbb = CGAL::Triangulation_face_base_with_info_2<FaceInfo, K>;
using Fb = CGAL::Constrained_triangulation_face_base_2<K, Fbb>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using CDT = CGAL::Constrained_Delaunay_triangulation_2<K, Tds, CGAL::Exact_predicates_tag>;
using SurfaceMesh = CGAL::Surface_mesh<K::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// Nesting levels by flooding from the infinite face, crossing one constraint per level.
void MarkDomains(CDT& cdt) {
  for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f) f->info().nesting = -1;
  std::list<std::pair<CDT::Face_handle, int>> border{{cdt.infinite_face(), 0}};
  while (!border.empty()) {
    auto [start, level] = border.front();
    border.pop_front();
    // A face can wait here once for each constrained edge it was reached across; the first entry
    // labels its whole region and later ones are dropped. Entries leave in order of level, so a
    // region gets the fewest crossings that reach it.
    if (start->info().nesting != -1) continue;
    std::deque<CDT::Face_handle> queue{start};
    while (!queue.empty()) {
      CDT::Face_handle f = queue.front();
      queue.pop_front();
      if (f->info().nesting != -1) continue;
      f->info().nesting = level;
      for (int i = 0; i < 3; ++i) {
        CDT::Face_handle n = f->neighbor(i);
        if (n->info().nesting != -1) continue;
        if (cdt.is_constrained(CDT::Edge(f, i))) {
          border.emplace_back(n, level + 1);
        } else {
          queue.push_back(n);
        }
      }
    }
  }
}

SurfaceMesh Build(const MeshData& mesh) {
  SurfaceMesh sm;
  const std::vector<std::int32_t> id = fracture::WeldPositions(mesh.positions);
  std::vector<SurfaceMesh::Vertex_index> vertex;
  std::vector<std::int32_t> first(mesh.positions.size(), -1);
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    // Relies on weld ids being numbered in order of first appearance: an id equal to the vertex
    // count is a new position. With ids 0, 1, 0, 2 the third position adds nothing and the fourth
    // becomes vertex 2.
    if (static_cast<std::size_t>(id[i]) == vertex.size()) {
      const Vec3 p = mesh.positions[i];
      vertex.push_back(sm.add_vertex(K::Point_3(p.x, p.y, p.z)));
    }
  }
  for (const auto& sub : mesh.submeshes) {
    for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
      const auto a = vertex[static_cast<std::size_t>(id[sub[i]])], b = vertex[static_cast<std::size_t>(id[sub[i + 1]])],
                 c = vertex[static_cast<std::size_t>(id[sub[i + 2]])];
      // Welding can give two corners of a thin triangle the same vertex, which leaves no valid
      // face to add.
      if (a == b || b == c || c == a) continue;
      sm.add_face(a, b, c);
    }
  }
  return sm;
}

}  // namespace

CdtResult ConstrainedDelaunay(const std::vector<std::pair<double, double>>& points,
                              const std::vector<std::pair<std::size_t, std::size_t>>& edges) {
  std::vector<K::Point_2> pts;
  pts.reserve(points.size());
  for (const auto& [x, y] : points) pts.emplace_back(x, y);
  CDT cdt;
  cdt.insert_constraints(pts.begin(), pts.end(), edges.begin(), edges.end());
  MarkDomains(cdt);
  CdtResult r;
  for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
    // Odd levels are inside: the outline's interior is 1, a hole in it 2, an island in the hole 3.
    // A 4 by 4 square with a 2 by 2 hole sums to 12.
    if (f->info().nesting % 2 != 1) continue;
    ++r.domainTriangles;
    r.domainArea += std::abs(CGAL::to_double(CGAL::area(f->vertex(0)->point(), f->vertex(1)->point(), f->vertex(2)->point())));
  }
  return r;
}

struct ClipMesh::Impl {
  SurfaceMesh mesh;
};

ClipMesh::ClipMesh(const MeshData& mesh) : impl_(new Impl{Build(mesh)}) {}
ClipMesh::~ClipMesh() { delete impl_; }

double ClipMesh::Volume() const { return CGAL::to_double(PMP::volume(impl_->mesh)); }

ClipMesh::Pieces ClipMesh::ClipBothSides(double nx, double ny, double nz, double ox, double oy, double oz) const {
  const K::Point_3 o(ox, oy, oz);
  const K::Vector_3 n(nx, ny, nz);
  // Clipping changes a mesh in place, so each side needs its own copy.
  SurfaceMesh below = impl_->mesh, above = impl_->mesh;
  // clip keeps the negative side of the plane (opposite its normal).
  PMP::clip(below, K::Plane_3(o, n), CGAL::parameters::clip_volume(true));
  // The reversed normal keeps the other half. clip_volume caps the cut of a closed mesh, without
  // which the halves would be open and their volumes meaningless.
  PMP::clip(above, K::Plane_3(o, -n), CGAL::parameters::clip_volume(true));
  Pieces p;
  p.facesAbove = above.number_of_faces();
  p.facesBelow = below.number_of_faces();
  p.closed = CGAL::is_closed(above) && CGAL::is_closed(below);
  p.volumeAbove = CGAL::to_double(PMP::volume(above));
  p.volumeBelow = CGAL::to_double(PMP::volume(below));
  return p;
}

double FractureImpl(const ClipMesh& mesh, int pieceCount, void* ctx, void (*next)(void*, double*), int& failures) {
  std::deque<SurfaceMesh> queue{mesh.impl_->mesh};
  // Each round takes one piece and adds two, so reaching 4 pieces from one mesh takes 3 cuts; a
  // count of 1 or less makes none.
  while (static_cast<int>(queue.size()) < pieceCount) {
    SurfaceMesh piece = std::move(queue.front());
    queue.pop_front();
    const CGAL::Bbox_3 box = PMP::bbox(piece);
    double n[3];
    next(ctx, n);
    const K::Point_3 o((box.xmin() + box.xmax()) / 2, (box.ymin() + box.ymax()) / 2, (box.zmin() + box.zmax()) / 2);
    // The copy must come before the move, which empties piece.
    SurfaceMesh below = piece, above = std::move(piece);
    try {
      PMP::clip(below, K::Plane_3(o, K::Vector_3(n[0], n[1], n[2])), CGAL::parameters::clip_volume(true));
      PMP::clip(above, K::Plane_3(o, -K::Vector_3(n[0], n[1], n[2])), CGAL::parameters::clip_volume(true));
    } catch (...) {
      // Counts at most one failure per cut, since a throw from the first clip skips the second.
      ++failures;
    }
    queue.push_back(std::move(above));
    queue.push_back(std::move(below));
  }
  double volume = 0;
  for (const SurfaceMesh& m : queue) volume += m.is_empty() ? 0.0 : CGAL::to_double(PMP::volume(m));
  return volume;
}

}  // namespace rubble::bench::cgal
