// The backend for tests and headless runs: it keeps no pixels and counts what a GPU backend
// would draw.
#include "platform/render/render_backend.h"

namespace rubble {

// Adds this frame's calls to s.drawCalls, so several frames drawn with one FrameStats add up. With
// a camera, sky, 3 opaque and 1 transparent item and 3 shadow casters, the count is 3 + 1 + 4 = 8.
void CountDrawCalls(const FrameData& f, FrameStats& s) {
  int calls = 0;
  if (f.hasCamera) {
    if (f.shadows) {
      s.shadowDrawCalls = static_cast<int>(f.shadowCasters.size() + f.stillShadowCasters.size());
      calls += s.shadowDrawCalls;
    }
    if (f.drawSky) ++calls;
    calls += static_cast<int>(f.opaque.size() + f.transparent.size() + f.effects.size());
  }
  // Vignette and overlay sit outside the camera check, so a frame with only UI still counts calls.
  if (f.vignette.active) ++calls;
  if (f.overlay) {
    // A batch with fewer than 3 vertices holds no triangle and costs no call.
    for (const auto& b : *f.overlay)
      if (b.vertices.size() >= 3) ++calls;
  }
  s.drawCalls += calls;
}

namespace {

// Stores nothing but the output size; resource calls are accepted and ignored.
class NullBackend final : public RenderBackend {
 public:
  NullBackend(int w, int h) : width(w), height(h) {}
  std::string_view Name() const override { return "null"; }
  bool IsNull() const override { return true; }
  void OutputSize(int& w, int& h) override {
    w = width;
    h = height;
  }
  void SetOutputSize(int w, int h) override {
    width = w;
    height = h;
  }
  void UploadMesh(const Mesh&) override {}
  void ReleaseMesh(std::uint64_t) override {}
  void CreateTexture(TextureHandle, int, int, TextureFormat, const std::uint8_t*) override {}
  void UpdateTexture(TextureHandle, TextureFormat, int, int, int, int, const std::uint8_t*) override {}
  void DestroyTexture(TextureHandle) override {}
  void Draw(const FrameData& frame, FrameStats& stats) override { CountDrawCalls(frame, stats); }
  void DrawToTarget(TextureHandle, const FrameData& frame, FrameStats& stats) override { CountDrawCalls(frame, stats); }
  void Present() override {}
  // False tells the caller there is no image; the output arguments stay untouched.
  bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }

 private:
  int width, height;
};

}  // namespace

std::unique_ptr<RenderBackend> CreateNullBackend(int width, int height) {
  return std::make_unique<NullBackend>(width, height);
}

}  // namespace rubble
