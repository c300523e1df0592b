#pragma once
// A scene drawn into a small off-screen picture with a camera at the origin, for pixel checks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"

namespace hurtle::test {

struct OffscreenHarness {
  // The target outlives the scene, whose renderer draws into it.
  std::unique_ptr<OffscreenTarget> target;
  Scene scene;
  Input* input = nullptr;
  Renderer* renderer = nullptr;
  Camera* camera = nullptr;

  /// A `width` × `height` picture; the camera shows 2 × orthoSize world units vertically.
  explicit OffscreenHarness(int width = 200, int height = 100, float orthoSize = 5) {
    std::string error;
    target = OffscreenTarget::Create(width, height, error);
    if (!target) throw std::runtime_error(error);
    auto in = std::make_unique<Input>();
    input = in.get();
    scene.AddService(std::move(in));
    auto r = std::make_unique<Renderer>(*target);
    renderer = r.get();
    scene.AddService(std::move(r));
    SceneObject* cam = scene.CreateObject("Camera");
    cam->transform().SetLocalPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = orthoSize;
    camera->backgroundColor = Color::Black();
  }

  void Frame() { scene.RunFrame(1.0 / 60.0); }
  /// Pixel at (x, y) from the top-left corner.
  Rgba At(int x, int y) const { return Rgba::Of(target->PixelAt(x, y)); }
  bool IsBackground(int x, int y) const {
    const Rgba p = At(x, y);
    return p.r == 0 && p.g == 0 && p.b == 0;
  }
};

inline void ExpectRgb(const Rgba& got, int r, int g, int b, int tolerance = 2) {
  EXPECT_NEAR(got.r, r, tolerance);
  EXPECT_NEAR(got.g, g, tolerance);
  EXPECT_NEAR(got.b, b, tolerance);
}

}  // namespace hurtle::test
