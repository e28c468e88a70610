// Every piece shape of every city kit breaks into lumps of its own body: a few sets, each of
// several closed chunks with their broken faces, which together nearly refill the body (only
// slivers are left to the dust), and the shell copy a standing piece shows breaks the same way.
#include <gtest/gtest.h>

#include "content/city_kit.h"
#include "fracture/mesh_invariants.h"
#include "fracture/mesh_volume.h"
#include "game/fracture/debris_chunks.h"
#include "game/scenes/city/shell_faces.h"
#include "platform/render/mesh.h"

namespace rubble {
namespace {

TEST(DebrisChunks, EveryKitPieceBreaksIntoClosedLumpsThatRefillItsBody) {
  for (const content::CityKit* kit : {&content::ToonKit(), &content::RobotKit(), &content::RealKit()}) {
    for (std::size_t shape = 0; shape < kit->pieces.size(); ++shape) {
      const auto& piece = kit->pieces[shape];
      const DebrisShape* sets = DebrisChunks::Prepare(piece);
      ASSERT_NE(sets, nullptr) << piece->Data().name;
      EXPECT_EQ(DebrisChunks::Prepare(piece), sets) << "made once, then cached";
      ASSERT_EQ(sets->sets.size(), static_cast<std::size_t>(DebrisChunks::kSets)) << piece->Data().name;
      for (const auto& set : sets->sets) {
        ASSERT_GE(set.size(), 3u) << piece->Data().name;
        double volume = 0;
        for (const DebrisChunk& c : set) {
          const MeshData& m = c.mesh->Data();
          const auto report = fracture::CheckClosed(m);
          EXPECT_TRUE(report.Watertight()) << m.name << " open " << report.openEdges << " mis " << report.misorientedEdges << " unbalanced " << report.unbalancedEdges;
          EXPECT_GT(fracture::Area(m, 1), 0.0f) << "a chunk shows broken faces: " << m.name;
          EXPECT_LT(m.bounds.center.Length(), 1e-4f) << "centred on itself";
          volume += fracture::Volume(m);
        }
        // Roof and spire bodies are the lower part of the cell; a block fills it.
        EXPECT_GT(volume, 0.3) << piece->Data().name;
        EXPECT_LE(volume, 1.0 + 1e-3) << piece->Data().name;
      }
      // A standing piece draws a copy without its hidden sides; it breaks like the whole.
      const auto shell = ShellMesh(piece, kSidePosX | kSideNegY);
      if (shell != piece) {
        DebrisChunks::Alias(shell, piece);
        EXPECT_EQ(DebrisChunks::Find(shell.get()), sets);
      }
    }
  }
}

}  // namespace
}  // namespace rubble
