/*
 * Draws small interface pictures in memory as rows of RGBA bytes, top row first, with straight
 * (not premultiplied) alpha. The coin and star are computed pixel by pixel from distances to their
 * outlines, which also give the soft edges. Model pictures come from a small software rasteriser:
 * it frames the parts, fills flat-shaded triangles into a depth-tested buffer at twice the size,
 * then averages that down and adds a shadow. Nothing is kept between calls, so the same input
 * gives the same picture.
 */
#include "content/ui_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace rubble::content {
namespace {

// Byte offset of a pixel's red channel; size is the row width in pixels. For size 64, pixel (2, 1)
// starts at (1 * 64 + 2) * 4 = 264.
std::size_t At(int x, int y, int size) {
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
}

// Clamps before scaling, because lighting can push a channel above 1 and the cast would not hold
// it. The added 0.5 rounds to nearest: 0.5 becomes 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void Put(std::vector<std::uint8_t>& px, std::size_t i, Color c) {
  px[i] = Byte(c.r);
  px[i + 1] = Byte(c.g);
  px[i + 2] = Byte(c.b);
  px[i + 3] = Byte(c.a);
}

// Signed distance (negative inside) from p to a regular five-pointed star of outer radius r,
// point up; the inner radius is 0.45 r.
float StarDistance(float px, float py, float r) {
  constexpr float kPi = 3.14159265f;
  // Fold into one tip's sector: angle measured from the tip at the top.
  float a = std::atan2(px, -py);
  const float sector = 2 * kPi / 5;
  // Adding ten sectors (two full turns) keeps the fmod argument positive, since atan2 can return
  // down to -180 degrees. An angle of 80 degrees folds to 8 degrees from the nearest tip.
  a = std::fmod(a + sector * 0.5f + 10 * sector, sector) - sector * 0.5f;
  // Each tip is symmetric about its axis, so one edge is enough to measure against.
  a = std::fabs(a);
  const float len = std::sqrt(px * px + py * py);
  const float x = len * std::sin(a), y = len * std::cos(a);
  // The edge from the tip (0, r) to the inner corner at half a sector.
  const float ri = 0.45f * r;
  const float cx = ri * std::sin(sector * 0.5f), cy = ri * std::cos(sector * 0.5f);
  const float ex = cx, ey = cy - r;
  // Nearest point on the edge segment; the clamp makes points beyond either end measure to the tip
  // or the inner corner.
  const float t = std::clamp((x * ex + (y - r) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
  const float dx = x - ex * t, dy = y - r - ey * t;
  const float d = std::sqrt(dx * dx + dy * dy);
  // Inside when on the centre's side of the edge.
  const float side = (x * ey - (y - r) * ex);
  // The centre (0, 0) gives side = r * ex, which is positive, so positive means inside.
  return side > 0 ? -d : d;
}

}  // namespace

std::vector<std::uint8_t> CoinPixels(int size) {
  // Smaller requests are raised to 8, so the returned buffer can be larger than size * size * 4 of
  // the value passed in.
  size = std::max(8, size);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
  // The 1.5 pixel margin leaves room for the soft edge inside the picture. At size 64 the centre
  // is 32 and the radius 30.5.
  const float c = 0.5f * static_cast<float>(size), r = c - 1.5f;
  const Color rimDark{0.62f, 0.36f, 0.05f, 1}, rimLight{1.0f, 0.78f, 0.25f, 1};
  const Color faceDark{0.86f, 0.55f, 0.08f, 1}, faceLight{1.0f, 0.86f, 0.32f, 1};
  const Color mark{1.0f, 0.93f, 0.55f, 1}, markShade{0.7f, 0.42f, 0.05f, 1};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Coverage fades over one pixel centred on the outline: 0.5 exactly at r, 0 from half a
      // pixel outside. Skipped pixels keep the zeros the buffer was filled with.
      const float coverage = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
      if (coverage <= 0) continue;
      // Light from the top left: 1 there, 0 at the bottom right.
      const float lit = std::clamp(0.5f - (dx + dy) / (2.8f * r), 0.0f, 1.0f);
      Color col;
      const float rimInner = r * 0.82f;
      if (d > rimInner) {
        col = Color::Lerp(rimDark, rimLight, lit);
        // A thin dark groove between rim and face.
        if (d < rimInner + std::max(1.0f, r * 0.05f)) col = col * 0.75f;
      } else {
        // The face lit the other way round: it sits lower than the rim.
        col = Color::Lerp(faceLight, faceDark, lit * 0.8f + 0.1f);
        // The mark is a star a little over half the coin's radius; s is in pixels, so the
        // half-pixel limits below give it a one-pixel soft edge.
        const float s = StarDistance(dx, dy, r * 0.55f);
        if (s < 0.5f) {
          // The raised mark: lit edge on its top left, shaded on its bottom right.
          const float e = 0.04f * r;
          // Samples the star a little further to the bottom right. If that point is already
          // outside, this pixel lies on the mark's lower right edge and takes the shaded colour.
          const float sx = StarDistance(dx + e, dy + e, r * 0.55f);
          const Color m = sx > 0 ? Color::Lerp(mark, markShade, 0.3f) : Color::Lerp(mark, faceLight, 0.4f - 0.4f * lit);
          // Blends from the mark at s = -0.5 to the coin face at s = 0.5.
          col = Color::Lerp(m, col, std::clamp(s + 0.5f, 0.0f, 1.0f));
        }
      }
      // Set last, so it replaces whatever alpha the colour blends above produced.
      col.a = coverage;
      Put(px, At(x, y, size), col);
    }
  return px;
}

