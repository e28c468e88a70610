/*
 * Turns cut pieces into finished fragment meshes. Fracture runs a FractureJob to its end, while
 * Slice makes one cut and sends each side through CreateFragment. There a piece becomes a mesh, is
 * split into connected parts if asked, is separated where its surface touches itself, and is named
 * last.
 */
#include "fracture/fragmenter.h"

#include <string>

#include "fracture/fracture_job.h"
#include "fracture/mesh_invariants.h"
#include "fracture/mesh_slicer.h"
#include "fracture/mesh_utils.h"
#include "fracture/pinch_separation.h"

namespace rubble::fracture {

std::vector<MeshData> Fragmenter::Fracture(const MeshData& mesh, const FractureOptions& options, RandomSource& random) {
  FractureJob job(mesh, options, random);
  while (job.Step()) {
  }
  return job.TakeFragments();
}

std::vector<MeshData> Fragmenter::Slice(const MeshData& mesh, Vec3 sliceNormal, Vec3 sliceOrigin,
                                        const SliceOptions& options) {
  const FragmentData piece(mesh);
  const SlicedPieces cut =
      MeshSlicer::Slice(piece, sliceNormal, sliceOrigin, options.textureScale, options.textureOffset);
  // One counter serves both sides: if the top yields Fragment0 and Fragment1, the bottom starts at
  // Fragment2.
  std::int32_t i = 0;
  std::vector<MeshData> result = CreateFragment(cut.topSlice, options.detectFloatingFragments, i);
  for (MeshData& m : CreateFragment(cut.bottomSlice, options.detectFloatingFragments, i)) {
    result.push_back(std::move(m));
  }
  return result;
}

Vec3 Fragmenter::RandomCutNormal(const FractureOptions& options, RandomSource& random) {
  Vec3 n;
  // A disabled axis draws no number, so switching one off changes which random values the later
  // axes and cuts receive. With all three off the result is the zero vector.
  n.x = options.xAxis ? random.Range(-1.0f, 1.0f) : 0.0f;
  n.y = options.yAxis ? random.Range(-1.0f, 1.0f) : 0.0f;
  n.z = options.zAxis ? random.Range(-1.0f, 1.0f) : 0.0f;
  return n;
}

std::vector<MeshData> Fragmenter::CreateFragment(const FragmentData& piece, bool detectFloatingFragments,
                                                 std::int32_t& i) {
  MeshData mesh = piece.ToMesh();
  std::vector<MeshData> parts;
  if (detectFloatingFragments) {
    parts = MeshUtils::FindDisconnectedMeshes(mesh);
  } else {
    parts.push_back(std::move(mesh));
  }
  if (piece.MayTouchItself) {
    // Where a piece's surface meets itself along an edge (two solids touching there), each solid
    // becomes a fragment of its own, so every fragment is a closed manifold.
    std::vector<MeshData> sheets;
    for (MeshData& part : parts) {
      // Parts without an edge used too often are passed on whole; only the others pay for the
      // split.
      if (CheckClosed(part, PositionWeld::Exact).overusedEdges == 0) {
        sheets.push_back(std::move(part));
        continue;
      }
      for (MeshData& s : MeshUtils::SplitAtSharedEdges(part)) sheets.push_back(std::move(s));
    }
    parts = std::move(sheets);
  }
  if (piece.MayTouchItself || !piece.PinchCandidates.empty()) {
    // A surface that still meets itself is one solid joined elsewhere: its sheets are drawn apart
    // where they meet.
    for (MeshData& part : parts) {
      // The whole part is checked only when an edge of the surface lay in a cut plane; otherwise
      // looking at the recorded positions is enough. This runs after the split, so it sees the
      // sheets that are still joined.
      const bool touching = piece.MayTouchItself ? CheckClosed(part, PositionWeld::Exact).overusedEdges > 0
                                                 : MeshUtils::OverusedEdgeAt(part, piece.PinchCandidates);
      if (touching) MeshUtils::SeparatePinches(part);
    }
  }
  // Naming waits until the splits are over, so the numbers run without gaps over the final parts.
  for (MeshData& part : parts) part.name = "Fragment" + std::to_string(i++);
  return parts;
}

}  // namespace rubble::fracture
