/*
 * Turns an element's rectangle into coloured, optionally textured triangles. DrawUi either passes
 * a sliced sprite to DrawSliced, or has BuildOutline write the visible part of the rectangle into
 * outline_ and draws that as a fan. outline_ is rebuilt for each such draw, and fewer than three
 * points means nothing is shown. The fan turns about the first point, so BuildOutline must start
 * with one from which the whole outline can be seen.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Affine2.h"
#include "platform/render/Painter.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiRect.h"

namespace hurtle {

namespace {

// Where a ray from the rectangle's centre at `degrees` leaves it.
Vec2 OnBorder(Vec2 centre, Vec2 half, float degrees) {
  const float r = degrees / kDegPerRad;
  const Vec2 d{std::cos(r), std::sin(r)};
  // The nearer side wins: with half {2, 1} at 45 degrees the sides lie at t 2.83 and 1.41, so the
  // ray leaves at offset (1, 1). A component near zero is skipped, as it would divide by nothing.
  float t = 1e30f;
  if (std::fabs(d.x) > 1e-6f) t = std::min(t, half.x / std::fabs(d.x));
  if (std::fabs(d.y) > 1e-6f) t = std::min(t, half.y / std::fabs(d.y));
  return centre + d * t;
}

}  // namespace

void Image::BuildOutline(Vec2 lo, Vec2 hi) {
  outline_.clear();
  const float f = math::Clamp01(fillAmount);
  if (type == ImageType::Simple || f >= 1.f) {
    outline_ = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    return;
  }
  if (f <= 0.f) return;
  switch (fillMethod) {
    case FillMethod::Horizontal:
    case FillMethod::Vertical: {
      // Keep `f` of the rectangle along one axis, measured from the origin side.
      float& from = fillMethod == FillMethod::Horizontal ? lo.x : lo.y;
      float& to = fillMethod == FillMethod::Horizontal ? hi.x : hi.y;
      const float kept = (to - from) * f;
      if (fillOrigin == 1) from = to - kept;
      else to = from + kept;
      outline_ = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
      break;
    }
    case FillMethod::Radial360: {
      static constexpr float kStart[4] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
      const Vec2 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
      const float start = kStart[std::clamp(fillOrigin, 0, 3)];
      const float sweep = 360.f * f * (fillClockwise ? -1.f : 1.f);
      // The centre must come first: a sweep past 180 degrees is not convex, and a fan from a
      // border point would cover the open part.
      outline_.push_back(centre);
      outline_.push_back(OnBorder(centre, half, start));
      // The rectangle's corners inside the sweep keep the outline on the border.
      const float cornerDeg = std::atan2(half.y, half.x) * kDegPerRad;
      const float corners[4] = {cornerDeg, 180.f - cornerDeg, 180.f + cornerDeg, 360.f - cornerDeg};
      std::vector<float> steps;
      for (float c : corners) {
        for (int turn = -1; turn <= 1; ++turn) {
          const float a = c + 360.f * static_cast<float>(turn);
          // Dividing by the signed sweep makes rel grow from 0 to 1 in either direction. Start 90
          // with sweep -90 gives the 45 degree corner of a square rel 0.5. The ends are excluded
          // because they are pushed separately.
          const float rel = (a - start) / sweep;
          if (rel > 0.f && rel < 1.f) steps.push_back(rel);
        }
      }
      // Corners are gathered out of sweep order; unsorted, the fan would fold over itself.
      std::sort(steps.begin(), steps.end());
      for (float rel : steps) outline_.push_back(OnBorder(centre, half, start + sweep * rel));
      outline_.push_back(OnBorder(centre, half, start + sweep));
      break;
    }
  }
}

void Image::DrawUi(Painter& painter, const UiDrawContext& ctx) {
  const UiRect* r = rect();
  if (!r) return;
  const Vec2 lo = r->rectMin(), hi = r->rectMax();
  const Vec2 span = hi - lo;
  if (span.x <= 0 || span.y <= 0) return;
  TextureInfo tex;
  if (sprite) {
    tex = painter.TextureOf(*sprite);
    // A sprite without a texture draws nothing, instead of a plain block of colour.
    if (!tex) return;
  }
  if (type == ImageType::Sliced && sprite) {
    painter.UseTexture(tex);
    DrawSliced(painter, LocalToPixel(ctx), lo, hi);
    return;
  }
  BuildOutline(lo, hi);
  if (outline_.size() < 3) return;
  painter.UseTexture(tex);
  const Affine2 m = LocalToPixel(ctx);
  const Color c = drawColor();
  int first = -1;
  for (Vec2 p : outline_) {
    // Measured against the full rectangle, so a partial fill crops the picture and does not
    // squeeze it: 0.6 from the left ends at u 0.6.
    const Vec2 uv{(p.x - lo.x) / span.x, 1.f - (p.y - lo.y) / span.y};
    const int i = painter.AddVertex(m.Apply(p), c, uv);
    if (first < 0) first = i;
  }
  for (int k = 1; k + 1 < static_cast<int>(outline_.size()); ++k) painter.AddTriangle(first, first + k, first + k + 1);
}

void Image::DrawSliced(Painter& painter, const Affine2& m, Vec2 lo, Vec2 hi) {
  // Three columns and three rows; a rectangle smaller than two borders shares it out evenly.
  const float bx = std::min(sliceSize, (hi.x - lo.x) / 2), by = std::min(sliceSize, (hi.y - lo.y) / 2);
  // Above one half the two borders would cross and the middle of the picture would be mirrored.
  const float b = math::Clamp(sliceBorder, 0.f, 0.5f);
  const float xs[4] = {lo.x, lo.x + bx, hi.x - bx, hi.x}, ys[4] = {lo.y, lo.y + by, hi.y - by, hi.y};
  const float us[4] = {0, b, 1 - b, 1}, vs[4] = {1, 1 - b, b, 0};  // picture rows run down
  const Color c = drawColor();
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      // Cells share no vertices: nine quads of four, each cut along the diagonal from its first
      // corner.
      const int first = painter.AddVertex(m.Apply({xs[col], ys[row]}), c, {us[col], vs[row]});
      painter.AddVertex(m.Apply({xs[col + 1], ys[row]}), c, {us[col + 1], vs[row]});
      painter.AddVertex(m.Apply({xs[col + 1], ys[row + 1]}), c, {us[col + 1], vs[row + 1]});
      painter.AddVertex(m.Apply({xs[col], ys[row + 1]}), c, {us[col], vs[row + 1]});
      painter.AddTriangle(first, first + 1, first + 2);
      painter.AddTriangle(first, first + 2, first + 3);
    }
}

}  // namespace hurtle