std::vector<std::uint8_t> StarPixels(int size, bool earned) {
  size = std::max(8, size);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
  const float c = 0.5f * static_cast<float>(size), r = c - 1.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c + 0.06f * r;
      const float s = StarDistance(dx, dy, r);
      const float coverage = std::clamp(0.5f - s, 0.0f, 1.0f);
      if (coverage <= 0) continue;
      // Outline width: a tenth of the radius, but at least 1.5 pixels so that it survives at small
      // sizes.
      const float edge = std::max(1.5f, r * 0.1f);
      Color col;
      if (earned) {
        const float lit = std::clamp(0.5f - dy / (2 * r), 0.0f, 1.0f);
        col = -s < edge ? Color{0.72f, 0.42f, 0.04f, 1} : Color::Lerp(Color{1.0f, 0.66f, 0.1f, 1}, Color{1.0f, 0.92f, 0.4f, 1}, lit);
      } else {
        col = -s < edge ? Color{0.55f, 0.55f, 0.6f, 0.9f} : Color{0.1f, 0.1f, 0.14f, 0.55f};
      }
      // Multiplied, not assigned as for the coin, because the unearned star's colours are
      // translucent themselves.
      col.a *= coverage;
      Put(px, At(x, y, size), col);
    }
  return px;
}

std::vector<std::uint8_t> ModelPixels(const std::vector<PicturePart>& parts, int size) { return ModelPixels(parts, size, size); }

