#pragma once
// Hands the UI's textures and draw batches to the renderer's overlay.
#include "platform/render/renderer.h"
#include "platform/ui/draw_list.h"

namespace rubble {

class UiRenderSink final : public UiDrawSink {
 public:
  explicit UiRenderSink(Renderer& target) : renderer(&target) {}
  UiTextureId CreateTexture(int width, int height, const std::uint8_t* rgba) override;
  void UpdateTexture(UiTextureId texture, int x, int y, int width, int height, const std::uint8_t* rgba) override;
  void DestroyTexture(UiTextureId texture) override;
  void Submit(const UiDrawList& list) override;

 private:
  Renderer* renderer;
  std::vector<OverlayBatch> scratch;
};

}  // namespace rubble
