/*
 * Passes texture calls straight through to the renderer, and turns each submitted UI draw list
 * into overlay batches of the renderer's own type, with material tints already worked into the
 * vertex colours.
 */
#include "ui_render_sink.h"

namespace rubble {

UiTextureId UiRenderSink::CreateTexture(int width, int height, const std::uint8_t* rgba) {
  return renderer->CreateTexture(width, height, rgba);
}

void UiRenderSink::UpdateTexture(UiTextureId texture, int x, int y, int width, int height, const std::uint8_t* rgba) {
  renderer->UpdateTexture(texture, x, y, width, height, rgba);
}

void UiRenderSink::DestroyTexture(UiTextureId texture) { renderer->DestroyTexture(texture); }

void UiRenderSink::Submit(const UiDrawList& list) {
  // Sized up front so that batch i of the list fills batch i here, which keeps the list's order;
  // an empty list still reaches the renderer, as an empty vector.
  std::vector<OverlayBatch> batches(list.count);
  for (std::size_t i = 0; i < list.count; ++i) {
    const UiBatch& in = list.batches[i];
    OverlayBatch& out = batches[i];
    out.texture = in.texture;
    out.hasClip = in.hasClip;
    out.clipX = in.clipX;
    out.clipY = in.clipY;
    out.clipW = in.clipW;
    out.clipH = in.clipH;
    // Named UI materials have no shader of their own here: their tint is multiplied in.
    const Color tint = in.material ? in.material->tint : Color::White();
    out.vertices.resize(in.vertices.size());
    for (std::size_t v = 0; v < in.vertices.size(); ++v) {
      const UiVertex& iv = in.vertices[v];
      // Filled by position, so this order must follow the overlay vertex's fields; the four shape
      // values go together into the last one.
      out.vertices[v] = {iv.position, iv.uv, iv.color * tint, iv.local,
                         {iv.shape.halfW, iv.shape.halfH, iv.shape.radius, iv.shape.softness}};
    }
  }
  // Handed over as an rvalue to spare a copy of the vertices, so batches must not be read after
  // this call.
  renderer->SubmitOverlay(std::move(batches));
}

}  // namespace rubble
