#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace rubble {

void Image::SetFillAmount(float amount) { fillAmount = std::isnan(amount) ? 0.0f : Clamp01(amount); }

void Image::Populate(UiPainter& painter, const UiGeometry& g) {
  const Color c = DrawColor();
  const UiRect r = g.rect;
  const UiTextureId tex = picture.texture;
  const UiMaterial* mat = material.get();
  auto uvAt = [&](Vec2 local) {
    const float u = r.w != 0 ? (local.x - r.x) / r.w : 0, v = r.h != 0 ? (local.y - r.y) / r.h : 0;
    return Vec2{picture.uvMin.x + (picture.uvMax.x - picture.uvMin.x) * u,
                picture.uvMin.y + (picture.uvMax.y - picture.uvMin.y) * v};
  };
  auto quad = [&](UiRect q) {
    if (q.w <= 0 || q.h <= 0) return;
    const Vec2 corners[4] = {g.toScreen.Apply({q.x, q.y}), g.toScreen.Apply({q.x + q.w, q.y}),
                             g.toScreen.Apply({q.x + q.w, q.y + q.h}), g.toScreen.Apply({q.x, q.y + q.h})};
    painter.Quad(tex, mat, corners, uvAt({q.x, q.y}), uvAt({q.x + q.w, q.y + q.h}), c);
  };

  if (type == ImageType::Simple || fillAmount >= 1.0f) {
    quad(r);
    return;
  }
  if (fillAmount <= 0.0f) return;
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      const float w = r.w * fillAmount;
      quad(fillOrigin == 1 ? UiRect{r.x + r.w - w, r.y, w, r.h} : UiRect{r.x, r.y, w, r.h});
      return;
    }
    case FillMethod::Vertical: {  // y grows downward: "from the bottom" keeps the lower part
      const float h = r.h * fillAmount;
      quad(fillOrigin == 1 ? UiRect{r.x, r.y, r.w, h} : UiRect{r.x, r.y + r.h - h, r.w, h});
      return;
    }
    case FillMethod::Radial360: {
      // A fan from the centre over the swept angle, cut to the rectangle. Angles are measured
      // on screen, 0 pointing up, growing clockwise (y down).
      static constexpr float kStart[4] = {180, 270, 0, 90};  // bottom, left, top, right
      const float start = kStart[((fillOrigin % 4) + 4) % 4];
      const float sweep = 360.0f * fillAmount * (fillClockwise ? 1.0f : -1.0f);
      const Vec2 centre = r.Center();
      const float hw = r.w * 0.5f, hh = r.h * 0.5f;
      auto boundary = [&](float deg) {
        const float rad = deg * kDegToRad;
        const float dx = std::sin(rad), dy = -std::cos(rad);
        const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        const float t = std::fmin(tx, ty);
        return Vec2{centre.x + dx * t, centre.y + dy * t};
      };
      // Boundary points: the start, every corner passed, the end; consecutive points then lie on
      // one edge, so each fan triangle is exact.
      const float corner = std::atan2(hw, hh) * kRadToDeg;
      const float corners[4] = {corner, 180 - corner, 180 + corner, 360 - corner};
      float angles[8];
      int count = 0;
      angles[count++] = start;
      const float lo = std::fmin(start, start + sweep), hi = std::fmax(start, start + sweep);
      // Corner angles inside the sweep, in sweep order (at most four: the sweep is <= 360).
      for (int turn = -1; turn < 2; ++turn)
        for (int ci = 0; ci < 4; ++ci) {
          const int k = sweep < 0 ? 3 - ci : ci;
          const int tr = sweep < 0 ? 1 - (turn + 1) : turn;
          const float a = corners[k] + 360.0f * static_cast<float>(tr);
          if (a > lo && a < hi && count < 7) angles[count++] = a;
        }
      angles[count++] = start + sweep;
      const UiVertex cv{g.toScreen.Apply(centre), uvAt(centre), c};
      for (int i = 1; i < count; ++i) {
        const Vec2 p0 = boundary(angles[i - 1]), p1 = boundary(angles[i]);
        painter.Triangle(tex, mat, cv, {g.toScreen.Apply(p0), uvAt(p0), c}, {g.toScreen.Apply(p1), uvAt(p1), c});
      }
      return;
    }
  }
}

}  // namespace rubble
