#pragma once
// What holds a building up. Every node is a box of the building's layout in the building's own
// space: a piece, or a hidden fill cell (the solid inside a hollow shell of pieces, which no hit
// can reach). A node stands on the node under it when the two touch (the lower one's top at the
// upper one's bottom) and their footprints overlap; it leans on the nodes beside it on the same
// floor whose faces touch its own.
//
// The rule: a node is held when it sits on the ground, or on a held node below it, or when it
// hangs sideways, along its floor, at most `maxOverhang` steps from a node of that floor that is
// held from below. So a short overhang stays, a long one and a floating island fall. Fill cells
// carry load but never stand on the ground by themselves: a shell whose ground floor is gone
// falls, hollow core and all.
#include <cstdint>
#include <vector>

#include "platform/math/bounds.h"

namespace rubble {

struct SupportNode {
  Bounds box;      ///< building space
  int piece = -1;  ///< index of the piece, or -1 for a hidden fill cell
};

class SupportGraph {
 public:
  /// Sideways steps a node may hang from a node held from below.
  static constexpr int kDefaultOverhang = 2;

  SupportGraph() = default;
  /// Links the nodes; groundY is the ground's height in the same space.
  SupportGraph(std::vector<SupportNode> nodes, float groundY, int maxOverhang = kDefaultOverhang);

  /// The pieces that still stand (standing[piece]) but are no longer held, ascending. A piece
  /// index outside `standing` counts as gone.
  std::vector<int> Unheld(const std::vector<std::uint8_t>& standing) const;

  std::size_t NodeCount() const { return nodes.size(); }
  /// Number of pieces the nodes name (largest piece index + 1).
  int PieceCount() const { return pieceCount; }
  const std::vector<SupportNode>& Nodes() const { return nodes; }
  /// Nodes that node i stands on.
  const std::vector<int>& Below(std::size_t i) const { return below[i]; }
  /// Nodes beside node i on its floor.
  const std::vector<int>& Beside(std::size_t i) const { return beside[i]; }

 private:
  std::vector<SupportNode> nodes;
  std::vector<std::vector<int>> below, beside;
  std::vector<std::uint8_t> grounded;
  std::vector<int> floorOrder;     // node indices by floor (bottom height), bottom first
  std::vector<int> floorStart;     // start of each floor in floorOrder, plus the end
  int maxOverhang = kDefaultOverhang;
  int pieceCount = 0;
};

}  // namespace rubble
