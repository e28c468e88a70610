/*
 * Assembles the toon kit from the shared toon assets and hands a kit's generated pictures to the
 * current renderer. The kit is built on the first ToonKit call and the same object is returned
 * afterwards, so its address can serve as the key in UploadKitPictures. The toon kit sets no
 * pictures and no lamp, so uploading it returns early.
 */
#include "content/city_kit.h"

#include <algorithm>
#include <string>

#include "content/toon_assets.h"
#include "platform/render/renderer.h"

namespace rubble::content {

const CityKit& ToonKit() {
  static const CityKit kit = [] {
    const ToonAssets& a = ToonAssets::Get();
    CityKit k;
    k.pieces = a.pieces;
    k.walls.assign(a.walls.begin(), a.walls.end());
    // Accents are indexed by the enum's numeric value, so PieceShape must stay contiguous from 0.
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

// Remembers the last renderer served per kit: a repeat call returns early, and a different
// renderer makes the textures anew.
void UploadKitPictures(const CityKit& kit) {
  // Renderers come and go (tests make one per case): remember which one holds the pictures.
  static std::vector<std::pair<const CityKit*, const Renderer*>> uploaded;
  Renderer* renderer = Renderer::Current();
  if (!renderer || kit.pictures.empty()) return;
  auto it = std::find_if(uploaded.begin(), uploaded.end(), [&](const auto& e) { return e.first == &kit; });
  if (it != uploaded.end() && it->second == renderer) return;
  if (it == uploaded.end()) it = uploaded.insert(uploaded.end(), {&kit, nullptr});
  it->second = renderer;
  for (const auto& p : kit.pictures)
    p.material->SetMainTexture(renderer->CreateTexture(p.picture.size, p.picture.size, p.picture.rgba.data()));
}

}  // namespace rubble::content
