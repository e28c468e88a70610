#pragma once
// Everything a city style draws with: the meshes of its building pieces, cars, trees, launch
// pads and street lamps, and their materials. Each style (toon, robot, real) has one kit, built
// once on first use and shared by every scene of that style. The builder only picks from a kit,
// so a new look is a new kit, not a new builder.
#include <array>
#include <memory>
#include <vector>

#include "content/city_meshes.h"
#include "content/city_textures.h"
#include "platform/math/color.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace rubble::content {

/// Sub-meshes of the city floor, in this order.
enum FloorPart { kFloorGround, kFloorRoad, kFloorWalk, kFloorLine, kFloorPlaza, kFloorPartCount };

struct CityKit {
  std::array<std::shared_ptr<Mesh>, kPieceShapeCount> pieces;
  /// Wall material per colour index (the index wraps).
  std::vector<std::shared_ptr<Material>> walls;
  /// Sub-mesh 1 of each piece shape (glass, door, roof, spire, band).
  std::array<std::shared_ptr<Material>, kPieceShapeCount> accents;
  /// The accents that light up at night (windows); the builder's night lights drive their glow.
  std::vector<std::shared_ptr<Material>> nightGlow;

  std::array<std::shared_ptr<Material>, kFloorPartCount> floor;

  /// Trees (sub-mesh 0 trunk, 1 crown); empty: a style without trees.
  std::vector<std::shared_ptr<Mesh>> trees;
  std::shared_ptr<Material> trunk;
  std::vector<std::shared_ptr<Material>> leaves;

  /// A car: sub-mesh 0 is the paint, the others use carParts in order.
  std::shared_ptr<Mesh> car;
  std::vector<std::shared_ptr<Material>> carParts;
  std::vector<std::shared_ptr<Material>> carPaints;

  std::shared_ptr<Mesh> launchPad;
  std::vector<std::shared_ptr<Material>> padMaterials;

  /// Street lamp (sub-mesh 0 post, 1 lamp head) and the pool of light it throws on the ground
  /// at night; null: a style without lamps.
  std::shared_ptr<Mesh> lamp;
  std::vector<std::shared_ptr<Material>> lampMaterials;
  std::shared_ptr<Mesh> lightPool;
  std::shared_ptr<Material> lightPoolMaterial;

  /// Materials that show a generated picture; UploadKitPictures hands them to the renderer.
  struct Pictured {
    std::shared_ptr<Material> material;
    Picture picture;
  };
  std::vector<Pictured> pictures;

  const std::shared_ptr<Material>& Wall(int colour) const {
    const int n = static_cast<int>(walls.size());
    return walls[static_cast<std::size_t>(((colour % n) + n) % n)];
  }
  const std::shared_ptr<Material>& Accent(PieceShape shape) const { return accents[static_cast<std::size_t>(shape)]; }
  const std::shared_ptr<Material>& CarPaint(int paint) const {
    const int n = static_cast<int>(carPaints.size());
    return carPaints[static_cast<std::size_t>(((paint % n) + n) % n)];
  }
};

/// The toon city: bright, flat-shaded, lawns and round trees.
const CityKit& ToonKit();
/// The future city: metal and glass towers with neon trims, landing pads, hover cars.
const CityKit& RobotKit();
/// The realistic city: brick, concrete and glass walls with generated pictures, asphalt with
/// white lanes, lamp posts, sedans and leafy trees.
const CityKit& RealKit();

/// Gives the kit's pictures to the current renderer (once per renderer; nothing without one)
/// and sets them as the materials' main texture.
void UploadKitPictures(const CityKit& kit);

}  // namespace rubble::content
