#pragma once
// The mini map in the corner of the gameplay screen: a second camera looks straight down on the
// whole city and draws into a texture that the map shows live; every standing building carries a
// marker that goes out when the building falls. The map is turned like the player's view (the
// top of the map is the direction the free camera looks).
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/color.h"
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"

namespace rubble {

class Camera;
class Engine;
class SceneObject;
struct Destruction;

struct MiniMap : ComponentOf<MiniMap> {
  Vec3 center;              ///< world point at the middle of the map
  float halfExtent = 150;   ///< world units from the middle to the map's edge
  Handle<Camera> mapCamera;
  Handle<SceneObject> markerRoot;  ///< markers are created under it
  Color markerColor{1.0f, 0.35f, 0.2f, 1};
  float markerSize = 18;    ///< reference units
  int standing = 0;         ///< buildings marked on the last frame
  /// The renderer's texture the map camera draws into (0: none); the map owns it, since the
  /// scene makes a new one on every load.
  std::uint32_t mapTexture = 0;

  /// Where a world point lies on the map: (0,0) top-left .. (1,1) bottom-right.
  Vec2 MapPoint(Vec3 world) const;

  void OnFrame() override;
  void OnDestroy() override;

 private:
  void CollectBuildings();
  std::vector<Handle<Destruction>> buildings;
  std::vector<Handle<SceneObject>> markers;
};

/// Builds the map's camera (drawing into a render texture when a renderer exists) and its view
/// and markers on the frame of the gameplay screen's "MiniMap" canvas.
MiniMap& BuildMiniMap(Engine& engine, SceneObject& miniMapFrame, Vec3 center, float halfExtent);

}  // namespace rubble
