#pragma once
/// Draws the scene each frame into a render target. As a scene service it moves the follow camera
/// in OnLateFrame and draws in OnDraw, in this order: the main camera's background, the world
/// renderers (by sorting order), the interface pass (the canvases), the overlay (drawn last, over
/// everything: the full-screen advertisement placeholder), then a requested screenshot, then
/// Present.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hurtle {

class Painter;
class RenderTarget;
class Renderable;
class Camera;

class Renderer : public SceneService {
 public:
  using Pass = std::function<void(Scene&, Painter&)>;

  /// `target` is not owned and must outlive the renderer.
  explicit Renderer(RenderTarget& target);
  ~Renderer() override;

  void OnLateFrame(Scene& scene) override;
  void OnDraw(Scene& scene) override;

  /// Draws one frame into the target without presenting it (OnDraw is DrawFrame + Present).
  void DrawFrame(Scene& scene);

  /// Called after the world; the interface library installs the canvases here.
  void SetInterfacePass(Pass pass) { interfacePass_ = std::move(pass); }
  bool hasInterfacePass() const { return static_cast<bool>(interfacePass_); }
  /// Asked before the world is drawn: true when the interface will cover the whole screen, so
  /// the world under it is not drawn at all (a front cover).
  using CoverTest = std::function<bool(Scene&, int width, int height)>;
  void SetCoverTest(CoverTest test) { coverTest_ = std::move(test); }
  /// Called last every frame, after the interface.
  void SetOverlay(Pass overlay) { overlay_ = std::move(overlay); }
  /// Draws with this camera instead of the main one (nullptr: the main camera again). For
  /// off-screen pictures from another point of view, such as a level screenshot made of tiles.
  void SetCamera(Camera* camera);
  /// Saves the next drawn frame as a PNG before it is presented; `done` gets whether it worked.
  void RequestScreenshot(std::string path, std::function<void(bool)> done = {});

  Painter& painter() { return *painter_; }
  RenderTarget& target() { return target_; }
  /// Drawing size of the target in pixels.
  int width() const;
  int height() const;
  /// World renderers drawn in the last frame.
  int drawnRenderables() const { return drawn_; }

 private:
  RenderTarget& target_;
  std::unique_ptr<Painter> painter_;
  Pass interfacePass_, overlay_;
  CoverTest coverTest_;
  ObjectId camera_;
  std::string screenshotPath_;
  std::function<void(bool)> screenshotDone_;
  struct Item {
    int order;
    float z;
    std::size_t sequence;
    Renderable* renderable;
  };
  std::vector<Item> items_;
  int drawn_ = 0;
};

}  // namespace hurtle
