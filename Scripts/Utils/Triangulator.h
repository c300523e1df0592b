#pragma once
/// Ear-clipping triangulation of one simple outline, the game's own, so that a level's filled
/// polygon is cut into exactly the same triangles on every machine.
#include <vector>

#include "platform/core/Math.h"

class Triangulator {
 public:
  /// Copies `points`; either winding.
  explicit Triangulator(std::vector<hurtle::Vec2> points);

  /// Three indices into the points per triangle, every triangle wound clockwise. Fewer than three
  /// points give none; an outline that crosses itself gives the triangles found before the clipping
  /// got stuck, in the order found.
  std::vector<int> Triangulate() const;

 private:
  /// Shoelace area, positive for a counter-clockwise outline.
  float Area() const;
  /// Whether the corner V[v] between V[u] and V[w] can be cut off.
  bool Snip(int u, int v, int w, int n, const std::vector<int>& V) const;
  /// A point on an edge or a corner counts as inside.
  static bool InsideTriangle(hurtle::Vec2 A, hurtle::Vec2 B, hurtle::Vec2 C, hurtle::Vec2 P);

  std::vector<hurtle::Vec2> mPoints;
};
