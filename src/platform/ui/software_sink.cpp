/*
 * Draws UI batches on the CPU. Submit fills a float buffer with the clear colour, blends each
 * batch's triangles into it in list order, then converts the result to the byte image that Pixel,
 * Pixels and SavePng read. Triangle does the per-pixel work, taking its texture colour from
 * Sample. Texture ids are indices into one vector whose slot 0 stays white, so slots are never
 * erased or reordered.
 */
#include "platform/ui/software_sink.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace rubble {

SoftwareSink::SoftwareSink(int w, int h, Color c) : width(std::max(1, w)), height(std::max(1, h)), clear(c) {
  // Takes id 0, which the update and destroy calls refuse to touch.
  textures.emplace_back();
  image.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

UiTextureId SoftwareSink::CreateTexture(int w, int h, const std::uint8_t* rgba) {
  Texture t;
  t.w = std::max(1, w);
  t.h = std::max(1, h);
  // Copies the pixels, so the caller keeps its buffer. Sizes are raised to at least 1, so rgba
  // must hold at least one texel.
  t.rgba.assign(rgba, rgba + static_cast<std::size_t>(t.w) * static_cast<std::size_t>(t.h) * 4);
  textures.push_back(std::move(t));
  return static_cast<UiTextureId>(textures.size() - 1);
}

void SoftwareSink::DestroyTexture(UiTextureId id) {
  if (id == 0 || id >= textures.size()) return;
  // The slot is reset rather than erased, because erasing would shift every later id.
  textures[id] = Texture{};
}

void SoftwareSink::UpdateTexture(UiTextureId id, int x, int y, int w, int h, const std::uint8_t* rgba) {
  if (id == 0 || id >= textures.size()) return;
  Texture& t = textures[id];
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      const int tx = x + col, ty = y + row;
      // Texels outside the texture are skipped one by one, while the source index still steps by
      // the full w, so a partly overlapping update stays aligned.
      if (tx < 0 || ty < 0 || tx >= t.w || ty >= t.h) continue;
      for (int k = 0; k < 4; ++k)
        t.rgba[(static_cast<std::size_t>(ty) * static_cast<std::size_t>(t.w) + static_cast<std::size_t>(tx)) * 4 +
               static_cast<std::size_t>(k)] = rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(w) +
                                                    static_cast<std::size_t>(col)) * 4 + static_cast<std::size_t>(k)];
    }
}

Color SoftwareSink::Sample(const Texture& t, Vec2 uv) const {
  // Texel centres lie at half positions, hence the 0.5. With a texture 2 wide, u = 0.5 gives fx =
  // 0.5: an even mix of texels 0 and 1.
  const float fx = uv.x * static_cast<float>(t.w) - 0.5f, fy = uv.y * static_cast<float>(t.h) - 0.5f;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float ax = fx - static_cast<float>(x0), ay = fy - static_cast<float>(y0);
  auto texel = [&](int x, int y) {
    // Neighbours beyond the border repeat the edge texel; the texture does not wrap.
    x = std::clamp(x, 0, t.w - 1);
    y = std::clamp(y, 0, t.h - 1);
    const std::uint8_t* p = &t.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(t.w) + static_cast<std::size_t>(x)) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
  };
  const Color top = Color::Lerp(texel(x0, y0), texel(x0 + 1, y0), ax);
  const Color bottom = Color::Lerp(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), ax);
  return Color::Lerp(top, bottom, ay);
}

