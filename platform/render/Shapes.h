#pragma once
/// Outlines of the drawn shapes in local units, centred on the origin, counter-clockwise, and the
/// triangles that fill them.
#include <vector>

#include "platform/core/Math.h"

namespace hurtle::shapes {

/// `segments` is the number of points on a full circle (at least 8); corners get a quarter each.
void RoundedRect(Vec2 size, float cornerRadius, int segments, std::vector<Vec2>& out);
void Circle(float radius, int segments, std::vector<Vec2>& out);
/// A stadium fitted into `size`: half circles on the shorter sides.
void Capsule(Vec2 size, int segments, std::vector<Vec2>& out);
/// A good circle resolution for a radius of `pixels` on screen.
int SegmentsFor(float pixels);

/// Signed area (positive for a counter-clockwise outline).
float SignedArea(const std::vector<Vec2>& outline);
/// Triangle indices of a simple polygon in either winding, by ear clipping. A self-crossing
/// outline gives the triangles found before the clipping got stuck.
void Triangulate(const std::vector<Vec2>& outline, std::vector<int>& indices);
/// Triangle fan indices for a convex outline of `count` points.
void Fan(int count, std::vector<int>& indices);

}  // namespace hurtle::shapes