// Parts without a mesh are skipped, and with no vertices at all the result is a fully transparent
// picture. The view has no perspective, so distance does not change size.
std::vector<std::uint8_t> ModelPixels(const std::vector<PicturePart>& parts, int width, int height) {
  width = std::max(8, width);
  height = std::max(8, height);
  constexpr int kSuper = 2;  // supersampled for smooth edges
  const int nw = width * kSuper, nh = height * kSuper;
  // The view: the model turned so its front-left faces the viewer, then tipped towards them.
  const float yaw = 0.72f, pitch = 0.42f;
  const float cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
  // A pure rotation, so it serves for directions as well as points; the lights below go through it
  // too.
  auto view = [&](Vec3 p) {
    const float x = p.x * cy + p.z * sy, z = -p.x * sy + p.z * cy;
    return Vec3{x, p.y * cp - z * sp, p.y * sp + z * cp};  // z grows towards the viewer
  };
  // Frame: the box of every vertex in view space.
  float lo[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), 0};
  float hi[3] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(), 0};
  // Lowest height in model space, before the view tips it; the shadow is placed from it.
  float groundY = std::numeric_limits<float>::max();
  for (const PicturePart& part : parts) {
    if (!part.mesh) continue;
    for (const Vec3& p : part.mesh->positions) {
      const Vec3 v = view(p + part.offset);
      lo[0] = std::min(lo[0], v.x), hi[0] = std::max(hi[0], v.x);
      lo[1] = std::min(lo[1], v.y), hi[1] = std::max(hi[1], v.y);
      groundY = std::min(groundY, (p + part.offset).y);
    }
  }
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  // Still at their starting extremes, the bounds show that no vertex was seen.
  if (lo[0] > hi[0]) return out;
  // Fit the model's box into 86 % of the picture, whichever side is tighter.
  const float scale = 0.86f * std::min(static_cast<float>(nw) / std::max(hi[0] - lo[0], 1e-4f),
                                      static_cast<float>(nh) / std::max(hi[1] - lo[1], 1e-4f));
  const float midX = 0.5f * (lo[0] + hi[0]), midY = 0.5f * (lo[1] + hi[1]);
  // Puts the middle of the box at the middle of the picture and flips y, since rows run downwards.
  // Depth stays unscaled for the depth test.
  auto screen = [&](Vec3 v) {
    return Vec3{0.5f * static_cast<float>(nw) + (v.x - midX) * scale, 0.5f * static_cast<float>(nh) - (v.y - midY) * scale, v.z};
  };
  const std::size_t pixels = static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh);
  std::vector<float> depth(pixels, std::numeric_limits<float>::lowest());
  std::vector<Color> colour(pixels, Color::Clear());
  const Vec3 key = view(Vec3{-0.5f, 0.8f, 0.45f}.Normalized());
  const Vec3 fill = view(Vec3{0.7f, 0.2f, 0.3f}.Normalized());
  const Color keyTint{1.0f, 0.96f, 0.88f, 1}, fillTint{0.55f, 0.65f, 0.85f, 1};
  for (const PicturePart& part : parts) {
    if (!part.mesh) continue;
    const MeshData& m = *part.mesh;
    for (std::size_t sub = 0; sub < m.submeshes.size(); ++sub) {
      const auto& tris = m.submeshes[sub];
      // Sub-meshes beyond the colour list share its last colour: with two colours, sub-meshes 1, 2
      // and 3 all take the second.
      const Color paint = part.colors.empty() ? Color::White() : part.colors[std::min(sub, part.colors.size() - 1)];
      for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        if (tris[t] >= m.positions.size() || tris[t + 1] >= m.positions.size() || tris[t + 2] >= m.positions.size()) continue;
        const Vec3 a = view(m.positions[tris[t]] + part.offset), b = view(m.positions[tris[t + 1]] + part.offset),
                   c = view(m.positions[tris[t + 2]] + part.offset);
        Vec3 normal = Vec3::Cross(b - a, c - a).Normalized();
        if (normal.z < 0) normal = normal * -1.0f;  // both faces: meshes may be open
        const float k = std::max(0.0f, Vec3::Dot(normal, key)), f = std::max(0.0f, Vec3::Dot(normal, fill));
        // Brightens faces turning away from the viewer: nothing when facing straight on, about
        // 0.04 at normal.z = 0.5, and 0.35 edge-on.
        const float rim = std::pow(1.0f - std::clamp(normal.z, 0.0f, 1.0f), 3.0f) * 0.35f;
        Color lit = paint * (Color{0.32f, 0.32f, 0.36f, 1} + keyTint * (0.85f * k) + fillTint * (0.3f * f));
        lit = lit + Color{rim, rim, rim, 0};
        // Drawn samples must be opaque: the final pass takes zero alpha to mean that no triangle
        // covered the sample.
        lit.a = 1;
        const Vec3 sa = screen(a), sb = screen(b), sc = screen(c);
        const float area = (sb.x - sa.x) * (sc.y - sa.y) - (sb.y - sa.y) * (sc.x - sa.x);
        // Triangles seen edge-on or collapsed cover nothing and would divide by nearly zero below.
        if (std::fabs(area) < 1e-8f) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({sa.x, sb.x, sc.x}))));
        const int x1 = std::min(nw - 1, static_cast<int>(std::ceil(std::max({sa.x, sb.x, sc.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({sa.y, sb.y, sc.y}))));
        const int y1 = std::min(nh - 1, static_cast<int>(std::ceil(std::max({sa.y, sb.y, sc.y}))));
        for (int y = y0; y <= y1; ++y)
          for (int x = x0; x <= x1; ++x) {
            const float qx = static_cast<float>(x) + 0.5f, qy = static_cast<float>(y) + 0.5f;
            // Weights of the corners at the sample's centre. Dividing by the signed area makes
            // them positive inside for either winding.
            const float w0 = ((sb.x - qx) * (sc.y - qy) - (sb.y - qy) * (sc.x - qx)) / area;
            const float w1 = ((sc.x - qx) * (sa.y - qy) - (sc.y - qy) * (sa.x - qx)) / area;
            const float w2 = 1 - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            const float z = w0 * sa.z + w1 * sb.z + w2 * sc.z;
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(nw) + static_cast<std::size_t>(x);
            // Larger z is nearer; on a tie the triangle drawn first stays.
            if (z <= depth[i]) continue;
            depth[i] = z;
            colour[i] = lit;
          }
      }
    }
  }
  // A soft contact shadow: an ellipse under the model's lowest point, behind the model.
  const Vec3 shadowCentre = screen(view(Vec3{0, groundY, 0}));
  const float shadowW = 0.42f * static_cast<float>(std::min(nw, nh)), shadowH = 0.08f * static_cast<float>(std::min(nw, nh));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Color sum = Color::Clear();
      for (int j = 0; j < kSuper; ++j)
        for (int i = 0; i < kSuper; ++i) {
          const int sx = x * kSuper + i, sy2 = y * kSuper + j;
          Color c = colour[static_cast<std::size_t>(sy2) * static_cast<std::size_t>(nw) + static_cast<std::size_t>(sx)];
          if (c.a <= 0) {
            const float ex = (static_cast<float>(sx) - shadowCentre.x) / shadowW;
            // The cap keeps the ellipse's centre at most 93 % of the way down, so it stays in view
            // under models that reach low.
            const float ey = (static_cast<float>(sy2) - std::min(shadowCentre.y, 0.93f * static_cast<float>(nh))) / shadowH;
            // Falls from 1 at the centre to 0 at the ellipse's rim, so the shadow's alpha peaks at
            // 0.3.
            const float e = 1 - (ex * ex + ey * ey);
            if (e > 0) c = Color{0, 0, 0, 0.3f * e};
          }
          // Premultiplied sum so edges blend towards clear, not towards black.
          sum = sum + Color{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
        }
      const float inv = 1.0f / static_cast<float>(kSuper * kSuper);
      Color avg{sum.r * inv, sum.g * inv, sum.b * inv, sum.a * inv};
      // Back to straight alpha. One opaque red sample and three clear ones average to red 0.25,
      // alpha 0.25, and end as full red at alpha 0.25.
      if (avg.a > 0) avg = Color{avg.r / avg.a, avg.g / avg.a, avg.b / avg.a, avg.a};
      Put(out, (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4, avg);
    }
  return out;
}

}  // namespace rubble::content
