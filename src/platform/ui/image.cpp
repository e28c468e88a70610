#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace rubble {

void Image::SetFillAmount(float amount) { fillAmount = std::isnan(amount) ? 0.0f : Clamp01(amount); }

namespace {

Color Scaled(Color c, float k) { return {Clamp01(c.r * k), Clamp01(c.g * k), Clamp01(c.b * k), c.a}; }

// Pixels per element unit along the element's own axes (a scale punch or a rotation keeps the
// shape's edge one pixel wide).
Vec2 AxisScale(const Affine2& m) {
  const Vec2 x = m.ApplyVector({1, 0}), y = m.ApplyVector({0, 1});
  return {std::sqrt(x.x * x.x + x.y * x.y), std::sqrt(y.x * y.x + y.y * y.y)};
}

}  // namespace

void Image::Populate(UiPainter& painter, const UiGeometry& g) {
  const Color c = DrawColor();
  UiRect r = g.rect;
  const Vec2 px = AxisScale(g.toScreen);
  const float unit = std::fmin(px.x, px.y);
  // A raised button sinks onto its lip while held: its face moves down by the lip's height.
  const float lip = style.depth;
  if (lip > 0 && statePressed) r.y += lip;
  UiShape shape;
  Vec2 shapeCentre = r.Center();
  const bool shaped = style.Styled() && !(type == ImageType::Filled && fillMethod == FillMethod::Radial360 && fillAmount < 1);
  if (shaped) {
    shape.halfW = r.w * 0.5f * px.x;
    shape.halfH = r.h * 0.5f * px.y;
    shape.radius = style.cornerRadius * unit;
    shape.softness = 1;
    // The shadow and the lip lie under the face, drawn first.
    auto plain = [&](UiRect q, Vec2 centre, UiShape s, Color top, Color bottom) {
      const Vec2 pts[4] = {{q.x, q.y}, {q.x + q.w, q.y}, {q.x + q.w, q.y + q.h}, {q.x, q.y + q.h}};
      Vec2 corners[4], locals[4];
      for (int k = 0; k < 4; ++k) {
        corners[k] = g.toScreen.Apply(pts[k]);
        locals[k] = {(pts[k].x - centre.x) * px.x, (pts[k].y - centre.y) * px.y};
      }
      const Color colors[4] = {top, top, bottom, bottom};
      painter.ShapedQuad(0, nullptr, corners, {0, 0}, {1, 1}, colors, locals, s);
    };
    const UiRect base = g.rect;
    if (style.shadowSize > 0 && c.a > 0) {
      const float reach = style.shadowSize;
      UiShape s = shape;
      s.halfW = base.w * 0.5f * px.x;
      s.halfH = (base.h * 0.5f + lip * 0.5f) * px.y;
      s.softness = reach * 2 * unit;
      const Vec2 centre{base.Center().x + style.shadowOffset.x, base.Center().y + lip * 0.5f + style.shadowOffset.y};
      const UiRect q{centre.x - base.w * 0.5f - reach, centre.y - base.h * 0.5f - lip * 0.5f - reach, base.w + reach * 2,
                     base.h + lip + reach * 2};
      const Color sc{0, 0, 0, style.shadowAlpha * c.a};
      plain(q, centre, s, sc, sc);
    }
    if (lip > 0) {
      const UiRect q{base.x, base.y + lip, base.w, base.h};
      plain(q, q.Center(), shape, Scaled(c, 0.55f), Scaled(c, 0.45f));
    }
  }
  const Color top = shaped ? Scaled(c, 1 + style.gradient) : c, bottom = shaped ? Scaled(c, 1 - style.gradient) : c;
  const UiTextureId tex = picture.texture;
  const UiMaterial* mat = material.get();
  auto uvAt = [&](Vec2 local) {
    const float u = r.w != 0 ? (local.x - r.x) / r.w : 0, v = r.h != 0 ? (local.y - r.y) / r.h : 0;
    return Vec2{picture.uvMin.x + (picture.uvMax.x - picture.uvMin.x) * u,
                picture.uvMin.y + (picture.uvMax.y - picture.uvMin.y) * v};
  };
  auto quad = [&](UiRect q) {
    if (q.w <= 0 || q.h <= 0) return;
    const Vec2 pts[4] = {{q.x, q.y}, {q.x + q.w, q.y}, {q.x + q.w, q.y + q.h}, {q.x, q.y + q.h}};
    Vec2 corners[4];
    for (int k = 0; k < 4; ++k) corners[k] = g.toScreen.Apply(pts[k]);
    if (!shaped) {
      painter.Quad(tex, mat, corners, uvAt(pts[0]), uvAt(pts[2]), c);
      return;
    }
    // A part of the face (a partial fill) keeps the whole face's shape and gradient.
    Vec2 locals[4];
    Color colors[4];
    for (int k = 0; k < 4; ++k) {
      locals[k] = {(pts[k].x - shapeCentre.x) * px.x, (pts[k].y - shapeCentre.y) * px.y};
      const float t = r.h != 0 ? Clamp01((pts[k].y - r.y) / r.h) : 0;
      colors[k] = Color::Lerp(top, bottom, t);
    }
    painter.ShapedQuad(tex, mat, corners, uvAt(pts[0]), uvAt(pts[2]), colors, locals, shape);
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
