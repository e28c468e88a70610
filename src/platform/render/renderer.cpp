/*
 * Turns the live render components into a FrameData and hands it to a drawing backend. Submit runs
 * BuildFrame, which picks the screen camera, culls and batches meshes in BuildView and adds
 * particles, trails and lines in BuildEffects; DrawCameraTargets then repeats BuildView for
 * cameras with a target texture, and the screen frame is drawn last. All views share the scratch
 * lists, the stats and the record of uploaded meshes. Frames hold raw pointers to meshes and
 * materials, so they must be drawn before those change.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_processing.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_settings.h"
#include "platform/render/trail_renderer.h"

namespace rubble {
namespace {

// The renderer constructed last; not owned. Destroying it leaves null here, even if an older
// renderer is still alive.
Renderer* gCurrent = nullptr;

// The coefficients are not scaled to unit length, so the sum tells the side of a point, not its
// distance.
struct Plane4 {
  float a, b, c, d;
};

// Frustum planes of a GL clip-space matrix (points inside have a·x + b·y + c·z + d >= 0).
void ExtractPlanes(const Mat4& m, Plane4 out[6]) {
  // Clip x is row 0 times the point and clip w is row 3, so -w <= x <= w becomes (r3 + r0)·p >= 0
  // and (r3 - r0)·p >= 0. The other axes follow the same way.
  auto row = [&](int r) { return Vec4(m.At(r, 0), m.At(r, 1), m.At(r, 2), m.At(r, 3)); };
  const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // The order is part of the contract: the four side planes come first, then near and far, so a
  // caller can pass a count of 4 to BoxInside to leave depth open.
  const Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (int i = 0; i < 6; ++i) out[i] = {p[i].x, p[i].y, p[i].z, p[i].w};
}

// Rejects a box only when it lies wholly behind one plane. A box outside near a corner can pass,
// which costs a draw but loses nothing visible.
bool BoxInside(const Plane4 planes[6], int count, const Bounds& b) {
  for (int i = 0; i < count; ++i) {
    const Plane4& p = planes[i];
    // The reach of the box along the plane normal. For the plane x >= 0 and an x extent of 2, a
    // centre at x = -1.5 gives -1.5 + 2 = 0.5, so the box is kept.
    const float r = b.extents.x * std::fabs(p.a) + b.extents.y * std::fabs(p.b) + b.extents.z * std::fabs(p.c);
    if (p.a * b.center.x + p.b * b.center.y + p.c * b.center.z + p.d + r < 0) return false;
  }
  return true;
}

// World box of a local box under an affine matrix (centre moved, extents through |M|).
Bounds TransformBounds(const Bounds& b, const Mat4& m) {
  Bounds out;
  out.center = m.MultiplyPoint3x4(b.center);
  const Vec3 e = b.extents;
  // Absolute values make the new box enclose the turned one whatever the signs in the matrix. A
  // unit-extent box turned 45 degrees about y gets x and z extents of about 1.41.
  out.extents = {std::fabs(m.m[0]) * e.x + std::fabs(m.m[4]) * e.y + std::fabs(m.m[8]) * e.z,
                 std::fabs(m.m[1]) * e.x + std::fabs(m.m[5]) * e.y + std::fabs(m.m[9]) * e.z,
                 std::fabs(m.m[2]) * e.x + std::fabs(m.m[6]) * e.y + std::fabs(m.m[10]) * e.z};
  return out;
}

// Decides from environment variables alone, without trying to open anything. A dummy or offscreen
// SDL driver wins over a display that is set, and an empty display variable counts as unset.
bool EnvironmentHasDisplay() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) return false;
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

}  // namespace

// The vectors keep their capacity, so later frames reuse the memory. Matrices, sun and fog values
// are left as they were; hasCamera, hasSun and shadows tell whether they apply.
void FrameData::Clear() {
  instances.clear();
  opaque.clear();
  transparent.clear();
  shadowCasters.clear();
  stillShadowCasters.clear();
  effectVertices.clear();
  effects.clear();
  hasCamera = drawSky = hasSun = shadows = false;
  sky = nullptr;
  vignette = Vignette{};
  overlay = nullptr;
}

// Working lists of BuildView, kept between calls to save allocations. Their contents are valid
// only during one call.
struct Renderer::Scratch {
  struct Item {
    std::uint64_t materialId;  // sort keys kept inline: no pointer chasing while sorting
    std::uint64_t meshId;
    std::uint32_t submesh;
    // An index rather than a pointer, because models may reallocate while items are being queued.
    std::uint32_t model;  // index into models
    const Mesh* mesh;
    const Material* material;
    float depth;  // view depth, for transparent order
    // True for a merged world-space mesh; it decides the opaque order and is passed on to the
    // DrawBatch.
    bool still = false;
    // Points into a StillBatches group and is not owned; null for plain instances and shadow
    // items.
    const std::vector<std::shared_ptr<Material>>* palette = nullptr;
    std::uint64_t mergedAt = 0;
  };
  std::vector<Mat4> models;
  std::vector<Item> opaque, transparent, shadow, stillShadow;
  std::vector<std::uint32_t> order;
};

// ---- creation ----------------------------------------------------------------------------

std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& o) {
  // Works down a chain: window, offscreen, null backend. A missing GL context therefore costs the
  // picture but does not fail the call.
  std::unique_ptr<RenderBackend> backend;
  RenderBackendKind kind = o.backend;
  if (kind == RenderBackendKind::Auto) kind = EnvironmentHasDisplay() ? RenderBackendKind::Window : RenderBackendKind::Offscreen;
  if (kind != RenderBackendKind::Null) {
    GlBackendRequest req;
    req.window = kind == RenderBackendKind::Window;
    req.width = o.width;
    req.height = o.height;
    req.title = o.title;
    req.vsync = o.vsync;
    req.shadowMapSize = o.shadowMapSize;
    std::string error;
    backend = CreateGlBackend(req, error);
    // Tests the requested backend, not the resolved kind: a caller who asked for a window
    // explicitly goes straight to the null backend instead of silently getting an offscreen one.
    if (!backend && o.backend == RenderBackendKind::Auto && req.window) {
      // A display that will not give us a GL window may still render offscreen.
      req.window = false;
      std::string offscreenError;
      backend = CreateGlBackend(req, offscreenError);
      if (!backend) error += "; offscreen: " + offscreenError;
    }
    if (!backend) Log::Warning("Renderer: no OpenGL 3.3 context (" + error + "); using the null renderer");
  }
  if (!backend) backend = CreateNullBackend(o.width, o.height);
  auto renderer = std::make_unique<Renderer>(std::move(backend));
  // Set after construction because the constructor takes only the backend. A later SetQuality
  // replaces this size with that of its level.
  renderer->shadowMapSize = o.shadowMapSize;
  return renderer;
}

// The backend must not be null, as its size is read at once. The additive default serves particles
// and trails without a material, the transparent one serves lines.
Renderer::Renderer(std::unique_ptr<RenderBackend> b) : backend(std::move(b)), scratch(std::make_unique<Scratch>()) {
  backend->OutputSize(width, height);
  defaultAdditive = Material::Create(ShaderKind::Additive, "Default-Particle");
  defaultTransparent = Material::Create(ShaderKind::Transparent, "Default-Line");
  gCurrent = this;
}

Renderer::~Renderer() {
  // A newer renderer may have taken over as current, and it must stay so when this one goes.
  if (gCurrent == this) gCurrent = nullptr;
}

Renderer* Renderer::Current() { return gCurrent; }

std::string_view Renderer::BackendName() const { return backend->Name(); }
bool Renderer::IsNull() const { return backend->IsNull(); }
void* Renderer::NativeWindow() { return backend->NativeWindow(); }
float Renderer::PixelScale() const { return backend->PixelScale(); }
void Renderer::Finish() { backend->Finish(); }

void Renderer::SetOutputSize(int w, int h) {
  if (w <= 0 || h <= 0) {
    Log::Error("Renderer: output size " + std::to_string(w) + "x" + std::to_string(h) + " refused");
    return;
  }
  backend->SetOutputSize(w, h);
  // Read back instead of assumed, since a window backend follows the user and may not take the
  // requested size.
  backend->OutputSize(width, height);
}

// ---- textures ----------------------------------------------------------------------------

TextureHandle Renderer::CreateTexture(int w, int h, const std::uint8_t* rgba) {
  return CreateTexture(w, h, TextureFormat::Rgba8, rgba);
}

// Returns 0 when the size is refused. The size and format are recorded because UpdateTexture and
// TextureBytes work from them.
TextureHandle Renderer::CreateTexture(int w, int h, TextureFormat format, const std::uint8_t* pixels) {
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192) {
    Log::Error("Renderer: texture size " + std::to_string(w) + "x" + std::to_string(h) + " refused");
    return 0;
  }
  // Handles count up and are not reused after DestroyTexture, so an old handle misses the map
  // instead of naming a newer texture.
  const TextureHandle handle = nextTexture++;
  textures[handle] = {w, h, format};
  backend->CreateTexture(handle, w, h, format, pixels);
  return handle;
}

bool Renderer::UpdateTexture(TextureHandle handle, int x, int y, int w, int h, const std::uint8_t* pixels) {
  const auto it = textures.find(handle);
  if (it == textures.end()) {
    Log::Error("Renderer: update of unknown texture " + std::to_string(handle));
    return false;
  }
  const TextureInfo& t = it->second;
  // The rectangle must fit entirely; it is refused, not clipped. On a texture 256 wide, x = 200
  // with w = 56 ends at 256 and passes, while w = 57 does not.
  if (!pixels || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > t.w || y + h > t.h) {
    Log::Error("Renderer: texture " + std::to_string(handle) + " update " + std::to_string(w) + "x" +
               std::to_string(h) + " at " + std::to_string(x) + "," + std::to_string(y) + " is outside its " +
               std::to_string(t.w) + "x" + std::to_string(t.h) + " pixels");
    return false;
  }
  backend->UpdateTexture(handle, t.format, x, y, w, h, pixels);
  return true;
}

TextureHandle Renderer::CreateRenderTexture(int w, int h) {
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) {
    Log::Error("Renderer: render texture size " + std::to_string(w) + "x" + std::to_string(h) + " refused");
    return 0;
  }
  const TextureHandle handle = nextTexture++;
  // The last flag marks a render target. DrawCameraTargets skips cameras whose texture lacks it.
  textures[handle] = {w, h, TextureFormat::Rgba8, true};
  backend->CreateRenderTarget(handle, w, h);
  return handle;
}

std::size_t Renderer::TextureBytes() const {
  std::size_t bytes = 0;
  for (const auto& [handle, t] : textures) {
    const std::size_t texels = static_cast<std::size_t>(t.w) * static_cast<std::size_t>(t.h);
    // A render target counts 8 bytes per texel, as it has a depth buffer beside its colour: 512 x
    // 256 gives 131072 texels and 1048576 bytes.
    bytes += texels * (t.renderTarget ? 8 : t.format == TextureFormat::Rgba8 ? 4 : 1);
  }
  return bytes;
}

void Renderer::DestroyTexture(TextureHandle handle) {
  // An unknown or already destroyed handle erases nothing, so the backend is not called for it.
  if (textures.erase(handle)) backend->DestroyTexture(handle);
}

// Replaces the previous batches. They are kept and drawn again in later frames until the next
// call, because BuildFrame only points the frame at them.
void Renderer::SubmitOverlay(std::vector<OverlayBatch> batches) { overlay = std::move(batches); }

// ---- frame -------------------------------------------------------------------------------

// The deepest live camera is drawn, so a scene shows a second view (a unit's follow camera) by
// switching on a camera deeper than its main one, and back by switching it off. At equal
// depth the main camera wins, then the camera that went live first.
Camera* Renderer::RenderCamera() {
  Camera* best = nullptr;
  std::uint64_t bestOrder = 0;
  for (Camera* c : Camera::All()) {
    // Cameras with a target texture draw into it, not to the screen.
    if (!c->IsActiveAndEnabled() || c->targetTexture != 0) continue;
    const std::uint64_t order = c->LiveOrder();
    if (!best || c->depth > best->depth) {
      best = c;
      bestOrder = order;
      continue;
    }
    if (c->depth < best->depth) continue;
    const bool main = c->Object().CompareTag("MainCamera"), bestMain = best->Object().CompareTag("MainCamera");
    // Reached only at equal depth. A tagged camera that went live fifth beats an untagged one that
    // went live third; between two of the same kind the lower order wins.
    if ((main && !bestMain) || (main == bestMain && order < bestOrder)) {
      best = c;
      bestOrder = order;
    }
  }
  return best;
}

void Renderer::PrepareMeshes() {
  for (std::uint64_t id : detail::TakeReleasedMeshIds()) {
    // Only meshes that were uploaded have buffers to free. The refused entry goes too, so that map
    // does not collect dead ids.
    if (uploaded.erase(id)) backend->ReleaseMesh(id);
    refused.erase(id);
  }
}

void Renderer::SetQuality(RenderQuality level) {
  quality = level;
  qualitySettings = SettingsFor(level);
  // Changing the size also makes the kept light box fail its mapSize test, so the next view with
  // shadows fits a new one.
  shadowMapSize = qualitySettings.shadowMapSize;
}

// Prepares the screen frame without drawing it. Stats are reset here, so the camera targets and
// the backend, which add to them, must run afterwards.
void Renderer::BuildFrame() {
  backend->OutputSize(width, height);
  frame.Clear();
  stats = FrameStats{};
  frame.width = width;
  frame.height = height;
  frame.sceneScale = qualitySettings.sceneScale;
  frame.shadowMapSize = shadowMapSize;
  frame.shadowInterval = qualitySettings.shadowInterval;
  frame.overlay = &overlay;
  PrepareMeshes();

  // The list has no particular order, so which volume is used is fixed only while a single one is
  // enabled with a profile.
  for (PostProcessingVolume* v : PostProcessingVolume::All()) {
    if (v->profile && v->IsActiveAndEnabled()) {
      frame.vignette = v->profile->vignette;
      frame.vignette.intensity = Clamp01(frame.vignette.intensity);
      frame.vignette.smoothness = Clamp01(frame.vignette.smoothness);
      // The clamps above work on the frame's copy and leave the profile alone. At intensity 0 the
      // effect is switched off, so it is not counted as a post pass either.
      if (frame.vignette.intensity <= 0.0f) frame.vignette.active = false;
      break;
    }
  }

  // Done for every camera before any view is built. A camera without a target, or whose target
  // handle is unknown, gets the output size.
  for (Camera* c : Camera::All()) {
    const auto target = c->targetTexture ? textures.find(c->targetTexture) : textures.end();
    c->pixelWidth = target != textures.end() ? target->second.w : width;
    c->pixelHeight = target != textures.end() ? target->second.h : height;
  }
  // Poses are followed every frame, drawn or not, so a still object is merged once it has
  // stood still long enough wherever the camera looks.
  if (mergeStillObjects) still.Update(MeshRenderer::All());
  else still.Clear();
  Camera* cam = RenderCamera();
  // Without a screen camera the frame still carries its size, vignette and overlay, and Submit
  // still draws it.
  if (!cam) return;
  BuildView(*cam, frame, true);
}

// Fills out with one camera's view; the caller must have cleared it, since batches and instances
// are appended. full adds shadows, effects and the breakdown, and needs out to be the member frame
// because BuildEffects works on that one. The scratch lists are shared, so calls cannot nest.
void Renderer::BuildView(Camera& camera, FrameData& out, bool full) {
  Camera* cam = &camera;
  const RenderSettings& rs = RenderSettings::Current();
  out.hasCamera = true;
  out.stillVersion = still.Version();
  out.stillDissolves = still.Dissolves();
  out.view = cam->WorldToCameraMatrix();
  out.projection = cam->ProjectionMatrix();
  out.viewProjection = out.projection * out.view;
  out.cameraPosition = cam->GetTransform().Position();
  out.nearClip = cam->nearClipPlane;
  out.farClip = cam->farClipPlane;
  out.clearColor = cam->backgroundColor;
  // Both the camera flag and a sky material are needed; otherwise the clear colour set above is
  // what shows.
  if (cam->clearFlags == CameraClear::Skybox && rs.skybox) {
    out.drawSky = true;
    out.sky = rs.skybox.get();
  }
  out.ambient = rs.ambientLight;
  out.fog = rs.fog;
  out.fogMode = rs.fogMode;
  out.fogColor = rs.fogColor;
  out.fogDensity = rs.fogDensity;
  out.fogStart = rs.fogStartDistance;
  out.fogEnd = rs.fogEndDistance;

  // The sun: the chosen one, else the brightest directional light.
  const Light* sun = rs.sun.Get();
  // A chosen sun that is switched off counts as no choice, so the search below takes over.
  if (sun && !sun->IsActiveAndEnabled()) sun = nullptr;
  if (!sun) {
    for (const Light* l : Light::All())
      if (l->IsActiveAndEnabled() && (!sun || l->intensity > sun->intensity)) sun = l;
  }
  if (sun) {
    out.hasSun = true;
    out.sunDirection = sun->GetTransform().Forward().Normalized();
    // Intensity is multiplied in here, so the result may exceed 1: colour (1, 0.5, 0) at intensity
    // 2 becomes (2, 1, 0).
    out.sunColor = Color(sun->color.r * sun->intensity, sun->color.g * sun->intensity, sun->color.b * sun->intensity, 1);
    // Provisional: it is cleared again further down when nothing turns out to cast.
    out.shadows = full && sun->shadows != LightShadows::None && sun->shadowStrength > 0.0f;
    out.softShadows = sun->shadows == LightShadows::Soft && qualitySettings.shadowFilter == ShadowFilter::Pcf3x3;
    out.shadowStrength = Clamp01(sun->shadowStrength);
    out.shadowBias = sun->shadowBias;
  }

  Plane4 camPlanes[6];
  ExtractPlanes(out.viewProjection, camPlanes);
  Plane4 shadowPlanes[6];
  if (out.shadows) {
    // Fit an orthographic light box around the visible part of the view up to shadowDistance.
    const float tanHalf = std::tan(cam->fieldOfView * kDegToRad * 0.5f);
    const float far = std::min(cam->farClipPlane, rs.shadowDistance);
    const float near = cam->nearClipPlane;
    const Transform& ct = cam->GetTransform();
    Vec3 corners[8];
    int k = 0;
    // At distance z the view is tanHalf * z high on each side of its axis, and that times the
    // aspect wide. With a 60 degree field of view, z = 100 gives about 57.7 up and down.
    for (float z : {near, far})
      for (float sy : {-1.0f, 1.0f})
        for (float sx : {-1.0f, 1.0f})
          corners[k++] = ct.Position() + ct.Rotation() * Vec3{sx * tanHalf * cam->Aspect() * z, sy * tanHalf * z, z};
    Vec3 center;
    for (const Vec3& c : corners) center += c;
    center = center / 8.0f;
    float radius = 0;
    // A radius around the centre does not change when the camera merely turns, so the box need not
    // be resized for that.
    for (const Vec3& c : corners) radius = std::max(radius, Vec3::Distance(c, center));
    // LookRotation needs an up vector that is not parallel to the direction, so a sun almost
    // straight overhead uses Forward instead.
    const Quat lightRot = Quat::LookRotation(out.sunDirection,
                                             std::fabs(out.sunDirection.y) > 0.99f ? Vec3::Forward() : Vec3::Up());
    // Rotation only, with no position: light-space coordinates then mean the same from frame to
    // frame, and the kept box centre can be compared with the new one.
    Mat4 lightView = Mat4::TRS({}, lightRot, Vec3::One()).Inverse();
    const Vec3 needed = lightView.MultiplyPoint3x4(center);
    // The screen's light box is kept while the view still fits in it (with a margin), so a
    // camera that moves a little does not move the shadow map: its still part can be kept, and
    // the shadow edges stay put.
    LightBox& box = lightBox;
    // The sun and map size must match, and the view sphere must fit on all three axes. The 1.3
    // limit drops a box grown too big for the view, which would waste shadow resolution.
    const bool keep = full && box.valid && box.sunDirection == out.sunDirection && box.mapSize == shadowMapSize &&
                      box.radius >= radius && box.radius <= radius * 1.3f &&
                      std::fabs(needed.x - box.center.x) + radius <= box.radius &&
                      std::fabs(needed.y - box.center.y) + radius <= box.radius &&
                      std::fabs(needed.z - box.center.z) + radius <= box.radius;
    if (!keep) {
      // The margin is what lets the box be kept: a view radius of 90 gives 104, so the view may
      // drift 14 units along each light axis before a new fit.
      const float r = std::ceil(radius * 1.15f);
      // Snapped to whole texels so the shadow edges stay put when the box moves.
      const float texel = 2.0f * r / static_cast<float>(std::max(shadowMapSize, 16));
      // With r = 104 and a 2048 map a texel is 208 / 2048, about 0.1 units. Only x and y are
      // snapped, as z does not move the texel grid.
      box = {true, out.sunDirection, {std::floor(needed.x / texel) * texel, std::floor(needed.y / texel) * texel, needed.z},
             r, shadowMapSize};
    }
    radius = box.radius;
    const Vec3 lc = box.center;
    const float texel = 2.0f * radius / static_cast<float>(std::max(shadowMapSize, 16));
    const float depthRange = radius + 400.0f;  // casters well toward the sun still cast
    // The light looks along +z, so smaller z is toward the sun and the extra depth goes on the
    // near side.
    const Mat4 proj = Mat4::Ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, lc.z - depthRange, lc.z + radius);
    out.shadowViewProjection = proj * lightView;
    out.shadowTexelWorld = texel;
    ExtractPlanes(out.shadowViewProjection, shadowPlanes);
  }

  // Gather mesh renderers.
  Scratch& s = *scratch;
  s.models.clear();
  s.opaque.clear();
  s.transparent.clear();
  s.shadow.clear();
  s.stillShadow.clear();
  // True when the mesh is on the GPU at its current version (uploading it now if needed).
  auto onGpu = [&](const Mesh& mesh) {
    // An unchanged mesh costs one lookup. A new version is validated before upload, because
    // UploadMesh expects a valid mesh.
    const auto up = uploaded.find(mesh.Id());
    if (up != uploaded.end() && up->second == mesh.Version()) return true;
    if (!mesh.IsValid()) {
      auto& logged = refused[mesh.Id()];
      // Remembers the refused version so the error is logged once for it and not every frame. A
      // changed mesh is checked again.
      if (logged != mesh.Version()) {
        Log::Error("Renderer: " + mesh.ValidationError() + "; not drawn");
        logged = mesh.Version();
      }
      ++stats.meshesRefused;
      return false;
    }
    backend->UploadMesh(mesh);
    uploaded[mesh.Id()] = mesh.Version();
    ++stats.meshUploads;
    return true;
  };
  // Culls one drawable (world box wb) against the view and the light box, then queues its
  // sub-meshes. An instance counts one object per sub-mesh drawn; a merged mesh (worldSpace)
  // counts the mergedObjects it stands for.
  auto gather = [&](const Mesh& mesh, const Mat4& model, const Bounds& wb, bool castShadows,
                    auto&& materialFor, bool worldSpace, int mergedObjects,
                    const std::vector<std::vector<std::shared_ptr<Material>>>* palettes, std::uint64_t mergedAt) {
    const bool visible = BoxInside(camPlanes, 6, wb);
    // The near plane of the light box is left open: everything toward the sun may cast.
    const bool casts = out.shadows && castShadows && BoxInside(shadowPlanes, 4, wb);
    // An object outside the view is still kept when its shadow may fall into it.
    if (!visible && !casts) {
      ++stats.objectsCulled;
      return;
    }
    // One matrix per drawable, shared by the items of all its sub-meshes.
    const auto modelIndex = static_cast<std::uint32_t>(s.models.size());
    s.models.push_back(model);
    const float depth = visible ? out.view.MultiplyPoint3x4(wb.center).z : 0.0f;
    for (std::uint32_t sm = 0; sm < mesh.SubMeshCount(); ++sm) {
      if (mesh.Triangles(sm).empty()) continue;
      const Material* m = materialFor(sm);
      // Sub-meshes without a material are skipped, and so are those with the Sky shader, since the
      // sky is drawn through out.sky.
      if (!m || m->Shader() == ShaderKind::Sky) continue;
      const bool transparent = IsTransparent(m->Shader());
      if (visible) {
        const auto* palette = palettes && sm < palettes->size() && !(*palettes)[sm].empty() ? &(*palettes)[sm] : nullptr;
        (transparent ? s.transparent : s.opaque)
            .push_back({m->Id(), mesh.Id(), sm, modelIndex, &mesh, m, depth, worldSpace, palette, mergedAt});
        stats.triangles += static_cast<long long>(mesh.Triangles(sm).size() / 3);
        if (!worldSpace) ++stats.objectsDrawn;
      }
      // A merged mesh is all opaque: its shadow is one draw of every sub-mesh.
      if (casts && !transparent && !worldSpace) s.shadow.push_back({0, mesh.Id(), sm, modelIndex, &mesh, nullptr, 0});
    }
    if (casts && worldSpace)
      s.stillShadow.push_back({0, mesh.Id(), DrawBatch::kAllSubMeshes, modelIndex, &mesh, nullptr, 0, true, nullptr, mergedAt});
    if (visible && worldSpace) stats.objectsDrawn += mergedObjects;
    // An object kept only for its shadow also counts as culled.
    if (!visible) ++stats.objectsCulled;
  };
  for (const MeshRenderer* r : MeshRenderer::All()) {
    // An object covered by a still batch is drawn with its group below; without this test it would
    // be drawn twice.
    if (r->SharedMaterials().empty() || still.Covers(*r)) continue;
    const MeshFilter* f = r->Filter();
    if (!f || !f->SharedMesh()) continue;
    const Mesh& mesh = *f->SharedMesh();
    // onGpu comes last so that an empty mesh is neither uploaded nor reported as refused.
    if (mesh.VertexCount() == 0 || mesh.SubMeshCount() == 0 || !onGpu(mesh)) continue;
    const Mat4& model = r->GetTransform().LocalToWorld();
    gather(mesh, model, TransformBounds(mesh.GetBounds(), model), r->castShadows,
           [&](std::uint32_t sm) { return r->MaterialFor(sm); }, false, 0, nullptr, 0);
  }
  // Still objects merged by block: one world-space mesh each, drawn as a single instance.
  for (const StillBatches::Group& g : still.Groups()) {
    if (!g.mesh || !onGpu(*g.mesh)) continue;
    // The vertices are already in world space, hence the identity matrix. The group must hold a
    // material entry for each sub-mesh of its mesh.
    gather(*g.mesh, Mat4::Identity(), g.bounds, g.casts,
           [&](std::uint32_t sm) { return g.materials[sm].get(); }, true, g.memberSubmeshes, &g.palettes, g.mergedAt);
  }

  // Sort and merge runs of equal (material, mesh, sub-mesh) into instanced batches.
  auto emit = [&](const std::vector<Scratch::Item>& list, std::vector<DrawBatch>& batches) {
    // Compares neighbours only, so equal items must already be adjacent. From an empty instance
    // array, the list A, A, B gives a batch starting at 0 with 2 instances and one starting at 2
    // with 1.
    const Scratch::Item* prev = nullptr;
    for (const Scratch::Item& it : list) {
      if (!prev || prev->mesh != it.mesh || prev->submesh != it.submesh || prev->material != it.material) {
        batches.push_back({it.mesh, it.submesh, it.material, static_cast<std::uint32_t>(out.instances.size()), 0, it.still,
                           it.palette, it.mergedAt});
      }
      out.instances.push_back(s.models[it.model]);
      ++batches.back().instanceCount;
      prev = &it;
    }
  };
  auto byMaterialMesh = [](const Scratch::Item& a, const Scratch::Item& b) {
    if (a.materialId != b.materialId) return a.materialId < b.materialId;
    if (a.meshId != b.meshId) return a.meshId < b.meshId;
    return a.submesh < b.submesh;
  };
  // Merged still objects first, near to far: they are most of the picture and its big occluders,
  // and a pixel hidden behind one is never shaded again. Then the instances, by material and mesh.
  std::sort(s.opaque.begin(), s.opaque.end(), [&](const Scratch::Item& a, const Scratch::Item& b) {
    if (a.still != b.still) return a.still;
    if (a.still) return a.depth < b.depth;
    return byMaterialMesh(a, b);
  });
  // Shadow items carry material id 0 and a null material, so this orders by mesh and sub-mesh
  // alone and objects with different materials share one shadow draw.
  std::sort(s.shadow.begin(), s.shadow.end(), byMaterialMesh);
  // Transparent: far to near; neighbours that share everything still merge.
  std::stable_sort(s.transparent.begin(), s.transparent.end(),
                   [](const Scratch::Item& a, const Scratch::Item& b) { return a.depth > b.depth; });
  // The four calls append to the same instance array, so each batch's start index is valid only
  // within this frame.
  emit(s.opaque, out.opaque);
  emit(s.transparent, out.transparent);
  emit(s.shadow, out.shadowCasters);
  emit(s.stillShadow, out.stillShadowCasters);
  // Spares the backend a shadow pass with nothing in it.
  if (out.shadowCasters.empty() && out.stillShadowCasters.empty()) out.shadows = false;
  if (!full) return;
  stats.batches = static_cast<int>(out.opaque.size() + out.transparent.size());

  BuildEffects();
  FrameStats::Breakdown& kinds = stats.breakdown;
  const Mesh* lastStill = nullptr;
  for (const DrawBatch& b : out.opaque) {
    if (!b.still) {
      ++kinds.instanced;
      continue;
    }
    ++kinds.stillBatches;
    // A group's sub-meshes share one depth and so sort together. A lone group with three
    // sub-meshes adds 3 to stillBatches and 1 to stillGroups.
    if (b.mesh != lastStill) ++kinds.stillGroups;
    lastStill = b.mesh;
  }
  kinds.transparent = static_cast<int>(out.transparent.size());
  kinds.effects = static_cast<int>(out.effects.size());
  kinds.sky = out.drawSky && out.sky ? 1 : 0;
  // Fewer than three vertices make no triangle, so such a batch is not counted.
  for (const OverlayBatch& b : overlay)
    if (b.vertices.size() >= 3) ++kinds.overlay;
  kinds.post = out.vignette.active ? 1 : 0;
  if (out.shadows) {
    kinds.shadowCasters = static_cast<int>(out.shadowCasters.size());
    kinds.stillShadowCasters = static_cast<int>(out.stillShadowCasters.size());
  }
}

// Must follow BuildFrame, which resets the stats and brings meshes and still groups up to date. A
// separate frame is used so that the prepared screen frame survives.
void Renderer::DrawCameraTargets() {
  ++frameCount;
  for (Camera* c : Camera::All()) {
    if (c->targetTexture == 0 || !c->IsActiveAndEnabled()) continue;
    const auto t = textures.find(c->targetTexture);
    if (t == textures.end() || !t->second.renderTarget) continue;
    // Keeps the modulo below from dividing by zero. An interval of 3 draws on counts 3, 6, 9 and
    // so on.
    const auto interval = static_cast<std::uint64_t>(std::max(1, c->targetInterval));
    if (frameCount % interval != 0) continue;
    targetFrame.Clear();
    targetFrame.width = t->second.w;
    targetFrame.height = t->second.h;
    BuildView(*c, targetFrame, false);
    backend->DrawToTarget(c->targetTexture, targetFrame, stats);
    ++stats.cameraTargets;
  }
}

// Writes each particle system, trail and line as a run of triangles into frame.effectVertices,
// notes the runs in pending, then rebuilds the array so that runs with the same material lie
// together.
void Renderer::BuildEffects() {
  // The camera's right and up axes in world space, on which flat quads are built to face the
  // screen.
  const Mat4 camToWorld = frame.view.Inverse();
  const Vec3 right = camToWorld.MultiplyVector(Vec3::Right()).Normalized();
  const Vec3 up = camToWorld.MultiplyVector(Vec3::Up()).Normalized();
  const Vec3 camPos = frame.cameraPosition;
  struct Pending {
    const Material* material;
    std::uint32_t first, count;
  };
  std::vector<Pending> pending;
  auto& verts = frame.effectVertices;
  auto quad = [&](Vec3 c, float size, Color col) {
    const Vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
    const EffectVertex a{c - r - u, {0, 0}, col}, b{c + r - u, {1, 0}, col}, d{c + r + u, {1, 1}, col},
        e{c - r + u, {0, 1}, col};
    verts.insert(verts.end(), {a, b, d, a, d, e});
  };
  // A ribbon through points with per-point width and colour, facing the camera.
  auto ribbon = [&](const std::vector<Vec3>& pts, const std::vector<float>& widths, const std::vector<Color>& cols) {
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      const Vec3 seg = pts[i + 1] - pts[i];
      // Points closer than about a millionth of a unit give no usable direction, so that segment
      // is left out.
      if (seg.SqrLength() < 1e-12f) continue;
      auto side = [&](std::size_t j) {
        const Vec3 toCam = camPos - pts[j];
        // Perpendicular to both the segment and the line to the camera, which turns the ribbon's
        // flat side to the viewer. A segment pointing straight at the camera gives zero, and the
        // camera's right axis is used.
        Vec3 sd = Vec3::Cross(seg, toCam).Normalized();
        if (sd.SqrLength() == 0) sd = right;
        return sd * (widths[j] * 0.5f);
      };
      const Vec3 s0 = side(i), s1 = side(i + 1);
      // Measured by point index, not by length: of 5 points the second is at 0.25 however far away
      // it is.
      const float t0 = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
      const float t1 = static_cast<float>(i + 1) / static_cast<float>(pts.size() - 1);
      // u + 2 marks ribbon vertices for the effect shader.
      const EffectVertex a{pts[i] - s0, {t0 + 2, 0}, cols[i]}, b{pts[i] + s0, {t0 + 2, 1}, cols[i]},
          c{pts[i + 1] + s1, {t1 + 2, 1}, cols[i + 1]}, d{pts[i + 1] - s1, {t1 + 2, 0}, cols[i + 1]};
      verts.insert(verts.end(), {a, b, c, a, c, d});
    }
  };
  // begin and end must be paired around the vertices of one piece, since end closes the last entry
  // in pending.
  auto begin = [&](const Material* m) {
    pending.push_back({m, static_cast<std::uint32_t>(verts.size()), 0});
  };
  auto end = [&]() {
    Pending& p = pending.back();
    p.count = static_cast<std::uint32_t>(verts.size()) - p.first;
    // A ribbon whose segments were all skipped leaves no vertices and no batch.
    if (p.count == 0) pending.pop_back();
  };

  if (frame.hasCamera) {
    std::vector<std::uint32_t> order;
    for (const ParticleSystem* ps : ParticleSystem::All()) {
      if (!ps->IsActiveAndEnabled() || ps->ParticleCount() == 0) continue;
      const Material* m = ps->material ? ps->material.get() : defaultAdditive.get();
      const bool local = ps->simulationSpace == SimulationSpace::Local;
      const Mat4& model = ps->GetTransform().LocalToWorld();
      const auto& parts = ps->Particles();
      order.resize(parts.size());
      for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
      // Additive blending gives the same sum in any order, so only the Transparent shader pays for
      // a sort. Indices are sorted, which leaves the system's own particles in place.
      if (m->Shader() == ShaderKind::Transparent) {
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
          return Vec3::Dot(parts[a].position - camPos, parts[a].position - camPos) >
                 Vec3::Dot(parts[b].position - camPos, parts[b].position - camPos);
        });
      }
      begin(m);
      for (std::uint32_t i : order) {
        const Particle& p = parts[i];
        const Vec3 pos = local ? model.MultiplyPoint3x4(p.position) : p.position;
        quad(pos, ps->CurrentSize(p), ps->CurrentColor(p));
      }
      stats.particles += static_cast<int>(parts.size());
      end();
    }
    std::vector<Vec3> pts;
    std::vector<float> widths;
    std::vector<Color> cols;
    const double now = Engine::HasCurrent() ? Time::Now() : 0.0;
    for (const TrailRenderer* tr : TrailRenderer::All()) {
      if (!tr->IsActiveAndEnabled() || tr->PositionCount() == 0) continue;
      pts.clear();
      widths.clear();
      cols.clear();
      for (const auto& p : tr->Points()) pts.push_back(p.position);
      const Vec3 head = tr->GetTransform().Position();
      // Joins the trail to the object's present position, which may lie past the last recorded
      // point. A head practically on that point is not added.
      if ((head - pts.back()).SqrLength() > 1e-10f) pts.push_back(head);
      if (pts.size() < 2) continue;
      for (std::size_t i = 0; i < pts.size(); ++i) {
        // The added head has no recorded point, so it is born now and has age 0.
        const double birth = i < tr->Points().size() ? tr->Points()[i].birth : now;
        // With a time of 2, a point born 0.5 seconds ago has age 0.25 and gets a width a quarter
        // of the way from start to end.
        const float age = tr->time > 0 ? Clamp01(static_cast<float>((now - birth) / tr->time)) : 0.0f;
        widths.push_back(LerpUnclamped(tr->startWidth, tr->endWidth, age));
        cols.push_back(Color::Lerp(tr->startColor, tr->endColor, age));
      }
      begin(tr->material ? tr->material.get() : defaultAdditive.get());
      ribbon(pts, widths, cols);
      end();
    }
    for (const LineRenderer* lr : LineRenderer::All()) {
      // At least two points are needed for a segment, and this also keeps size() - 1 below from
      // being zero.
      if (!lr->IsActiveAndEnabled() || lr->PositionCount() < 2) continue;
      pts.clear();
      widths.clear();
      cols.clear();
      for (std::size_t i = 0; i < lr->PositionCount(); ++i) pts.push_back(lr->WorldPosition(i));
      // Four points become five entries and four segments. The repeated first point is last in the
      // list, so it takes the end width and colour.
      if (lr->loop) pts.push_back(pts.front());
      for (std::size_t i = 0; i < pts.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
        widths.push_back(LerpUnclamped(lr->startWidth, lr->endWidth, t));
        cols.push_back(Color::Lerp(lr->startColor, lr->endColor, t));
      }
      begin(lr->material ? lr->material.get() : defaultTransparent.get());
      ribbon(pts, widths, cols);
      end();
    }
  }
  // One draw per material: regroup the pieces by material, keeping first-seen order.
  std::vector<EffectVertex> grouped;
  grouped.reserve(verts.size());
  std::vector<bool> done(pending.size(), false);
  // Pieces with materials A, B, A become one batch for A with the first and third piece, then one
  // for B. Within a batch the pieces keep their order.
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (done[i]) continue;
    EffectBatch b{pending[i].material, static_cast<std::uint32_t>(grouped.size()), 0};
    for (std::size_t j = i; j < pending.size(); ++j) {
      if (done[j] || pending[j].material != pending[i].material) continue;
      grouped.insert(grouped.end(), verts.begin() + pending[j].first, verts.begin() + pending[j].first + pending[j].count);
      done[j] = true;
    }
    b.vertexCount = static_cast<std::uint32_t>(grouped.size()) - b.firstVertex;
    frame.effects.push_back(b);
  }
  // The batches index the regrouped array, so it has to replace the original one.
  verts.swap(grouped);
}

// Targets are drawn before the screen, so anything on screen that shows one of these textures has
// this frame's picture.
void Renderer::Submit() {
  BuildFrame();
  DrawCameraTargets();
  backend->Draw(frame, stats);
}

void Renderer::Present() { backend->Present(); }

void Renderer::Render() {
  Submit();
  Present();
}

// ---- output ------------------------------------------------------------------------------

bool Renderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) { return backend->ReadPixels(rgba, w, h); }

// The still groups were built from the unloaded scene's renderers and are dropped with it. GPU
// buffers are freed later, when PrepareMeshes sees the released mesh ids.
void Renderer::OnSceneUnloaded() {
  RenderSettings::Reset();
  still.Clear();
}

}  // namespace rubble
