#include "platform/render/MeshRenderer.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Affine2.h"
#include "platform/render/Mesh.h"
#include "platform/render/Painter.h"
#include "platform/render/Sprite.h"

namespace hurtle {

void MeshRenderer::Draw(Painter& painter, const Affine2& worldToPixel) {
  if (!mesh_ || mesh_->triangles.empty()) return;
  if (!mesh_->IsValid()) {
    LogOnce(fmt::format("bad-mesh-{}", object().Path()), LogLevel::Error,
            fmt::format("mesh of {} has indices or lists that do not match its vertices", object().Path()));
    return;
  }
  const Affine2 m = worldToPixel * Affine2::Of(transform());
  TextureInfo tex;
  if (texture) tex = painter.TextureOf(*texture);
  painter.UseTexture(tex);
  const bool tiled = tileSize.x > 0 && tileSize.y > 0;
  const bool textured = tex && (tiled || !mesh_->uv.empty());
  const Mesh& mesh = *mesh_;
  auto tint = [this](Color vc) { return Color{vc.r * color.r, vc.g * color.g, vc.b * color.b, vc.a * color.a}; };
  if (textured) {
    if (!piecesBuilt_ || piecesTile_.x != tileSize.x || piecesTile_.y != tileSize.y) {
      pieces_.clear();
      for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        Corner tri[3];
        for (int k = 0; k < 3; ++k) {
          const auto i = static_cast<std::size_t>(mesh.triangles[t + static_cast<std::size_t>(k)]);
          const Vec2 pos = mesh.vertices[i].xy();
          tri[k] = {pos, tiled ? Vec2{pos.x / tileSize.x, pos.y / tileSize.y} : mesh.uv[i],
                    mesh.colors.empty() ? Color::White() : mesh.colors[i]};
        }
        CutIntoTiles(tri);
      }
      piecesTile_ = tileSize;
      piecesBuilt_ = true;
    }
    // A repeated pattern lies over its own base tone, so the hairline seams where pieces meet show
    // that tone rather than whatever is behind the mesh.
    if (tiled) {
      painter.UseTexture(nullptr);
      DrawFlat(painter, m, kPatternBase);
      painter.UseTexture(tex);
    }
    for (std::size_t i = 0; i + 2 < pieces_.size(); i += 3) {
      const int a = painter.AddVertex(m.Apply(pieces_[i].pos), tint(pieces_[i].color), pieces_[i].uv);
      painter.AddVertex(m.Apply(pieces_[i + 1].pos), tint(pieces_[i + 1].color), pieces_[i + 1].uv);
      painter.AddVertex(m.Apply(pieces_[i + 2].pos), tint(pieces_[i + 2].color), pieces_[i + 2].uv);
      painter.AddTriangle(a, a + 1, a + 2);
    }
    return;
  }
  DrawFlat(painter, m, 1.f);
}

void MeshRenderer::DrawFlat(Painter& painter, const Affine2& m, float shade) {
  const Mesh& mesh = *mesh_;
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    int first = -1;
    for (int k = 0; k < 3; ++k) {
      const auto i = static_cast<std::size_t>(mesh.triangles[t + static_cast<std::size_t>(k)]);
      const Color vc = mesh.colors.empty() ? Color::White() : mesh.colors[i];
      const int idx = painter.AddVertex(m.Apply(mesh.vertices[i].xy()),
                                        {vc.r * color.r * shade, vc.g * color.g * shade, vc.b * color.b * shade,
                                         vc.a * color.a});
      if (first < 0) first = idx;
    }
    painter.AddTriangle(first, first + 1, first + 2);
  }
}

// SDL clamps texture coordinates to the picture, so repetition is made by cutting each triangle
// along the whole-number lines of u and v and shifting every piece back into [0, 1].
void MeshRenderer::CutIntoTiles(const Corner (&tri)[3]) {
  polyA_.assign(tri, tri + 3);
  auto clip = [&](int axis, float line, bool keepBelow) {
    polyB_.clear();
    auto coord = [axis](const Corner& c) { return axis == 0 ? c.uv.x : c.uv.y; };
    for (std::size_t i = 0; i < polyA_.size(); ++i) {
      const Corner& p = polyA_[i];
      const Corner& q = polyA_[(i + 1) % polyA_.size()];
      const bool pin = keepBelow ? coord(p) <= line : coord(p) >= line;
      const bool qin = keepBelow ? coord(q) <= line : coord(q) >= line;
      if (pin) polyB_.push_back(p);
      if (pin != qin) {
        const float t = (line - coord(p)) / (coord(q) - coord(p));
        polyB_.push_back({Vec2::Lerp(p.pos, q.pos, t), Vec2::Lerp(p.uv, q.uv, t), Color::Lerp(p.color, q.color, t)});
      }
    }
  };
  float minU = tri[0].uv.x, maxU = minU, minV = tri[0].uv.y, maxV = minV;
  for (const Corner& c : tri) {
    minU = std::min(minU, c.uv.x);
    maxU = std::max(maxU, c.uv.x);
    minV = std::min(minV, c.uv.y);
    maxV = std::max(maxV, c.uv.y);
  }
  // The pieces are kept, so a few thousand repetitions over one triangle are affordable; past that
  // the triangle is cut only over its first 64 × 64 repetitions.
  if ((maxU - minU) * (maxV - minV) > 4096.f) {
    maxU = std::min(maxU, std::floor(minU) + 64.f);
    maxV = std::min(maxV, std::floor(minV) + 64.f);
  }
  const std::vector<Corner> whole = polyA_;
  for (float u0 = std::floor(minU); u0 < maxU; u0 += 1.f) {
    for (float v0 = std::floor(minV); v0 < maxV; v0 += 1.f) {
      polyA_ = whole;
      clip(0, u0, false);
      polyA_.swap(polyB_);
      clip(0, u0 + 1, true);
      polyA_.swap(polyB_);
      clip(1, v0, false);
      polyA_.swap(polyB_);
      clip(1, v0 + 1, true);
      if (polyB_.size() < 3) continue;
      // uv's v runs up; the picture's rows run down. The cut points can land a rounding error
      // outside [0, 1], and the window's renderer refuses a whole batch for one such coordinate.
      auto corner = [&](const Corner& c) {
        return Corner{c.pos, {math::Clamp01(c.uv.x - u0), math::Clamp01(1.f - (c.uv.y - v0))}, c.color};
      };
      for (std::size_t k = 1; k + 1 < polyB_.size(); ++k) {
        pieces_.push_back(corner(polyB_[0]));
        pieces_.push_back(corner(polyB_[k]));
        pieces_.push_back(corner(polyB_[k + 1]));
      }
    }
  }
}

}  // namespace hurtle
