/*
 * Collects UI triangles into a draw list, grouped into batches that share texture, material and
 * clip. The drawing methods get their target from Batch, which extends the last batch or opens a
 * new one, so submission order is kept. The list's count marks the batches in use; the vector may
 * hold more from earlier use.
 */
#include "platform/ui/ui_painter.h"

namespace rubble {

// The rectangle is copied, so the caller's need not stay alive. After nullptr the old values
// remain but are not compared.
void UiPainter::SetClip(const UiRect* c) {
  hasClip = c != nullptr;
  if (c) clip = *c;
}

// Only the last batch may be extended: joining an earlier one would change what overlaps what. Use
// the reference before the next call, since growing the vector can move the batches.
UiBatch& UiPainter::Batch(UiTextureId texture, const UiMaterial* material) {
  if (list->count > 0) {
    UiBatch& last = list->batches[list->count - 1];
    const bool sameClip = last.hasClip == hasClip &&
                          (!hasClip || (last.clipX == clip.x && last.clipY == clip.y && last.clipW == clip.w &&
                                        last.clipH == clip.h));
    if (last.texture == texture && last.material == material && sameClip) return last;
  }
  if (list->count == list->batches.size()) list->batches.emplace_back();
  UiBatch& b = list->batches[list->count++];
  b.texture = texture;
  b.material = material;
  // A reused slot still holds old vertices; clear drops them but keeps their memory.
  b.vertices.clear();
  b.hasClip = hasClip;
  b.clipX = clip.x;
  b.clipY = clip.y;
  b.clipW = clip.w;
  b.clipH = clip.h;
  return b;
}

void UiPainter::Quad(UiTextureId texture, const UiMaterial* material, const Vec2 p[4], Vec2 uvMin, Vec2 uvMax,
                     Color color) {
  // A fully transparent quad (an invisible touch surface, a hit area) draws nothing: skip it
  // rather than blend a full-screen rectangle for no pixel. A material may bring its own colour.
  if (!material && color.a <= 0.0f) return;
  UiBatch& b = Batch(texture, material);
  const UiVertex v0{p[0], uvMin, color}, v1{p[1], {uvMax.x, uvMin.y}, color}, v2{p[2], uvMax, color},
      v3{p[3], {uvMin.x, uvMax.y}, color};
  b.vertices.insert(b.vertices.end(), {v0, v1, v2, v0, v2, v3});
}

void UiPainter::ShapedQuad(UiTextureId texture, const UiMaterial* material, const Vec2 p[4], Vec2 uvMin, Vec2 uvMax,
                           const Color colors[4], const Vec2 locals[4], const UiShape& shape) {
  // A gradient may fade out at some corners, so all four must be transparent to skip it.
  if (!material && colors[0].a <= 0.0f && colors[1].a <= 0.0f && colors[2].a <= 0.0f && colors[3].a <= 0.0f) return;
  UiBatch& b = Batch(texture, material);
  const UiVertex v0{p[0], uvMin, colors[0], locals[0], shape}, v1{p[1], {uvMax.x, uvMin.y}, colors[1], locals[1], shape},
      v2{p[2], uvMax, colors[2], locals[2], shape}, v3{p[3], {uvMin.x, uvMax.y}, colors[3], locals[3], shape};
  b.vertices.insert(b.vertices.end(), {v0, v1, v2, v0, v2, v3});
}

void UiPainter::Triangle(UiTextureId texture, const UiMaterial* material, const UiVertex& a, const UiVertex& bb,
                         const UiVertex& c) {
  UiBatch& b = Batch(texture, material);
  b.vertices.insert(b.vertices.end(), {a, bb, c});
}

}  // namespace rubble
