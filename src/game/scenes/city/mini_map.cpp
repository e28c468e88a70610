#include "game/scenes/city/mini_map.h"

#include <algorithm>
#include <string>

#include "game/destruction/destruction.h"
#include "platform/core/engine.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace rubble {
namespace {

constexpr int kMapPixels = 256;

}  // namespace

Vec2 MiniMap::MapPoint(Vec3 world) const {
  // The map's up is world +x and its right world -z, like the free camera's view.
  const float size = std::max(halfExtent, 1.0f) * 2;
  return {Clamp01(0.5f - (world.z - center.z) / size), Clamp01(0.5f - (world.x - center.x) / size)};
}

void MiniMap::CollectBuildings() {
  for (Destruction* d : Engine::Current().FindAll<Destruction>()) buildings.emplace_back(d);
  SceneObject* root = markerRoot.Get();
  if (!root) return;
  for (std::size_t i = 0; i < buildings.size(); ++i) {
    SceneObject& m = Engine::Current().CreateObject("Marker" + std::to_string(i), root);
    RectTransform& rt = m.AddComponent<RectTransform>();
    rt.sizeDelta = {markerSize, markerSize};
    Image& img = m.AddComponent<Image>();
    img.color = markerColor;
    img.raycastTarget = false;
    markers.emplace_back(&m);
  }
}

void MiniMap::OnDestroy() {
  if (mapTexture == 0) return;
  if (Camera* cam = mapCamera.Get()) {
    // A camera outliving its map must not draw into a texture that is gone, nor to the screen.
    cam->SetEnabled(false);
    cam->targetTexture = 0;
  }
  if (Renderer* r = Renderer::Current()) r->DestroyTexture(mapTexture);
  mapTexture = 0;
}

void MiniMap::OnFrame() {
  // A switched-off map (the level was lost) stops its camera too.
  if (Camera* cam = mapCamera.Get()) {
    const Canvas* canvas = Object().GetComponentInParent<Canvas>();
    const bool shown = !canvas || canvas->Enabled();
    if (cam->Enabled() != shown) cam->SetEnabled(shown);
  }
  // The building set is placed when the level starts, after the map was built.
  if (buildings.empty()) CollectBuildings();
  standing = 0;
  for (std::size_t i = 0; i < buildings.size(); ++i) {
    Destruction* d = buildings[i].Get();
    const bool up = d && !d->isDestroyed && d->Object().ActiveInHierarchy();
    standing += up ? 1 : 0;
    SceneObject* m = i < markers.size() ? markers[i].Get() : nullptr;
    if (!m) continue;
    if (m->ActiveSelf() != up) m->SetActive(up);
    if (!up) continue;
    const Vec2 p = MapPoint(d->GetTransform().Position());
    if (auto* rt = m->GetComponent<RectTransform>()) {
      rt->anchorMin = rt->anchorMax = p;
      rt->SetAnchoredPosition({0, 0});
    }
  }
}

MiniMap& BuildMiniMap(Engine& engine, SceneObject& frame, Vec3 center, float halfExtent) {
  // The camera: straight down, turned so that the map's up is the free camera's forward (+x).
  SceneObject& camObject = engine.CreateObject("MiniMapCamera");
  camObject.GetTransform().SetPosition(center + Vec3{0, 400, 0});
  camObject.GetTransform().SetEulerAngles({90, 90, 0});
  Camera& cam = camObject.AddConfigured<Camera>([&](Camera& c) {
    c.orthographic = true;
    c.orthographicSize = halfExtent;
    c.nearClipPlane = 1;
    c.farClipPlane = 600;
    c.clearFlags = CameraClear::SolidColor;
    c.backgroundColor = {0.05f, 0.07f, 0.09f, 1};
    c.targetInterval = 3;  // a live map, at a third of the frame rate
    if (Renderer* r = Renderer::Current()) c.targetTexture = r->CreateRenderTexture(kMapPixels, kMapPixels);
  });

  // The view: the camera's picture inside the frame (rows of a camera image run from the
  // bottom, so the picture is flipped).
  SceneObject& view = engine.CreateObject("View", &frame);
  view.AddComponent<RectTransform>().Stretch();
  Image& img = view.AddComponent<Image>();
  img.raycastTarget = false;
  if (cam.targetTexture != 0) {
    UiSystem& ui = UiSystem::Ensure();
    img.picture.texture = ui.Textures().AddExternal(cam.targetTexture, kMapPixels, kMapPixels);
    img.picture.uvMin = {0, 1};
    img.picture.uvMax = {1, 0};
  } else {
    img.color = {0.12f, 0.16f, 0.14f, 1};  // no renderer: a plain panel under the markers
  }
  SceneObject& markers = engine.CreateObject("Markers", &frame);
  markers.AddComponent<RectTransform>().Stretch();

  return frame.AddConfigured<MiniMap>([&](MiniMap& m) {
    m.center = center;
    m.halfExtent = halfExtent;
    m.mapCamera = cam;
    m.markerRoot = markers;
    m.mapTexture = cam.targetTexture;
  });
}

}  // namespace rubble
