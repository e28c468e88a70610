#pragma once
// A standing building is a shell of pieces packed cell to cell. The faces two neighbours press
// together, the faces toward the hollow inside and the undersides on the ground cannot be seen
// while it stands, yet a software GL pays for each of their vertices and triangles twice a frame
// (shadow map and scene). So every piece of a standing building draws a copy of its mesh without
// those sides, and the moment any piece leaves its place, all of them get their whole mesh back
// (a hole must show the neighbours' faces and the inside of the walls).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/mesh_data.h"
#include "platform/math/vec3.h"

namespace rubble {

class Mesh;
class SceneObject;

/// The sides of a piece's unit cell ([-0.5, 0.5] on each axis), one bit each.
enum CellSide : std::uint8_t {
  kSidePosX = 1 << 0,
  kSideNegX = 1 << 1,
  kSidePosY = 1 << 2,
  kSideNegY = 1 << 3,
  kSidePosZ = 1 << 4,
  kSideNegZ = 1 << 5,
};
inline constexpr int kCellSideCount = 6;

/// The side's outward direction (+x, -x, +y, -y, +z, -z for sides 0..5).
Vec3 CellSideDirection(int side);
/// The side facing the other way (+x <-> -x ...).
int OppositeCellSide(int side);

/// Whether the mesh's faces on the cell side cover all of it (so a neighbour's geometry on that
/// side is hidden behind them).
bool CoversCellSide(const MeshData& mesh, int side);

/// A copy without the triangles that lie on the hidden sides (on the side's plane or just
/// outside it, facing out: faces, panes, trims). Unused vertices are dropped; the bounds stay the
/// whole mesh's, so colliders and culling see the same piece.
MeshData WithoutCellSides(const MeshData& mesh, std::uint8_t hiddenSides);

/// The shared copy of mesh without the hidden sides, made once per mesh and mask; the mesh
/// itself when nothing is hidden.
std::shared_ptr<Mesh> ShellMesh(const std::shared_ptr<Mesh>& mesh, std::uint8_t hiddenSides);

/// On a building's root: gives its pieces their whole meshes back once any of them is knocked
/// out, moved, released from its kinematic hold or re-tagged, before the frame is drawn.
struct ShellFaces : ComponentOf<ShellFaces> {
  struct Piece {
    Handle<SceneObject> object;
    std::shared_ptr<Mesh> whole;
    Vec3 localPosition;
  };
  std::vector<Piece> pieces;
  bool standing = true;  ///< false once the whole meshes are back

  /// Registers a piece that now draws a shell mesh; whole is what it gets back.
  void Add(SceneObject& piece, std::shared_ptr<Mesh> whole);
  /// Every piece back to its whole mesh (once).
  void Restore();
  void OnLateFrame() override;
};

}  // namespace rubble
