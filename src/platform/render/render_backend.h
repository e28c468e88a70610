#pragma once
// The interface between the renderer and a drawing backend (GL or null). Internal.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/frame_data.h"
#include "platform/render/texture.h"

namespace rubble {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual std::string_view Name() const = 0;
  virtual bool IsNull() const { return false; }
  /// Output size in pixels (a window's drawable size).
  virtual void OutputSize(int& width, int& height) = 0;
  /// Offscreen and null backends change their size; a window follows the user.
  virtual void SetOutputSize(int width, int height) = 0;
  /// The mesh is valid; replaces its GPU buffers.
  virtual void UploadMesh(const Mesh& mesh) = 0;
  virtual void ReleaseMesh(std::uint64_t meshId) = 0;
  /// Size and data already checked by the renderer; handle is new and non-zero.
  virtual void CreateTexture(TextureHandle handle, int w, int h, TextureFormat format, const std::uint8_t* pixels) = 0;
  virtual void UpdateTexture(TextureHandle handle, TextureFormat format, int x, int y, int w, int h,
                             const std::uint8_t* pixels) = 0;
  virtual void DestroyTexture(TextureHandle handle) = 0;
  /// A colour texture with a depth buffer that DrawToTarget draws into; handle is new.
  virtual void CreateRenderTarget(TextureHandle /*handle*/, int /*w*/, int /*h*/) {}
  /// Draws a camera's view (no shadows, effects or overlay) into a render target.
  virtual void DrawToTarget(TextureHandle /*handle*/, const FrameData& /*frame*/, FrameStats& /*stats*/) {}
  /// Draws the frame into the output; adds what it issued to stats.
  virtual void Draw(const FrameData& frame, FrameStats& stats) = 0;
  /// Shows the frame (window) or finishes it (offscreen).
  virtual void Present() = 0;
  /// Waits until the GPU has finished the frame (for timing and read-back).
  virtual void Finish() {}
  /// The last frame, rows from the top, 4 bytes per pixel; false when there are no pixels.
  virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
  virtual void* NativeWindow() { return nullptr; }
  /// Output pixels per window unit (above 1 on high-DPI screens).
  virtual float PixelScale() { return 1.0f; }
};

std::unique_ptr<RenderBackend> CreateNullBackend(int width, int height);

struct GlBackendRequest {
  bool window = true;  ///< a visible window; otherwise offscreen
  int width = 1280, height = 720;
  std::string title;
  bool vsync = true;
  int shadowMapSize = 2048;
};
/// Null with the reason in error when no GL context can be made.
std::unique_ptr<RenderBackend> CreateGlBackend(const GlBackendRequest& request, std::string& error);

}  // namespace rubble
