#pragma once
// Shared, immutable assets of the toon city: the meshes and materials every piece, car, tree and
// pad draws with. Built once on first use and shared by every scene that asks (assets are
// never edited; per-object colour changes go through a renderer's own material instance).
#include <array>
#include <memory>

#include "content/city_meshes.h"
#include "platform/math/color.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace rubble::content {

/// A lit material of one colour.
std::shared_ptr<Material> MakeLit(const std::string& name, Color color);
/// A lit material that also glows in its own colour (lights, exhaust).
std::shared_ptr<Material> MakeGlow(const std::string& name, Color color, float glow = 1.0f);

struct ToonAssets {
  static constexpr int kWallColours = 8;

  std::array<std::shared_ptr<Mesh>, kPieceShapeCount> pieces;
  std::shared_ptr<Mesh> car, missile, launchPad;
  std::array<std::shared_ptr<Mesh>, 2> trees, meteors;
  std::shared_ptr<Mesh> unitQuad;  ///< 1 x 1 on y = 0 facing up

  std::array<std::shared_ptr<Material>, kWallColours> walls;
  std::shared_ptr<Material> glass, door, roof, spire, band;
  std::shared_ptr<Material> grass, road, roadLine, sidewalk, plaza, water;
  std::shared_ptr<Material> trunk;
  std::array<std::shared_ptr<Material>, 2> leaves;
  std::shared_ptr<Material> carGlass, tyre, carLight;
  std::shared_ptr<Material> padBase, padLight;
  std::shared_ptr<Material> nozzle;
  std::shared_ptr<Material> dust, smoke;

  /// The accent material of a piece shape (sub-mesh 1).
  const std::shared_ptr<Material>& Accent(PieceShape shape) const;

  static const ToonAssets& Get();
};

/// The colours that give the city its toon look (bright, slightly desaturated).
namespace palette {
inline constexpr Color kGrass{0.45f, 0.74f, 0.33f, 1};
inline constexpr Color kRoad{0.27f, 0.28f, 0.32f, 1};
inline constexpr Color kLine{0.96f, 0.92f, 0.72f, 1};
inline constexpr Color kSidewalk{0.56f, 0.57f, 0.60f, 1};
inline constexpr Color kPlaza{0.74f, 0.66f, 0.54f, 1};
inline constexpr Color kSkyTop{0.30f, 0.56f, 0.92f, 1};
inline constexpr Color kSkyHorizon{0.74f, 0.87f, 0.98f, 1};
}  // namespace palette

/// Car paint colours to pick from.
Color CarPaint(int index);

}  // namespace rubble::content
