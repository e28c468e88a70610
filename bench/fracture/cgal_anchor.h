#pragma once
// The CGAL side of the benchmarks, kept in its own translation unit so its heavy headers stay
// out of the rest.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/math/mesh_data.h"

namespace rubble::bench::cgal {

struct CdtResult {
  std::size_t domainTriangles = 0;  ///< faces inside the outline (odd nesting level)
  double domainArea = 0;
};

/// Constrained Delaunay triangulation of points with the given (undirected) constraint edges,
/// then the faces inside the outline marked by nesting level.
CdtResult ConstrainedDelaunay(const std::vector<std::pair<double, double>>& points,
                              const std::vector<std::pair<std::size_t, std::size_t>>& edges);

/// A closed triangle mesh in CGAL's surface mesh, built from welded positions.
class ClipMesh {
 public:
  explicit ClipMesh(const MeshData& mesh);
  ~ClipMesh();
  ClipMesh(const ClipMesh&) = delete;
  ClipMesh& operator=(const ClipMesh&) = delete;

  struct Pieces {
    double volumeAbove = 0, volumeBelow = 0;
    std::size_t facesAbove = 0, facesBelow = 0;
    bool closed = false;
  };
  /// Copies the mesh twice and clips one copy by the plane and the other by its opposite.
  Pieces ClipBothSides(double nx, double ny, double nz, double ox, double oy, double oz) const;
  double Volume() const;

  /// Repeated cuts through the bounds centre of the oldest piece with normals from next(), until
  /// pieceCount pieces exist; returns the summed volume of the pieces.
  template <typename NextNormal>
  double Fracture(int pieceCount, NextNormal next, int& failures) const;

  struct Impl;

 private:
  Impl* impl_;
  friend double FractureImpl(const ClipMesh&, int, void*, void (*)(void*, double*), int&);
};

double FractureImpl(const ClipMesh& mesh, int pieceCount, void* ctx, void (*next)(void*, double*), int& failures);

template <typename NextNormal>
double ClipMesh::Fracture(int pieceCount, NextNormal next, int& failures) const {
  return FractureImpl(
      *this, pieceCount, &next,
      [](void* c, double* n) {
        auto& f = *static_cast<NextNormal*>(c);
        f(n);
      },
      failures);
}

}  // namespace rubble::bench::cgal
