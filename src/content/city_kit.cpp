#include "content/city_kit.h"

#include <string>

#include "content/toon_assets.h"

namespace rubble::content {

const CityKit& ToonKit() {
  static const CityKit kit = [] {
    const ToonAssets& a = ToonAssets::Get();
    CityKit k;
    k.pieces = a.pieces;
    k.walls.assign(a.walls.begin(), a.walls.end());
    for (int s = 0; s < kPieceShapeCount; ++s) k.accents[static_cast<std::size_t>(s)] = a.Accent(static_cast<PieceShape>(s));
    k.floor = {a.grass, a.road, a.sidewalk, a.roadLine, a.plaza};
    k.trees.assign(a.trees.begin(), a.trees.end());
    k.trunk = a.trunk;
    k.leaves.assign(a.leaves.begin(), a.leaves.end());
    k.car = a.car;
    k.carParts = {a.carGlass, a.tyre, a.carLight};
    for (int i = 0; i < 6; ++i) k.carPaints.push_back(MakeLit("car_paint" + std::to_string(i), content::CarPaint(i)));
    k.launchPad = a.launchPad;
    k.padMaterials = {a.padBase, a.padLight};
    return k;
  }();
  return kit;
}

}  // namespace rubble::content
