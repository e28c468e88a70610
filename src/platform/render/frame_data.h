#pragma once
// One frame as the renderer hands it to a backend: sorted, batched draw lists and the lighting
// state, with no GPU types. Internal to the renderer and its backends.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/mat4.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/overlay.h"
#include "platform/render/post_processing.h"
#include "platform/render/render_settings.h"

namespace rubble {

/// Instances of one mesh sub-mesh drawn with one material in one call.
struct DrawBatch {
  /// A submesh value that draws every sub-mesh at once (shadow casters need no materials).
  static constexpr std::uint32_t kAllSubMeshes = 0xffffffffu;
  const Mesh* mesh = nullptr;
  std::uint32_t submesh = 0;
  const Material* material = nullptr;  ///< null in the shadow pass
  std::uint32_t firstInstance = 0;     ///< into FrameData::instances
  std::uint32_t instanceCount = 0;
  bool still = false;  ///< a merged mesh of still objects (in world space, one instance)
  /// Plain materials whose colours the sub-mesh's vertices pick by uv.x (material is the first);
  /// null for one material.
  const std::vector<std::shared_ptr<Material>>* palette = nullptr;
  std::uint64_t mergedAt = 0;  ///< a merged mesh: the still version it was merged at
};

/// Camera-facing effect geometry (particles, trails, lines): plain triangles.
struct EffectVertex {
  Vec3 position;  ///< world space
  Vec2 uv;        ///< 0..1 across a quad; ribbons carry u + 2 (u along, v across)
  Color color;
};

struct EffectBatch {
  const Material* material = nullptr;
  std::uint32_t firstVertex = 0;
  std::uint32_t vertexCount = 0;
};

struct FrameData {
  int width = 0, height = 0;  ///< output pixels
  /// The 3D scene is drawn at this fraction of the output size and scaled up; the overlay is not.
  float sceneScale = 1.0f;
  int shadowMapSize = 2048;  ///< texels per side of the sun's shadow map this frame
  int shadowInterval = 1;    ///< the shadow map is redrawn every this many frames
  bool hasCamera = false;
  Mat4 view, projection, viewProjection;
  Vec3 cameraPosition;
  float nearClip = 0.3f, farClip = 1000.0f;
  bool drawSky = false;
  const Material* sky = nullptr;
  Color clearColor = Color::Black();

  bool hasSun = false;
  Vec3 sunDirection{0, -1, 0};  ///< the direction light travels, unit
  Color sunColor = Color::White();  ///< colour × intensity
  bool shadows = false;
  bool softShadows = true;
  float shadowStrength = 1.0f;
  float shadowBias = 0.05f;
  Mat4 shadowViewProjection;
  float shadowTexelWorld = 0.1f;  ///< world size of one shadow-map texel

  Color ambient;
  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor;
  float fogDensity = 0.0f, fogStart = 0.0f, fogEnd = 1.0f;

  std::vector<Mat4> instances;  ///< model matrices, indexed by the batches
  std::vector<DrawBatch> opaque;
  std::vector<DrawBatch> transparent;  ///< back to front
  std::vector<DrawBatch> shadowCasters;       ///< things that move (or may): drawn every time
  std::vector<DrawBatch> stillShadowCasters;  ///< merged still objects: may be kept between frames
  std::uint64_t stillVersion = 0;             ///< changes whenever the merged still objects do
  std::uint64_t stillDissolves = 0;           ///< changes whenever a merged group is dissolved
  std::vector<EffectVertex> effectVertices;
  std::vector<EffectBatch> effects;

  Vignette vignette;  ///< inactive unless a volume switched it on
  const std::vector<OverlayBatch>* overlay = nullptr;

  void Clear();
};

/// Counters of the last frame.
struct FrameStats {
  int drawCalls = 0;       ///< every draw call issued, all passes
  int shadowDrawCalls = 0;
  int batches = 0;         ///< opaque + transparent mesh batches
  int objectsDrawn = 0;    ///< mesh sub-mesh instances that passed culling
  int objectsCulled = 0;
  int meshUploads = 0;
  int meshesRefused = 0;
  int particles = 0;
  int overlayBatches = 0;
  int cameraTargets = 0;   ///< camera views drawn into render textures
  long long triangles = 0;
  /// The screen's draws by kind (before the backend issues them; a kept shadow map issues none of
  /// its casters): what a frame's draw calls are spent on.
  struct Breakdown {
    int stillBatches = 0;      ///< merged still objects: one per block and material
    int stillGroups = 0;       ///< blocks those come from
    int instanced = 0;         ///< opaque instanced batches of objects that move (or may)
    int transparent = 0;
    int effects = 0;           ///< particles, trails and lines, one per material
    int sky = 0;
    int overlay = 0;           ///< UI batches
    int post = 0;              ///< full-screen passes after the scene (vignette)
    int shadowCasters = 0;     ///< moving casters
    int stillShadowCasters = 0;
  } breakdown;
};

/// The draw calls a backend issues for a frame (the null backend reports this count).
void CountDrawCalls(const FrameData& frame, FrameStats& stats);

}  // namespace rubble
