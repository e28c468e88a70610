#pragma once
// The renderer: an engine system that draws the scene in Render() through a backend — OpenGL
// 3.3 core in an SDL window, OpenGL offscreen (EGL without a display, for CI screenshots), or
// the null backend for tests, which draws nothing but counts the same draw calls.
//
// Each frame it takes the main camera, the sun, every active mesh renderer, particle system,
// trail and line renderer, culls them, sorts opaque draws by material and mesh and merges equal
// (material, mesh, sub-mesh) draws into one instanced call, so a city of thousands of pieces in a
// dozen materials costs a few dozen draw calls. Then sky, transparent effects, the vignette and
// the UI overlay.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/render/frame_data.h"
#include "platform/render/overlay.h"
#include "platform/render/render_quality.h"
#include "platform/render/still_batches.h"
#include "platform/render/texture.h"

namespace rubble {

class RenderBackend;
class Camera;

enum class RenderBackendKind {
  Auto,       ///< a window when a display exists, otherwise offscreen; null if GL fails
  Window,     ///< an SDL window; null (with a warning) if it cannot get a GL context
  Offscreen,  ///< no window (EGL surfaceless, EGL device, or a hidden SDL window); null if none
  Null        ///< no GPU at all
};

struct RendererOptions {
  RenderBackendKind backend = RenderBackendKind::Auto;
  int width = 1280, height = 720;  ///< window size in screen units, or offscreen pixels
  std::string title = "Rubble";
  bool vsync = true;
  int shadowMapSize = 2048;  ///< texels per side
};

class Renderer : public EngineSystem {
 public:
  /// Never fails: falls back to the null backend with a warning when GL is not available.
  static std::unique_ptr<Renderer> Create(const RendererOptions& options = {});
  explicit Renderer(std::unique_ptr<RenderBackend> backend);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// The most recently created renderer still alive, or null.
  static Renderer* Current();

  /// "gl-window", "gl-offscreen" or "null".
  std::string_view BackendName() const;
  bool IsNull() const;
  /// Output size in pixels.
  int Width() const { return width; }
  int Height() const { return height; }
  /// Offscreen and null output only (a window follows its user).
  void SetOutputSize(int w, int h);

  /// Draws the current scene and presents it (Submit, then Present).
  void Render() override;
  /// Each scene starts with the default sky, fog, ambient light and sun.
  void OnSceneUnloaded() override;
  /// Builds the frame and hands it to the backend, without presenting.
  void Submit();
  /// Shows the submitted frame (window swap; offscreen flush).
  void Present();

  // ---- textures ----
  /// RGBA8 pixels, rows from the top; 0 when refused (logged).
  TextureHandle CreateTexture(int w, int h, const std::uint8_t* rgba);
  TextureHandle CreateTexture(int w, int h, TextureFormat format, const std::uint8_t* pixels);
  /// Replaces a rectangle; pixels are in the texture's own format (RGBA8, or one byte per pixel
  /// for an Alpha8 glyph atlas). False (logged) when the rectangle is outside the texture.
  bool UpdateTexture(TextureHandle handle, int x, int y, int w, int h, const std::uint8_t* pixels);
  void DestroyTexture(TextureHandle handle);
  /// Textures alive now and their pixel bytes (render targets with their depth).
  std::size_t TextureCount() const { return textures.size(); }
  std::size_t TextureBytes() const;
  /// A texture that a camera draws into (Camera::targetTexture) and that the UI can show;
  /// 0 when refused (logged). Its rows run from the bottom, as a camera image does.
  TextureHandle CreateRenderTexture(int w, int h);

  // ---- UI overlay ----
  /// Replaces the overlay drawn over every following frame (after the 3D scene and the
  /// post-effects), batch by batch in order; submit an empty list to remove it.
  void SubmitOverlay(std::vector<OverlayBatch> batches);

  // ---- output ----
  /// Writes the last drawn frame as a PNG file; false (logged) without pixels or on a bad path.
  bool Screenshot(const std::string& path);
  /// The last drawn frame, rows from the top, RGBA8; false on the null backend.
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h);
  /// Waits for the GPU to finish (timing only).
  void Finish();

  const FrameStats& LastFrameStats() const { return stats; }
  /// The frame description last handed to the backend.
  const FrameData& LastFrame() const { return frame; }
  /// SDL_Window* of a windowed backend (for input), or null.
  void* NativeWindow();
  /// Output pixels per window unit: multiply window-unit pointer positions by this to get the
  /// pixels that cameras and the overlay use (1 except on high-DPI windows).
  float PixelScale() const;

  /// Builds the frame description without drawing (benchmarks and tests).
  void BuildFrame();
  /// Texels per side of the sun's shadow map (set from the options, then by the quality level).
  int shadowMapSize = 2048;

  /// Draws objects that stood still for a while from merged meshes (see StillBatches); off, every
  /// object is its own instance.
  bool mergeStillObjects = true;
  /// The merged still objects of the last frame.
  const StillBatches& StillObjects() const { return still; }

  /// Applies a quality level: the 3D scene's resolution, the shadow map and its filtering.
  void SetQuality(RenderQuality level);
  RenderQuality Quality() const { return quality; }
  const RenderQualitySettings& QualitySettings() const { return qualitySettings; }

  /// The camera the renderer draws with: the deepest live camera; at equal depth the main
  /// camera, then the one that went live first.
  static Camera* RenderCamera();

 private:
  void PrepareMeshes();
  void BuildEffects();
  /// Culls and batches what cam sees into out; `full` adds shadows and effects (the screen).
  void BuildView(Camera& cam, FrameData& out, bool full);
  /// Draws every camera that has a target texture and is due this frame.
  void DrawCameraTargets();

  std::unique_ptr<RenderBackend> backend;
  int width = 0, height = 0;
  RenderQuality quality = RenderQuality::High;
  RenderQualitySettings qualitySettings = SettingsFor(RenderQuality::High);
  FrameData frame;
  FrameStats stats;
  std::vector<OverlayBatch> overlay;
  struct TextureInfo {
    int w, h;
    TextureFormat format;
    bool renderTarget = false;
  };
  FrameData targetFrame;
  std::uint64_t frameCount = 0;
  std::unordered_map<TextureHandle, TextureInfo> textures;
  TextureHandle nextTexture = 1;
  std::unordered_map<std::uint64_t, std::uint64_t> uploaded;  // mesh id -> version on the GPU
  std::unordered_map<std::uint64_t, std::uint64_t> refused;   // mesh id -> version logged as bad
  std::shared_ptr<Material> defaultAdditive, defaultTransparent;
  StillBatches still;
  struct LightBox {
    bool valid = false;
    Vec3 sunDirection;
    Vec3 center;  // in the light's view
    float radius = 0;
    int mapSize = 0;
  } lightBox;  // the screen's shadow box, kept while the view fits in it
  struct Scratch;  // per-frame buffers reused between frames
  std::unique_ptr<Scratch> scratch;
};

}  // namespace rubble