void SoftwareSink::Triangle(const UiBatch& b, const Texture& t, const UiVertex& v0, const UiVertex& v1,
                            const UiVertex& v2) {
  // Twice the signed area. The weights below are divided by it, so its sign cancels and both
  // winding orders are drawn.
  const float area = (v1.position.x - v0.position.x) * (v2.position.y - v0.position.y) -
                     (v2.position.x - v0.position.x) * (v1.position.y - v0.position.y);
  // A triangle with almost no area would make those divisions blow up.
  if (std::fabs(area) < 1e-8f) return;
  float minX = std::min({v0.position.x, v1.position.x, v2.position.x});
  float maxX = std::max({v0.position.x, v1.position.x, v2.position.x});
  float minY = std::min({v0.position.y, v1.position.y, v2.position.y});
  float maxY = std::max({v0.position.y, v1.position.y, v2.position.y});
  if (b.hasClip) {
    minX = std::max(minX, b.clipX);
    minY = std::max(minY, b.clipY);
    maxX = std::min(maxX, b.clipX + b.clipW);
    maxY = std::min(maxY, b.clipY + b.clipH);
  }
  const int x0 = std::max(0, static_cast<int>(std::floor(minX))), x1 = std::min(width - 1, static_cast<int>(std::ceil(maxX)));
  const int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(height - 1, static_cast<int>(std::ceil(maxY)));
  const Color tint = b.material ? b.material->tint : Color::White();
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};  // pixel centres
      // The pixel box was rounded outward, so each centre is tested again. The right and bottom
      // edges are exclusive, so two clips that touch do not both draw the same pixel.
      if (b.hasClip && (p.x < b.clipX || p.y < b.clipY || p.x >= b.clipX + b.clipW || p.y >= b.clipY + b.clipH)) continue;
      const float w0 = ((v1.position.x - p.x) * (v2.position.y - p.y) - (v2.position.x - p.x) * (v1.position.y - p.y)) / area;
      const float w1 = ((v2.position.x - p.x) * (v0.position.y - p.y) - (v0.position.x - p.x) * (v2.position.y - p.y)) / area;
      const float w2 = 1.0f - w0 - w1;
      // A negative weight means the centre lies outside that edge; a centre exactly on an edge
      // counts as inside.
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      const Vec2 uv = v0.uv * w0 + v1.uv * w1 + v2.uv * w2;
      const Color vc = v0.color * w0 + v1.color * w1 + v2.color * w2;
      Color c = Sample(t, uv) * vc * tint;
      // The shape is read from the first vertex only, so all three must carry the same one; just
      // the local position is interpolated.
      if (v0.shape.Active()) c.a *= UiShapeCoverage(v0.local * w0 + v1.local * w1 + v2.local * w2, v0.shape);
      float* d = &accum[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
      const float a = Clamp01(c.a);
      // Source-over blending with straight alpha: white at alpha 0.25 over black gives 0.25,
      // stored as byte 64.
      d[0] = d[0] * (1 - a) + c.r * a;
      d[1] = d[1] * (1 - a) + c.g * a;
      d[2] = d[2] * (1 - a) + c.b * a;
      d[3] = d[3] * (1 - a) + a;
    }
}

void SoftwareSink::Submit(const UiDrawList& list) {
  ++submits;
  accum.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (std::size_t i = 0; i < accum.size(); i += 4) {
    accum[i] = clear.r;
    accum[i + 1] = clear.g;
    accum[i + 2] = clear.b;
    accum[i + 3] = clear.a;
  }
  for (std::size_t bi = 0; bi < list.count; ++bi) {
    const UiBatch& b = list.batches[bi];
    // An id outside the table falls back to the white slot, leaving just the vertex colours and
    // tint.
    const Texture& t = b.texture < textures.size() ? textures[b.texture] : textures[0];
    // Vertices are read in threes without an index list; one or two left over are ignored.
    for (std::size_t v = 0; v + 2 < b.vertices.size(); v += 3) Triangle(b, t, b.vertices[v], b.vertices[v + 1], b.vertices[v + 2]);
  }
  // The image changes only here, so until the first Submit it reads as transparent black.
  for (std::size_t i = 0; i < accum.size(); ++i)
    image[i] = static_cast<std::uint8_t>(std::lround(Clamp01(accum[i]) * 255.0f));
}

Color SoftwareSink::Pixel(int x, int y) const {
  // Coordinates outside the image read the nearest edge pixel.
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  const std::uint8_t* p = &image[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
  return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

bool SoftwareSink::SavePng(const std::string& path) const {
  return stbi_write_png(path.c_str(), width, height, 4, image.data(), width * 4) != 0;
}

}  // namespace rubble
