#pragma once
/// A scene that shows every kind of drawing once: sprites of each shape (one with a picture and a
/// tint), a mesh with vertex colours, a line, a particle burst, and a canvas with a radial and a
/// horizontal fill, a label in Latin and Cyrillic and a button. Used by `hurtle --render-test`,
/// the window test and the drawing benchmark's sanity check.
#include <string>

namespace hurtle {

class Scene;

/// Adds the test objects to `scene` (a camera included). Particles start at once.
void BuildRenderTestScene(Scene& scene);
/// Draws the test scene off-screen at `width` × `height` pixels (after a few frames, so the
/// particles have spread) and writes it to `pngPath`. Needs no display. False on any failure (logged).
bool RenderTestScene(const std::string& pngPath, int width, int height);

}  // namespace hurtle
